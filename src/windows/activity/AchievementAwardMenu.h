#pragma once

#include "ui/TabMenuCtrl.h"

// Achievement milestone gifts "chengjiu3", third tab of the achievement tab group: one row
// per milestone of the award table, claimable once its condition holds.
class AchievementAwardMenu final : public TabMenuObj {
public:
    static constexpr int kShownRows = 3;
    static constexpr int kPrizes = 2;
    static constexpr int kFlagClaimed = 25;  // bit i: award i taken
    static constexpr int kFlagBits = 32;

    AchievementAwardMenu();
    AchievementAwardMenu(const AchievementAwardMenu&) = delete;
    AchievementAwardMenu& operator=(const AchievementAwardMenu&) = delete;

    // Fills one row per milestone, then opens the form.
    void Open(int nEffect) override;
    void Close() override;
    // Every frame while open: the claim buttons and the totals.
    void Update();
};
