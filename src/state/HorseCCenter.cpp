#include "state/HorseCCenter.h"

#include "net/ZPacket.h"

HorseCCenter::HorseCCenter() = default;

HorseCCenter::~HorseCCenter() = default;

int HorseCCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
