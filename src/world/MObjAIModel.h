#pragma once
#include <cstdint>

// The server's current AI command of a live map object: 0 idle wait, 3 walk to a point,
// 10 stick to a monster; others are kept and do nothing here.
struct MObjAIModel {
    enum : uint8_t {
        CMD_IDLE = 0,
        CMD_WALK = 3,
        CMD_STICK = 10,
    };
    static constexpr uint32_t kIdleMinMs = 5000;
    static constexpr uint32_t kIdleSpreadMs = 5000;

    // 1 when the command or its parameter changed. An idle wait gets a random 5000 to
    // 9999 ms on top, so setting idle again always draws a new wait.
    int SetCmd(uint8_t command, uint32_t parameter);

    uint8_t cmd = 0;
    uint32_t param = 0;
    uint32_t time = 0;   // tick of the last change; attacks and hits restart it
};
