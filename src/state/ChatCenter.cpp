#include "state/ChatCenter.h"

#include "net/ZPacket.h"

ChatCenter::ChatCenter() = default;

ChatCenter::~ChatCenter() = default;

int ChatCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
