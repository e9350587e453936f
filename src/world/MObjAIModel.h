#pragma once
#include <cstdint>

// The server's current AI command of a live map object: 0 idle wait, 3 walk to a point,
// 10 stick to a monster; others are kept and do nothing here.
struct MObjAIModel {
    uint8_t cmd = 0;
    uint32_t param = 0;
    uint32_t time = 0;   // tick of the last change; attacks and hits restart it
};
