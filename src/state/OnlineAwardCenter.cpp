#include "state/OnlineAwardCenter.h"

#include "net/ZPacket.h"

OnlineAwardCenter::OnlineAwardCenter() = default;

OnlineAwardCenter::~OnlineAwardCenter() = default;

int OnlineAwardCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
