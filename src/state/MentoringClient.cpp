#include "state/MentoringClient.h"

#include "net/ZPacket.h"

MentoringClient::MentoringClient() = default;

MentoringClient::~MentoringClient() = default;

int MentoringClient::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
