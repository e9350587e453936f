/*
 * Steps a manual clock by hand and checks how millisecond ticks treat leftover microseconds, the
 * end of the clock's scope and 32-bit overflow.
 */
#include <gtest/gtest.h>

#include "support/TestClock.h"

TEST(ClockTest, ManualModeStepsExactlyAndRestores) {
    {
        TestClock clock(5000);
        EXPECT_EQ(clock.tickMs(), 5000u);
        clock.advanceMs(1000);
        EXPECT_EQ(engine::Clock::tickMs(), 6000u);
        // The 999 us are kept as a remainder, so one more completes a millisecond.
        clock.advanceMicros(999);
        EXPECT_EQ(engine::Clock::tickMs(), 6000u);
        clock.advanceMicros(1);
        EXPECT_EQ(engine::Clock::tickMs(), 6001u);
    }
    EXPECT_FALSE(engine::Clock::isManual());
}

TEST(ClockTest, TickWrapsAt32Bits) {
    TestClock clock(0xFFFFFFFFull);
    EXPECT_EQ(clock.tickMs(), 0xFFFFFFFFu);
    clock.advanceMs(2);
    EXPECT_EQ(clock.tickMs(), 1u);  // callers compare ticks by unsigned difference
}
