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

}  // namespace spanly
