/*
 * Checks the calendar conversions against fixed dates and against the standard library's civil
 * calendar. Day numbers count from 1899-12-30 as 0, and weekdays run from 1 for Sunday to 7 for
 * Saturday. Dates that are not on the calendar, or fall outside years 1 to 9999, raise
 * EConvertError when encoded. Day numbers outside that range decode to a default YearMonthDay.
 */
#include "core/CalendarRules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/EConvertError.h"

using namespace spanly;

namespace {

struct DatedDay {
    YearMonthDay date;
    DayNumber number;
    int weekday;
};

// Fixed points of the encoding. 1900-03-01 is 61 because 1900-01-01 is 2 and 1900 is not a leap
// year, so 2 + 31 + 28 = 61. The first and last entries bound the range that DayNumberToDate
// accepts.
constexpr DatedDay kDatedDays[] = {
    {{1, 1, 1}, -693593, 2},     {{1899, 12, 30}, 0, 7},       {{1899, 12, 31}, 1, 1},
    {{1900, 1, 1}, 2, 2},        {{1900, 3, 1}, 61, 5},        {{2000, 1, 1}, 36526, 7},
    {{2000, 2, 29}, 36585, 3},   {{2000, 12, 31}, 36891, 1},   {{1996, 12, 31}, 35430, 3},
    {{2500, 12, 31}, 219512, 6}, {{9999, 12, 31}, 2958465, 6},
};

}  // namespace

TEST(CalendarRules, LeapYearsAndMonthLengths) {
    // Centuries are leap years only when divisible by 400, so 1900, 2100, 2200 and 2300 get a
    // 28-day February while 2000 and 2400 get 29.
    for (int year : {1900, 2100, 2200, 2300, 2001, 1}) {
        EXPECT_FALSE(YearIsLeap(static_cast<std::uint16_t>(year))) << year;
        EXPECT_EQ(MonthLength(static_cast<std::uint16_t>(year), 2), 28) << year;
    }
    for (int year : {2000, 2400, 1996, 4, 9996}) {
        EXPECT_TRUE(YearIsLeap(static_cast<std::uint16_t>(year))) << year;
        EXPECT_EQ(MonthLength(static_cast<std::uint16_t>(year), 2), 29) << year;
    }
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::uint16_t m = 1; m <= 12; ++m) EXPECT_EQ(MonthLength(2001, m), common[m - 1]);
    // A month outside 1 to 12 gets a length of 0 rather than an exception.
    EXPECT_EQ(MonthLength(2000, 0), 0);
    EXPECT_EQ(MonthLength(2000, 13), 0);
}

TEST(CalendarRules, KnownDaysEncodeDecodeAndHaveTheirWeekday) {
    for (const auto& [date, number, weekday] : kDatedDays) {
        EXPECT_EQ(DateToDayNumber(date), number) << date.Year << "-" << date.Month;
        EXPECT_EQ(DayNumberToDate(number), date) << number;
        EXPECT_EQ(WeekdayOf(number), weekday) << number;
    }
}

TEST(CalendarRules, InvalidDatesRaiseTheConvertError) {
    // Besides dates that are off the calendar, the list includes the uint16_t extremes and the
    // years 0 and 10000, all of which must be rejected.
    const YearMonthDay invalid[] = {
        {2001, 2, 29},    {1900, 2, 29}, {2000, 4, 31}, {2000, 1, 0},          {2000, 0, 1},
        {2000, 13, 1},    {0, 1, 1},     {10000, 1, 1}, {65535, 1, 1},         {2000, 65535, 1},
        {2000, 1, 65535}, {0, 0, 0},     {2000, 1, 32}, {65535, 65535, 65535},
    };
    for (const auto& date : invalid) {
        try {
            DateToDayNumber(date);
            // Reached only when nothing was thrown; an exception of another type leaves the test,
            // and gtest reports it as a failure.
            ADD_FAILURE() << date.Year << "-" << date.Month << "-" << date.Day << " was accepted";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), "Invalid argument to date encode");
            EXPECT_STREQ(error.ClassName(), "EConvertError");
        }
    }
}

TEST(CalendarRules, DayNumbersOutsideTheCalendarDecodeToNoDate) {
    for (DayNumber n : {-693594.0, -1e18, 2958466.0, 1e300, std::nan("")}) {
        EXPECT_EQ(DayNumberToDate(n), YearMonthDay{}) << n;
    }
    // The fraction is dropped toward the earlier day: -0.5 floors to -1, which is 1899-12-29, not
    // to the epoch day 0.
    EXPECT_EQ(DayNumberToDate(36526.75), (YearMonthDay{2000, 1, 1}));
    EXPECT_EQ(DayNumberToDate(-0.5), (YearMonthDay{1899, 12, 29}));
}

// Every valid date against the standard library's civil calendar: the encoding, the round trip
// and the weekday, with consecutive dates giving consecutive day numbers.
TEST(CalendarRules, EveryValidDateAgreesWithTheCivilCalendar) {
    using namespace std::chrono;
    const auto epoch = sys_days{year{1899} / December / 30};
    // Starts one below the day number of 0001-01-01, so the consecutive check also holds for the
    // very first date.
    DayNumber previous = -693594;
    int failures = 0;
    // Stops after ten failures to keep the output short.
    for (int y = 1; y <= 9999 && failures < 10; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const unsigned length = unsigned{(year{y} / month{m} / std::chrono::last).day()};
            for (unsigned d = 1; d <= length; ++d) {
                const YearMonthDay date{static_cast<std::uint16_t>(y),
                                        static_cast<std::uint16_t>(m),
                                        static_cast<std::uint16_t>(d)};
                const auto civil = sys_days{year{y} / month{m} / day{d}};
                const DayNumber expected = static_cast<double>((civil - epoch).count());
                const DayNumber n = DateToDayNumber(date);
                // c_encoding gives 0 for Sunday, so adding 1 maps it onto WeekdayOf's range of 1
                // to 7.
                const int expectedWeekday =
                    static_cast<int>(std::chrono::weekday{civil}.c_encoding()) + 1;
                if (n != expected || n != previous + 1 || !(DayNumberToDate(n) == date) ||
                    WeekdayOf(n) != expectedWeekday) {
                    ADD_FAILURE() << y << "-" << m << "-" << d << ": " << n << " vs " << expected;
                    ++failures;
                }
                previous = n;
            }
        }
    }
    // The last date visited is 9999-12-31, so this also confirms that the loop ran through every
    // year.
    EXPECT_EQ(previous, 2958465);
}
