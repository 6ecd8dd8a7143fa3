// The calendar rules: leap years, month lengths, dates to day numbers and back, weekdays.
// Every function is pure; only DateToDayNumber raises, with EConvertError.
#pragma once

#include <cstdint>

#include "core/YearMonthDay.h"

namespace spanly {

bool YearIsLeap(std::uint16_t year) noexcept;

// The days of the month, 28 to 31; 0 for a month outside 1 to 12.
int MonthLength(std::uint16_t year, std::uint16_t month) noexcept;

// Raises EConvertError for any date that is not a valid calendar date.
DayNumber DateToDayNumber(YearMonthDay date);

// (0, 0, 0) for a day number before 1 January of year 1, after 31 December 9999, or not a
// number; a fractional day number counts as the whole day it lies in.
YearMonthDay DayNumberToDate(DayNumber n) noexcept;

// 1 = Sunday to 7 = Saturday.
int WeekdayOf(DayNumber n) noexcept;

inline YearMonthDay DayNumberToDate(DayNumber n) noexcept {
    if (!(n >= -693593.0 && n < 2958466.0)) return {};  // also false for NaN
    // Days since 1 March of year 0, so that the leap day ends each year; positive, so
    // truncation is the floor. Centuries, years and months then fall out of multiplications
    // and shifts (Neri and Schneider's Euclidean affine functions).
    const auto z = static_cast<std::uint32_t>(n + 693899.0);  // 306 to 3652364
    const std::uint32_t n1 = 4 * z + 3;
    const std::uint32_t century = n1 / 146097;           // 0 to 99
    const std::uint32_t dayOfCentury = n1 % 146097 / 4;  // 0 to 36524
    const std::uint64_t u2 = std::uint64_t{2939745} * (4 * dayOfCentury + 3);
    const auto yearOfCentury = static_cast<std::uint32_t>(u2 >> 32);               // 0 to 99
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(u2) / 2939745 / 4;  // 0 = 1 March
    const std::uint32_t n3 = 2141 * dayOfYear + 197913;
    const std::uint32_t shiftedMonth = n3 >> 16;         // 3 = March to 14
    const std::uint32_t day = (n3 & 0xFFFF) / 2141 + 1;  // 1 to 31
    const bool januaryOrFebruary = dayOfYear >= 306;
    const std::uint32_t year = 100 * century + yearOfCentury + (januaryOrFebruary ? 1 : 0);
    const std::uint32_t month = januaryOrFebruary ? shiftedMonth - 12 : shiftedMonth;
    return {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
            static_cast<std::uint16_t>(day)};
}

}  // namespace spanly
