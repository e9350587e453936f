#include "state/FamilyCenter.h"

#include "net/ZPacket.h"

FamilyCenter* pLeague = nullptr;

FamilyCenter::FamilyCenter() = default;

FamilyCenter::~FamilyCenter() {
    if (pLeague == this) pLeague = nullptr;
}

void FamilyCenter::_familyUpdate() { ++dwUpdateCnt; }

int FamilyCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
