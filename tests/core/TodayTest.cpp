#include "core/Today.h"

#include <gtest/gtest.h>

#include "core/CalendarRules.h"
#include "core/EConvertError.h"

using namespace spanly;

namespace {

class TodayTest : public ::testing::Test {
  protected:
    void TearDown() override { SetTodaySource({}); }
};

}  // namespace

TEST_F(TodayTest, ASetSourceFixesTodayAtAnyValidDate) {
    for (const YearMonthDay date : {YearMonthDay{2000, 1, 25}, YearMonthDay{1896, 2, 29},
                                    YearMonthDay{2504, 2, 29}, YearMonthDay{1, 1, 1}}) {
        SetTodaySource([date] { return date; });
        EXPECT_EQ(DayNumberToDate(TodayDayNumber()), date);
    }
}

TEST_F(TodayTest, AnInvalidDateFromTheSourceRaises) {
    SetTodaySource([] { return YearMonthDay{2001, 2, 29}; });
    EXPECT_THROW(TodayDayNumber(), EConvertError);
}

TEST_F(TodayTest, WithoutASourceTodayIsTheSystemsLocalDate) {
    const YearMonthDay before = SystemLocalDate();
    const DayNumber today = TodayDayNumber();
    const YearMonthDay after = SystemLocalDate();
    EXPECT_TRUE(DayNumberToDate(today) == before || DayNumberToDate(today) == after);
}
