// Today's local date. The program takes it from its platform (Platform::LocalDate), so a test's
// backend fixes "today" at any date; the backends on a real system read the clock here.
#pragma once

#include "core/YearMonthDay.h"

namespace spanly {

// The day number of today's local date as the platform gives it; raises EConvertError if that
// is no valid date.
DayNumber TodayDayNumber(const YearMonthDay& localDate);

// Today's local date as the operating system's clock gives it; the time of day plays no part.
YearMonthDay SystemLocalDate();

}  // namespace spanly
