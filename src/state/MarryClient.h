#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Marriage.
// A packet listener of group 207, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class MarryClient : public PacketListener {
public:
    static constexpr uint8_t kGroup = 207;

    MarryClient();
    ~MarryClient() override;

    int PacketProcess(ZPacket* packet) override;
};
