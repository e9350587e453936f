#include "state/ACDegreeCenter.h"

#include "net/ZPacket.h"

ACDegreeCenter::ACDegreeCenter() = default;

ACDegreeCenter::~ACDegreeCenter() = default;

int ACDegreeCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    // None of this group's commands is handled by the client yet: later listeners see them.
    return 0;
}
