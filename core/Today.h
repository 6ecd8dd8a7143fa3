// Today. The program takes the local date from its platform (Platform::LocalDate), so a test's
// backend fixes "today" at any date; each backend on a real system reads the system's clock.
#pragma once

#include "core/YearMonthDay.h"

namespace spanly {

// The day number of today's local date as the platform gives it; raises EConvertError if that
// is no valid date.
DayNumber TodayDayNumber(const YearMonthDay& localDate);

}  // namespace spanly
