#pragma once
#include <cstdint>

// Login-day gifts, from client flag 50 and the player's login days; no listener of its own.
// Past 1000 days the count runs again through the second-cycle list.
class LoginAwardCenter {
public:
    static constexpr int kGifts = 30;
    static constexpr uint32_t kSecondCycle = 1000;

    LoginAwardCenter();
    ~LoginAwardCenter();
    LoginAwardCenter(const LoginAwardCenter&) = delete;
    LoginAwardCenter& operator=(const LoginAwardCenter&) = delete;

    void RefreshFlag();
    void UpdateSec() { RefreshFlag(); }
    // 1 when sent.
    int RequestGift(int index);

    uint8_t byClaimed[kGifts] = {0};
    uint8_t byCanGet = 0;
    uint8_t byRefreshed = 0;
    int32_t nLastDue = 0;     // login days of the last claimable gift
};
