#include "core/xnTime.h"

#include "engine/base/Clock.h"

uint32_t xnGetTickCount() { return engine::Clock::tickMs(); }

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
