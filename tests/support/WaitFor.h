#pragma once
#include <functional>

// Polls a condition that another thread (or process) makes true, until a deadline: the
// bounded wait of tests that cannot be woken by a condition variable. True when it held.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
