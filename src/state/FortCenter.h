#pragma once
#include <cstdint>

#include "net/PacketListener.h"

class UserData;

// The fortress activities (manor, arena, dream-realm stages) of the player given at
// construction. A packet listener of group 52: it takes only its own commands, so the
// friends window after it gets the rest of the group.
class FortCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 52;

    explicit FortCenter(UserData* owner);
    ~FortCenter() override;

    int PacketProcess(ZPacket* packet) override;

    UserData* pOwner;  // not owned
};
