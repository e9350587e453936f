#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "support/WaitFor.h"

class FakeGameServer;

// Runs frames of the packet center (Update) until `done` holds, waiting between frames on
// the socket layer's events; false when it still does not hold after timeoutMs.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitLimitMs);

// Waits on the socket layer's events (without running frames) until `done` holds.
bool WaitSocketUntil(const std::function<bool()>& done, int timeoutMs = kWaitLimitMs);

// Dials the fake server from the running packet center over 127.0.0.1 and waits until the
// server has taken one more connection's greeting and the center's link is up.
::testing::AssertionResult ConnectToServer(FakeGameServer& server);

// Starts the fake server and the packet center, then connects as above.
::testing::AssertionResult StartAndConnect(FakeGameServer& server);
