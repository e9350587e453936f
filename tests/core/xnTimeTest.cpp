#include <gtest/gtest.h>

#include <ctime>

#include "core/xnTime.h"
#include "support/TestClock.h"

TEST(xnTime, TickFollowsTheEngineClock)
{
    TestClock clock(5000);
    uint32_t t0 = xnGetTickCount();
    EXPECT_EQ(t0, clock.tickMs());
    clock.advanceMs(1000);
    EXPECT_EQ(xnGetTickCount() - t0, 1000u);
    clock.advanceMicros(999);
    EXPECT_EQ(xnGetTickCount() - t0, 1000u);  // whole milliseconds only
}

TEST(xnTime, CostTimeMeasuresElapsedTicks)
{
    TestClock clock;
    CCostTime cost;
    clock.advanceMs(250);
    EXPECT_EQ(cost.Elapsed(), 250u);
}

TEST(xnTime, WallClock)
{
    time_t before = std::time(nullptr);
    uint32_t sec = xnGetSecCount();
    time_t after = std::time(nullptr);
    EXPECT_GE(sec, uint32_t(before));
    EXPECT_LE(sec, uint32_t(after));

    tm* now = xnGetDayTime();
    ASSERT_NE(now, nullptr);
    EXPECT_GE(now->tm_year, 100);
    EXPECT_GE(now->tm_mday, 1);
    EXPECT_EQ(xnGetDayTime(), now);  // one record, refilled
}
