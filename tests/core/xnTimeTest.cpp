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

TEST(xnTime, WallClockFollowsTheTestClock)
{
    // 2026-12-27 (a Sunday) 14:30:05 UTC
    TestClock clock(uint64_t(1798381805) * 1000u);
    EXPECT_EQ(xnGetSecCount(), 1798381805u);
    tm* now = xnGetDayTime();
    EXPECT_EQ(now->tm_wday, 0);
    EXPECT_EQ(now->tm_hour, 14);
    EXPECT_EQ(now->tm_min, 30);
    clock.advanceMs(30u * 60u * 1000u);
    EXPECT_EQ(xnGetDayTime()->tm_hour, 15);
    EXPECT_EQ(xnGetDayTime()->tm_min, 0);
}
