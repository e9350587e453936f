#include "state/FortCenter.h"

#include "net/ZPacket.h"

FortCenter::FortCenter(UserData* owner) : pOwner(owner) {}

FortCenter::~FortCenter() = default;

int FortCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of the fortress commands is handled by the client yet: later listeners see them.
    return 0;
}
