#include "state/CAchievementCenter.h"

#include "net/ZPacket.h"

CAchievementCenter::CAchievementCenter() = default;

CAchievementCenter::~CAchievementCenter() = default;

int CAchievementCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
