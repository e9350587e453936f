#include "state/WorldTestCenter.h"

#include "net/ZPacket.h"

WorldTestCenter::WorldTestCenter() = default;

WorldTestCenter::~WorldTestCenter() = default;

int WorldTestCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
