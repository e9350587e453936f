#pragma once
#include <functional>

#include "support/WaitFor.h"

// Runs frames of the packet center (Update) until `done` holds, waiting between frames on
// the socket layer's events; false when it still does not hold after timeoutMs.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitLimitMs);

// Waits on the socket layer's events (without running frames) until `done` holds.
bool WaitSocketUntil(const std::function<bool()>& done, int timeoutMs = kWaitLimitMs);
