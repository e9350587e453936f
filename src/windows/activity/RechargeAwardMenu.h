#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Recharge gifts "jiangli5", opened on its own through its tab-window Open.
class RechargeAwardMenu final : public TabMenuObj {
public:
    static constexpr int kPages = 3;

    RechargeAwardMenu();
    RechargeAwardMenu(const RechargeAwardMenu&) = delete;
    RechargeAwardMenu& operator=(const RechargeAwardMenu&) = delete;

    // Opens with the effect, then shows page 0.
    void Open(int nEffect) override;
    void RefreshAward(int nPage);
    void Update();

    int32_t nPage;
};
