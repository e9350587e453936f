/*
 * Tests the condition before the clock, so even a timeout of 0 checks it once; tries are 1 ms
 * apart.
 */
#include "support/WaitFor.h"

#include <chrono>
#include <thread>

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
