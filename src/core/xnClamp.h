#pragma once
#include <cstdint>

// Arithmetic on values the server sends, done in 64 bits and brought back into the range the
// caller draws, so that no sum, difference or ratio of them is undefined.

inline int32_t xnClampI32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

inline int64_t xnClampI64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// value / max in percent, 0 to 100; 0 when max is not positive.
inline int xnPercent(int64_t value, int64_t max) {
    if (max <= 0) return 0;
    // Both fit 32 bits for every caller, so value * 100 stays far inside 64 bits.
    return int(xnClampI64(xnClampI64(value, INT32_MIN, INT32_MAX) * 100 / xnClampI64(max, 1, INT32_MAX), 0, 100));
}
