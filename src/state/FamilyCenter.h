#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// The player's legion (guild): one instance, pLeague, created by the login scene right after
// the player record, so it follows the record's centers in dispatch order. A packet
// listener of group 51.
class FamilyCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 51;

    FamilyCenter();
    ~FamilyCenter() override;

    int PacketProcess(ZPacket* packet) override;

    // Marks the guild windows and the attributes window for redrawing.
    void _familyUpdate();

    uint32_t dwUpdateCnt = 0;  // raised by every change; a window redraws when it differs from its own copy
};

extern FamilyCenter* pLeague;
