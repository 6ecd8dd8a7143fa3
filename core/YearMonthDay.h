// A date of the proleptic Gregorian calendar and its whole day count from 30 December 1899.
#pragma once

#include <cstdint>

namespace spanly {

struct YearMonthDay {
    std::uint16_t Year = 0;   // 1 to 9999
    std::uint16_t Month = 0;  // 1 to 12
    std::uint16_t Day = 0;    // 1 to the month's length
    friend bool operator==(const YearMonthDay&, const YearMonthDay&) = default;
};

// Whole days from 30 December 1899 (day 0); 1 January of year 1 is -693593, 31 December 9999
// is 2958465.
using DayNumber = double;

}  // namespace spanly
