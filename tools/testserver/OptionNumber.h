#pragma once
#include <cstdlib>

// A keeper option's decimal from `text` up to `stop` (the text's end by default), from `lo` to
// `hi`. On success `out` holds it and `rest` (if given) points past the stop; otherwise both
// stay untouched.
inline bool ReadOptionNumber(const char* text, long lo, long hi, long& out, char stop = '\0',
                             const char** rest = nullptr) {
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end != stop || v < lo || v > hi) return false;
    out = v;
    if (rest) *rest = stop ? end + 1 : end;
    return true;
}
