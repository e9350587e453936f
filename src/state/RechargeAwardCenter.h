#pragma once
#include <cstdint>

// First-recharge gifts, from client flag 51; no listener of its own.
class RechargeAwardCenter {
public:
    static constexpr int kGifts = 3;

    RechargeAwardCenter();
    ~RechargeAwardCenter();
    RechargeAwardCenter(const RechargeAwardCenter&) = delete;
    RechargeAwardCenter& operator=(const RechargeAwardCenter&) = delete;

    void RefreshFlag();
    void UpdateSec() { RefreshFlag(); }
    // 1 when sent.
    int RequestGift(int index);

    uint8_t byClaimed[kGifts] = {0};
    uint8_t byReached[kGifts] = {0};
    uint8_t byRecharged = 0;
    uint8_t byUnclaimed = 0;
    uint8_t byRefreshed = 0;
};
