#pragma once
#include <cstdint>

#include "engine/base/Clock.h"

// Puts the engine clock in manual mode for the life of the object, so tests step
// time exactly instead of sleeping. The default start is well above zero, so code that
// treats a zero tick as "never" behaves as it does in a running client.
class TestClock {
public:
    explicit TestClock(uint64_t startMs = 100000) { engine::Clock::setManual(true, startMs * 1000u); }
    ~TestClock() { engine::Clock::setManual(false); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void advanceMs(uint32_t ms) { engine::Clock::advanceMs(ms); }
    void advanceMicros(uint64_t us) { engine::Clock::advanceMicros(us); }
    uint32_t tickMs() const { return engine::Clock::tickMs(); }
};
