#pragma once
#include <cstdint>

#include "net/PacketListener.h"

// Monthly sign-in calendar and its gifts, from the month packet and client flags 7 and 8.
// A packet listener of group 205 (command 4), created by the player record in its dispatch place.
class MounthAwardCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 205;
    static constexpr int kDays = 31;
    static constexpr int kGifts = 5;

    MounthAwardCenter();
    ~MounthAwardCenter() override;

    int PacketProcess(ZPacket* packet) override;

    void RefreshFlag();
    void UpdateSec() { RefreshFlag(); }
    // 1 when today may still be signed.
    int CheckTodaySign() const;
    void RequestSign(bool today);
    void RequestGift(int index);

    int32_t nFirstCell = 0;
    int32_t nYear = 0;
    int32_t nMonth = 0;
    int32_t nToday = 0;
    uint8_t bySigned[kDays] = {0};
    uint8_t byGiftTaken[kGifts] = {0};
    int32_t nMissed = 0;
    int32_t nSignedCnt = 0;
    uint8_t byGiftReady = 0;
};
