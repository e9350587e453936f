#include "state/MounthAwardCenter.h"

#include "net/ZPacket.h"

MounthAwardCenter::MounthAwardCenter() = default;

MounthAwardCenter::~MounthAwardCenter() = default;

int MounthAwardCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
