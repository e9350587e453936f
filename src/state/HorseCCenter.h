#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// The player's mounts.
// A packet listener of group 201, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class HorseCCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 201;

    HorseCCenter();
    ~HorseCCenter() override;

    int PacketProcess(ZPacket* packet) override;
};
