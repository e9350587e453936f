#include "state/TurntableCenter.h"

#include "net/ZPacket.h"

TurntableCenter::TurntableCenter() = default;

TurntableCenter::~TurntableCenter() = default;

int TurntableCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
