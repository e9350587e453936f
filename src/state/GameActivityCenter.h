#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Timed game activities.
// A packet listener of group 203, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class GameActivityCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;

    GameActivityCenter();
    ~GameActivityCenter() override;

    int PacketProcess(ZPacket* packet) override;

    uint32_t dwListStamp = 0;  // when the started list was last asked for; 0 asks again
};
