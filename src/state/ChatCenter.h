#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Chat channels, recent lines and announcement queues.
// A packet listener of group 202, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class ChatCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 202;

    ChatCenter();
    ~ChatCenter() override;

    int PacketProcess(ZPacket* packet) override;
};
