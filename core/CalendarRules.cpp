/*
 * Converts proleptic Gregorian dates to day numbers from 30 December 1899 and finds weekdays.
 * Tables indexed by YearIsLeap (0 common, 1 leap) hold month lengths and the days before each
 * month; DateToDayNumber adds whole years, then the day of the year, less the epoch offset.
 */
#include "core/CalendarRules.h"

#include <array>
#include <cmath>

#include "core/EConvertError.h"

namespace spanly {
namespace {

constexpr std::array<std::array<std::uint8_t, 12>, 2> kMonthLengths{{
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};

// Days before each month, from the same rows.
constexpr auto kDaysBefore = [] {
    // Running sums of the month lengths: March gets 31 + 28 = 59 in a common year, 60 in a leap
    // year.
    std::array<std::array<std::uint16_t, 12>, 2> before{};
    for (std::size_t leap = 0; leap < 2; ++leap) {
        for (std::size_t m = 1; m < 12; ++m) {
            before[leap][m] =
                static_cast<std::uint16_t>(before[leap][m - 1] + kMonthLengths[leap][m - 1]);
        }
    }
    return before;
}();

// Day number of 30 December 1899 counted from 1 January of year 1 as day 1, less one.
constexpr std::int32_t kEpochOffset = 693594;

}  // namespace

bool YearIsLeap(std::uint16_t year) noexcept {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthLength(std::uint16_t year, std::uint16_t month) noexcept {
    if (month < 1 || month > 12) return 0;
    return kMonthLengths[YearIsLeap(year) ? 1 : 0][month - 1];
}

DayNumber DateToDayNumber(YearMonthDay date) {
    // A month outside 1 to 12 has length 0, so any day fails this test and the table index below
    // stays in range.
    if (date.Year < 1 || date.Year > 9999 || date.Day < 1 ||
        date.Day > MonthLength(date.Year, date.Month)) {
        throw EConvertError();
    }
    const std::int32_t dayOfYear =
        kDaysBefore[YearIsLeap(date.Year) ? 1 : 0][date.Month - 1] + date.Day;
    const std::int32_t y = date.Year - 1;  // 0 to 9998
    // For 1 January 1900, y = 1899 gives 693135 + 474 - 18 + 4 + 1 - 693594 = 2.
    return 365 * y + y / 4 - y / 100 + y / 400 + dayOfYear - kEpochOffset;
}

int WeekdayOf(DayNumber n) noexcept {
    if (!std::isfinite(n)) return 1;
    // Day 0 is a Saturday: 693594 % 7 = 6, giving 7; a negative remainder for early days is moved
    // up by 7.
    const double r = std::fmod(std::floor(n) + kEpochOffset, 7.0);  // -6 to 6
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

}  // namespace spanly
