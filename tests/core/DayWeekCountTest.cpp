/*
 * Checks CountDaysAndWeeks: the distance between two valid dates in whole days, whichever date
 * comes first, and in weeks as that distance over seven rounded to the nearest whole number, both
 * also given as text. Either date being invalid raises EConvertError. The last test sets the
 * program floating-point mode and leaves it in force.
 */
#include "core/DayWeekCount.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "core/EConvertError.h"
#include "core/FloatingPointMode.h"

using namespace spanly;

TEST(DayWeekCount, CountsTheSpanInDaysAndRoundedWeeks) {
    struct Row {
        YearMonthDay first, second;
        const char* days;
        const char* weeks;
    };
    // Weeks round to nearest: 10 days is 1.43 weeks, giving 1; 11 days is 1.57, giving 2; and
    // 219510 / 7 = 31358.57, giving 31359.
    const Row rows[] = {
        {{2000, 1, 1}, {2000, 1, 1}, "0", "0"},
        {{2000, 1, 1}, {2000, 1, 4}, "3", "0"},
        {{2000, 1, 1}, {2000, 1, 5}, "4", "1"},
        {{2000, 1, 1}, {2000, 1, 11}, "10", "1"},
        {{2000, 1, 1}, {2000, 1, 12}, "11", "2"},
        {{1900, 2, 28}, {1900, 3, 1}, "1", "0"},
        {{2000, 2, 28}, {2000, 3, 1}, "2", "0"},
        {{2000, 2, 1}, {2000, 3, 1}, "29", "4"},
        {{1999, 12, 31}, {2000, 12, 31}, "366", "52"},
        {{1900, 1, 1}, {1901, 1, 1}, "365", "52"},
        {{1900, 1, 1}, {2500, 12, 31}, "219510", "31359"},
        {{2500, 12, 31}, {1900, 1, 1}, "219510", "31359"},
        {{1, 1, 1}, {9999, 12, 31}, "3652058", "521723"},
    };
    for (const auto& row : rows) {
        const DayWeekCount count = CountDaysAndWeeks(row.first, row.second);
        EXPECT_EQ(count.DayText, row.days);
        EXPECT_EQ(count.WeekText, row.weeks);
        EXPECT_EQ(count.Days, std::stod(row.days));
        EXPECT_EQ(count.Weeks, std::stoll(row.weeks));
        // Swapped dates still give a positive count, never minus zero.
        EXPECT_FALSE(std::signbit(count.Days));
    }
}

TEST(DayWeekCount, AnInvalidDateOnEitherSideRaises) {
    const YearMonthDay good{2000, 1, 1}, bad{2001, 2, 29};
    EXPECT_THROW(CountDaysAndWeeks(bad, good), EConvertError);
    EXPECT_THROW(CountDaysAndWeeks(good, bad), EConvertError);
    EXPECT_THROW(CountDaysAndWeeks(bad, YearMonthDay{}), EConvertError);
}

TEST(DayWeekCount, TheProgramModeIsRoundToNearest) {
    // Upward rounding is forced first, so the check sees a wrong mode before
    // SetProgramFloatingPointMode puts round-to-nearest back.
    std::fesetround(FE_UPWARD);
    EXPECT_FALSE(ProgramFloatingPointModeInForce());
    SetProgramFloatingPointMode();
    EXPECT_TRUE(ProgramFloatingPointModeInForce());
    // Remainders 0 to 3 round down and 4 to 6 up.
    for (int days = 0; days < 14; ++days) {
        const auto count =
            CountDaysAndWeeks({2000, 1, 1}, {2000, 1, static_cast<std::uint16_t>(1 + days)});
        // In integer arithmetic, (days + 3) / 7 gives 3 days as 6 / 7 = 0 and 4 days as 7 / 7 = 1.
        EXPECT_EQ(count.Weeks, (days + 3) / 7) << days;
    }
}
