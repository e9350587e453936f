#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Monthly sign-in gifts.
// A packet listener of group 205, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class MounthAwardCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 205;

    MounthAwardCenter();
    ~MounthAwardCenter() override;

    int PacketProcess(ZPacket* packet) override;
};
