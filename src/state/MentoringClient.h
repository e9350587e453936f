#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Master and apprentice.
// A packet listener of group 207, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class MentoringClient : public PacketListener {
public:
    static constexpr uint8_t kGroup = 207;

    MentoringClient();
    ~MentoringClient() override;

    int PacketProcess(ZPacket* packet) override;
};
