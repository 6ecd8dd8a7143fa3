/*
 * Checks that TodayDayNumber turns the platform's date into its day number, round-tripping leap
 * days and year 1, and raises EConvertError for a date that does not exist.
 */
#include "core/Today.h"

#include <gtest/gtest.h>

#include "core/CalendarRules.h"
#include "core/EConvertError.h"

using namespace spanly;

TEST(TodayTest, AnyValidDateOfThePlatformIsToday) {
    for (const YearMonthDay date : {YearMonthDay{2000, 1, 25}, YearMonthDay{1896, 2, 29},
                                    YearMonthDay{2504, 2, 29}, YearMonthDay{1, 1, 1}}) {
        EXPECT_EQ(DayNumberToDate(TodayDayNumber(date)), date);
    }
}

TEST(TodayTest, AnInvalidDateOfThePlatformRaises) {
    EXPECT_THROW(TodayDayNumber({2001, 2, 29}), EConvertError);
}
