#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

struct HomeInfo;

// The guild list "juntuan6", tab 3 of the social tab group: the guilds of the player's
// country, applying to at most five of them, cancelling, and the creation dialog.
class FamilyListMenu final : public TabMenuObj {
public:
    static constexpr int kApplyMax = 5;
    static constexpr int kApplyLevel = 20;

    FamilyListMenu();
    FamilyListMenu(const FamilyListMenu&) = delete;
    FamilyListMenu& operator=(const FamilyListMenu&) = delete;

    // Without a guild: asks for the guild list (51/6) and opens. With one the guild's own
    // tab group stands in its place.
    void Open(int nEffect) override;
    void Select(int nRow);
    void Update();
    // The guild the selected row carries, null when none (or the list moved on).
    HomeInfo* GetSelectHome();
    void Apply();
    void Cancel();

    uint8_t byDirty;
    int32_t nSelect;     // row index, -1 none
    int32_t nApplied;    // listed guilds carrying the player's application, at the last redraw
    uint32_t dwSeenCnt;  // the guild center's list mark last drawn

private:
    void _redraw();
    void _showCancel();
};
