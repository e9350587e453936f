#include "state/RankCenter.h"

#include "net/ZPacket.h"

RankCenter::RankCenter() = default;

RankCenter::~RankCenter() = default;

int RankCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
