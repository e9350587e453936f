#include "core/xnTime.h"

#include "engine/base/Clock.h"

uint32_t xnGetTickCount() { return engine::Clock::tickMs(); }

uint32_t xnGetSecCount() { return uint32_t(std::time(nullptr)); }

tm* xnGetDayTime()
{
    thread_local tm now;
    time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    return &now;
}
