// Today's local date. It comes from the operating system's clock unless another source has been
// put in its place, as the headless backend and the tests do to fix "today" at any date.
#pragma once

#include <functional>

#include "core/YearMonthDay.h"

namespace spanly {

// The day number of today's local date; raises EConvertError if the source gives no valid date.
DayNumber TodayDayNumber();

// Today's local date as the operating system's clock gives it; the time of day plays no part.
YearMonthDay SystemLocalDate();

// Replaces the source of today's date; an empty function goes back to the system clock.
void SetTodaySource(std::function<YearMonthDay()> source);

}  // namespace spanly
