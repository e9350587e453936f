#include "state/MarryClient.h"

#include "net/ZPacket.h"

MarryClient::MarryClient() = default;

MarryClient::~MarryClient() = default;

int MarryClient::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
