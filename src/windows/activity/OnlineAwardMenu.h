#pragma once

#include "ui/TabMenuCtrl.h"

// Online gifts "jiangli1", first tab of the award tab group: five gifts for time spent
// online, claimed one after the other as the countdown of the online-award center ends.
class OnlineAwardMenu final : public TabMenuObj {
public:
    static constexpr int kGifts = 5;

    OnlineAwardMenu();
    OnlineAwardMenu(const OnlineAwardMenu&) = delete;
    OnlineAwardMenu& operator=(const OnlineAwardMenu&) = delete;

    // Opens the form and shows the prizes of the first five online gifts.
    void Open(int nEffect) override;
    // Every frame while open: the countdown and the claim buttons.
    void Update();
};
