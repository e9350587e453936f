#include "state/SlaveCCenter.h"

#include "net/ZPacket.h"

SlaveCCenter::SlaveCCenter() = default;

SlaveCCenter::~SlaveCCenter() = default;

int SlaveCCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
