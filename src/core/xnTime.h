#pragma once
#include <cstdint>
#include <ctime>

// Millisecond tick of the engine clock; wraps after ~49.7 days, so compare by subtraction.
uint32_t xnGetTickCount();
// Seconds since 1970-01-01 UTC.
uint32_t xnGetSecCount();
// Local broken-down time of now, in a record overwritten by the next call on this thread.
tm* xnGetDayTime();

// Holds the tick at construction; destruction replaces it by the elapsed milliseconds.
class CCostTime {
public:
    CCostTime() : m_dwTick(xnGetTickCount()) {}
    ~CCostTime() { m_dwTick = xnGetTickCount() - m_dwTick; }
    uint32_t Elapsed() const { return xnGetTickCount() - m_dwTick; }

    uint32_t m_dwTick;
};
