#pragma once
#include <cstdint>

// Level-up gifts, from client flag 9 and the player's level; no listener of its own.
class LvupAwardCenter {
public:
    static constexpr int kGifts = 10;

    LvupAwardCenter();
    ~LvupAwardCenter();
    LvupAwardCenter(const LvupAwardCenter&) = delete;
    LvupAwardCenter& operator=(const LvupAwardCenter&) = delete;

    void RefreshFlag();
    void UpdateSec() { RefreshFlag(); }
    // 1 when sent.
    int RequestGift(int index);

    uint8_t byClaimed[kGifts] = {0};
    uint8_t byCanGet = 0;
};
