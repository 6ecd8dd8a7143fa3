/*
 * Checks TimerList on its own, without a window or a loop: Set(window, id, interval, now) starts
 * or restarts a timer due at now plus its interval, TakeDue hands out one late timer per call,
 * earliest due first, and restarts it from the time it was taken. MillisecondsToNext reports the
 * wait to the nearest deadline, and a list at its limit refuses new timers but not restarts.
 */
#include "platform/common/TimerList.h"

#include <gtest/gtest.h>

using namespace spanly;

TEST(TimerListTest, DueTimersComeEarliestFirstAndRestartFromTheTimeTheyAreTaken) {
    TimerList timers;
    ASSERT_TRUE(timers.Set(1, 7, 100, 0));
    ASSERT_TRUE(timers.Set(2, 7, 40, 0));
    // The window-2 timer, due at 0 + 40, is the nearest of the two.
    EXPECT_EQ(timers.MillisecondsToNext(0), 40);
    EXPECT_FALSE(timers.TakeDue(39));

    // At 250 both are late; the one due first goes first, each once.
    const auto first = timers.TakeDue(250);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Window, 2U);
    const auto second = timers.TakeDue(250);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Window, 1U);
    EXPECT_FALSE(timers.TakeDue(250));
    // Taken at 250, window 2's timer is next due at 250 + 40 = 290 and window 1's at 350, so the
    // wait is 40 rather than anything counted from the first deadlines.
    EXPECT_EQ(timers.MillisecondsToNext(250), 40);
}

TEST(TimerListTest, SettingAgainRestartsKillingStopsAndAFullListRefuses) {
    constexpr std::size_t kLimit = 64;
    TimerList timers(kLimit);
    ASSERT_TRUE(timers.Set(1, 1, 100, 0));
    ASSERT_TRUE(timers.Set(1, 1, 300, 50));  // the same timer, restarted
    EXPECT_EQ(timers.MillisecondsToNext(50), 300);
    timers.Kill(1, 1);
    // With the only timer killed there is nothing to wait for, which reads as -1.
    EXPECT_EQ(timers.MillisecondsToNext(50), -1);

    for (std::uint32_t id = 0; id < kLimit; ++id) {
        ASSERT_TRUE(timers.Set(3, id, 1000, 0));
    }
    // Window 3 holds all 64 places, so a new window-and-id pair is refused.
    EXPECT_FALSE(timers.Set(4, 0, 1000, 0));
    EXPECT_TRUE(timers.Set(3, 5, 10, 0));  // a running one can still be restarted
    timers.KillAll(3);
    // KillAll(3) freed every place window 3 held.
    EXPECT_TRUE(timers.Set(4, 0, 1000, 0));
    EXPECT_EQ(timers.MillisecondsToNext(0), 1000);
}

TEST(TimerListTest, AnIntervalBelowTenMillisecondsIsTenAndNothingRunsWithoutTimers) {
    TimerList timers;
    EXPECT_EQ(timers.MillisecondsToNext(0), -1);
    EXPECT_FALSE(timers.AnyDue(1000000));
    ASSERT_TRUE(timers.Set(1, 1, 0, 0));
    EXPECT_FALSE(timers.AnyDue(9));
    // The interval 0 counts as 10, so the timer set at 0 is due at 10, not at 9.
    EXPECT_TRUE(timers.AnyDue(10));
}
