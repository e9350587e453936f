#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Online-time gifts.
// A packet listener of group 205, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class OnlineAwardCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 205;

    OnlineAwardCenter();
    ~OnlineAwardCenter() override;

    int PacketProcess(ZPacket* packet) override;
};
