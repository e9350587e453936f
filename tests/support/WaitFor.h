#pragma once
#include <functional>

// The most a test waits for another thread or process to make a condition true. A wait ends
// as soon as its condition holds, so this bound costs a passing test nothing: it only ends a
// broken one. It lies far beyond what a correct client takes on the slowest machine the tests
// run on (a login through the test server's password hashing under the sanitizers on a busy
// machine takes seconds), so that no wait can run out under load.
constexpr int kWaitLimitMs = 60000;

// Polls a condition that another thread (or process) makes true, until a deadline: the
// bounded wait of tests that cannot be woken by a condition variable. True when it held.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitLimitMs);
