#include "state/GameActivityCenter.h"

#include "net/ZPacket.h"

GameActivityCenter::GameActivityCenter() = default;

GameActivityCenter::~GameActivityCenter() = default;

int GameActivityCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
