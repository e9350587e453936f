#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// The daily activity degree.
// A packet listener of group 203, created by the player record in its dispatch place; it
// takes only the commands of its own that the client handles.
class ACDegreeCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;

    ACDegreeCenter();
    ~ACDegreeCenter() override;

    int PacketProcess(ZPacket* packet) override;
};
