#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Guild resources that raise the guild level, by the current level 0 to 9.
extern const int nHomeLvUpRes[10];
// Guild resources that raise the research institute, by its current level 0 to 9.
extern const int nHomeInstituteRes[10];

// Guild buildings "juntuan4", fourth tab of the guild tab group: row 0 the guild hall (its
// level is the guild level), row 1 the research institute, upgraded with guild resources.
class FamilyBuildMenu final : public TabMenuObj {
public:
    static constexpr int kMaxLevel = 10;

    FamilyBuildMenu();
    FamilyBuildMenu(const FamilyBuildMenu&) = delete;
    FamilyBuildMenu& operator=(const FamilyBuildMenu&) = delete;

    void Open(int nEffect) override;
    void Update();
    // 51/25 with the row once the level and resource checks pass.
    void Upgrade(int nRow);

    uint8_t byDirty;     // set by Open and the centers, consumed by Update
    uint32_t dwSeenCnt;  // the guild center's redraw mark last drawn
};
