#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Couple skills "jiehun3", second tab of the marriage tab group: one row per couple skill
// with the level the player holds, its cost and "learn" until the last level.
class MarrySkillMenu final : public TabMenuObj {
public:
    static constexpr int kRows = 4;

    MarrySkillMenu();
    MarrySkillMenu(const MarrySkillMenu&) = delete;
    MarrySkillMenu& operator=(const MarrySkillMenu&) = delete;

    // One row per skill of the couple skill table, then the form.
    void Open(int nEffect) override;
    // Every frame while open.
    void Update();
    // A row's part: "learn" asks for the next level, any other part selects the row.
    void ClickRow(int nRow, const char* szPart);

    int32_t nSelect;  // -1 none
};
