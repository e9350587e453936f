#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Online-time gifts: a countdown to the next gift of the day.
// A packet listener of group 205 (command 0), created by the player record in its dispatch place.
class OnlineAwardCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 205;
    static constexpr uint8_t kLastStep = 4;

    OnlineAwardCenter();
    ~OnlineAwardCenter() override;

    int PacketProcess(ZPacket* packet) override;

    void RefreshFlag(uint8_t step, int32_t counted);
    void UpdateSec();
    // Claims the gift of that index; 1 when sent.
    int RequestForGift(unsigned char index);

    uint8_t byStep = 0;
    int32_t nDueSec = 0;      // wall-clock seconds when the next gift is claimable, 0 none
    int32_t nRemain = 0;      // seconds until then
    uint8_t byCanGet = 0;
};
