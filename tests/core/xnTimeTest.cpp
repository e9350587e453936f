/*
 * Checks the tick counter, the elapsed-time helper and the wall clock, both under a TestClock and
 * against the system's own time. While a TestClock is in scope the time moves by the amounts the
 * test advances it, so exact values can be expected. Without one, a call is bracketed by two
 * system readings and only bounds are checked.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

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

// Outside the test clock the tick is the time-of-day count, so it is never near 0 at start.
TEST(xnTime, TickOutsideTheTestClockIsTheTimeOfDayCount)
{
    auto timeOfDay = [] {
        timeval tv;
        gettimeofday(&tv, nullptr);
        // The cast keeps the milliseconds modulo 2^32. The comparisons below therefore subtract
        // first and read the difference as signed, which stays correct when the count wraps
        // between two readings.
        return uint32_t(uint64_t(tv.tv_sec) * 1000u + uint64_t(tv.tv_usec) / 1000u);
    };
    const uint32_t before = timeOfDay();
    const uint32_t tick = xnGetTickCount();
    const uint32_t after = timeOfDay();
    // The tick may lag or lead the time of day by up to a second.
    EXPECT_GE(int32_t(tick - before), -1000);
    EXPECT_GE(int32_t(after - tick), -1000);
    EXPECT_GE(int32_t(xnGetTickCount() - tick), 0);  // never backwards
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
    // tm_year counts from 1900, so 100 stands for the year 2000.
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
    // The earlier fields have to be read before this step, because the next call refills the same
    // record. Half an hour after 14:30:05 is 15:00:05.
    clock.advanceMs(30u * 60u * 1000u);
    EXPECT_EQ(xnGetDayTime()->tm_hour, 15);
    EXPECT_EQ(xnGetDayTime()->tm_min, 0);
}
