#pragma once

#include "ui/TabMenuCtrl.h"

// Level-up gifts "jiangli3", third tab of the award tab group: one row per level of the
// gift table (at most ten, the level-up center's claimed marks) with up to five prizes.
class LvupAwardMenu final : public TabMenuObj {
public:
    static constexpr int kRows = 10;
    static constexpr int kPrizes = 5;

    LvupAwardMenu();
    LvupAwardMenu(const LvupAwardMenu&) = delete;
    LvupAwardMenu& operator=(const LvupAwardMenu&) = delete;

    // Opens the form and fills one row per level-up gift.
    void Open(int nEffect) override;
    // Every frame while open: each row's claim button.
    void Update();
    // The rows shown: the gift table's, cut at kRows.
    static int RowCount();
};
