#pragma once
#include <cstdint>

namespace engine {

// The one time source of the process. Frame time and the millisecond tick read by
// the game both come from here, so a test can switch it to manual mode and step it exactly.
class Clock {
public:
    // Microseconds since the clock started (or since manual mode was entered).
    static uint64_t nowMicros();
    // 32-bit millisecond tick; wraps after ~49 days like the platform tick it stands in for.
    static uint32_t tickMs();

    // Manual mode: time moves only through advance*().
    static void setManual(bool manual, uint64_t startMicros = 0);
    static bool isManual();
    static void advanceMicros(uint64_t us);
    static void advanceMs(uint32_t ms) { advanceMicros(uint64_t(ms) * 1000u); }
};

} // namespace engine
