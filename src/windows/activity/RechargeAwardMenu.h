#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Recharge gifts "jiangli5", a window of its own: three pages of gifts the server grants
// after a recharge, the recharge button while none was made, and the claim of the page shown.
class RechargeAwardMenu final : public TabMenuObj {
public:
    static constexpr int kPages = 3;
    static constexpr int kPrizes = 5;

    RechargeAwardMenu();
    RechargeAwardMenu(const RechargeAwardMenu&) = delete;
    RechargeAwardMenu& operator=(const RechargeAwardMenu&) = delete;

    // Opens with the effect, then shows page 0.
    void Open(int nEffect) override;
    // Shows page 0 to 2; other pages change nothing.
    void RefreshAward(int nPage);
    // Every frame while open: the recharge, claim and claimed looks of the page shown.
    void Update();

    int32_t nPage;
};
