#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// The lucky wheel.
// A packet listener of group 203, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class TurntableCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;

    TurntableCenter();
    ~TurntableCenter() override;

    int PacketProcess(ZPacket* packet) override;
};
