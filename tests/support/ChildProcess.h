#pragma once
#include <string>
#include <vector>

// Runs a program with arguments and waits (bounded) for it to end. The child inherits the
// environment (the sanitizer options of the suite included) and its output goes to the
// test's own.
struct ChildResult {
    bool started = false;
    bool finished = false;  // false: killed at the deadline
    int exitCode = -1;      // exit status, or -1 when it died of a signal
};
// The most a child may run before it counts as hung: a whole process under the sanitizers
// (a JVM, a client) starting and ending on a busy machine stays far below it.
constexpr int kChildLimitMs = 180000;
// extraEnv: "NAME=value" entries added to (or replacing those of) the inherited environment.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args, int timeoutMs = kChildLimitMs,
                     const std::vector<std::string>& extraEnv = {});
