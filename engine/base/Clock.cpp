/*
 * Reads time either from the steady clock, counted from its first use, or from an atomic counter
 * that moves only when told to.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {

std::atomic<bool> g_manual{false};
std::atomic<uint64_t> g_manualMicros{0};

uint64_t steadyMicros() {
    static const auto start = std::chrono::steady_clock::now();
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count());
}

} // namespace

uint64_t Clock::nowMicros() {
    return g_manual.load() ? g_manualMicros.load() : steadyMicros();
}

uint32_t Clock::tickMs() {
    return uint32_t(nowMicros() / 1000u);
}

void Clock::setManual(bool manual, uint64_t startMicros) {
    // Stored before the flag, so a thread that sees manual mode switched on also sees its start
    // time.
    g_manualMicros.store(startMicros);
    g_manual.store(manual);
}

bool Clock::isManual() {
    return g_manual.load();
}

void Clock::advanceMicros(uint64_t us) {
    // Has no lasting effect outside manual mode: the counter is not read then, and setManual
    // overwrites it.
    g_manualMicros.fetch_add(us);
}

} // namespace engine
