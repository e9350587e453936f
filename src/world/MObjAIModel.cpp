#include "world/MObjAIModel.h"

#include <cstdlib>

#include "core/xnTime.h"

int MObjAIModel::SetCmd(uint8_t command, uint32_t parameter) {
    // An idle wait is drawn anew every time, even on an idle object.
    if (command != CMD_IDLE && command == cmd && parameter == param) return 0;
    cmd = command;
    param = command == CMD_IDLE ? parameter + kIdleMinMs + uint32_t(std::rand()) % kIdleSpreadMs : parameter;
    time = xnGetTickCount();
    return 1;
}
