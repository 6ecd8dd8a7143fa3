// The span between two dates in days and in weeks, with the texts the window shows for them.
#pragma once

#include <cstdint>
#include <string>

#include "core/YearMonthDay.h"

namespace spanly {

struct DayWeekCount {
    double Days = 0;         // whole, never negative
    std::int64_t Weeks = 0;  // Days / 7 rounded to nearest, never negative
    std::string DayText;     // decimal digits only
    std::string WeekText;    // decimal digits only
};

// Raises EConvertError if either date is invalid; the first date is checked first.
DayWeekCount CountDaysAndWeeks(YearMonthDay first, YearMonthDay second);

}  // namespace spanly
