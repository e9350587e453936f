/*
 * Filters log lines by level and sends the rest to a single output. logf formats its arguments and
 * passes the text to logText, which counts the line and gives it to the sink or stderr. The level
 * is atomic, the sink and its user pointer share a mutex, and the count is per thread.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::atomic<int> g_minimum{int(LogLevel::Info)};
std::mutex g_sinkMutex;
LogSink g_sink = nullptr;
void* g_sinkUser = nullptr;
thread_local unsigned long long t_lines = 0;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}

} // namespace

void logText(LogLevel level, const std::string& text) {
    if (int(level) < g_minimum.load()) return;
    t_lines++;
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        // Runs with the mutex held, and that mutex is not recursive: a sink must not call
        // setLogSink or log a line that passes the level.
        g_sink(level, text, g_sinkUser);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

void logf(LogLevel level, const char* format, ...) {
    if (int(level) < g_minimum.load()) return;
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so the first pass reads a copy. "%d" with 42 needs 2
    // characters and a buffer of 3.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty result or a formatting error still logs a line, with empty text.
    if (needed > 0) {
        std::vector<char> buffer(size_t(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), size_t(needed));
    }
    va_end(args);
    logText(level, text);
}

unsigned long long logLineCount() { return t_lines; }

void setLogLevel(LogLevel minimum) { g_minimum.store(int(minimum)); }
LogLevel logLevel() { return LogLevel(g_minimum.load()); }

void setLogSink(LogSink sink, void* user) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = sink;
    g_sinkUser = user;
}

} // namespace engine
