#include "core/xnTime.h"

#include <sys/time.h>

#include "engine/base/Clock.h"

namespace {

// Milliseconds of the time of day: seconds x 1000 + microseconds / 1000.
uint64_t timeOfDayMs()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return uint64_t(tv.tv_sec) * 1000u + uint64_t(tv.tv_usec) / 1000u;
}

} // namespace

// The time-of-day count at the first call, then advancing with the engine's steady clock,
// so a clock set back by the system never makes a timer run backwards. Starting from the
// time of day keeps early ticks clear of the many "0 = none" marks. The test clock counts
// from where the test put it.
uint32_t xnGetTickCount()
{
    if (engine::Clock::isManual())
        return engine::Clock::tickMs();
    static const uint64_t offset = timeOfDayMs() - engine::Clock::nowMicros() / 1000u;
    return uint32_t(offset + engine::Clock::nowMicros() / 1000u);
}

// With the engine clock in manual mode (tests), wall time is that clock read as seconds
// since 1970-01-01 UTC, so day-time rules can be stepped like every other timer.
uint32_t xnGetSecCount()
{
    if (engine::Clock::isManual())
        return uint32_t(engine::Clock::nowMicros() / 1000000u);
    return uint32_t(std::time(nullptr));
}

tm* xnGetDayTime()
{
    thread_local tm now;
    time_t t = time_t(xnGetSecCount());
    if (engine::Clock::isManual())
        gmtime_r(&t, &now);
    else
        localtime_r(&t, &now);
    return &now;
}
