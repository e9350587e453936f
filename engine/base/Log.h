#pragma once
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// Levelled logging to stderr. The format is always a literal of the caller's; outside
// text goes in as an argument ("%s"), never as the format.
void logf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logText(LogLevel level, const std::string& text);

// Lines the calling thread has logged (those at or above the level), so that a caller can
// tell whether a step it ran said anything.
unsigned long long logLineCount();

void setLogLevel(LogLevel minimum);
LogLevel logLevel();

// Tests capture what was logged; null restores stderr.
using LogSink = void (*)(LogLevel level, const std::string& text, void* user);
void setLogSink(LogSink sink, void* user);

} // namespace engine
