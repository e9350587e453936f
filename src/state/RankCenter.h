#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Leaderboards.
// A packet listener of group 204, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class RankCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 204;

    RankCenter();
    ~RankCenter() override;

    int PacketProcess(ZPacket* packet) override;
};
