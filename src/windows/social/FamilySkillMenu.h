#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Contribution shown for the next guild skill level, by the current level 0 to 10.
extern const int nHomeSkillCost[11];

// Guild skills "juntuan3", third tab of the guild tab group: five skills raised with
// personal contribution up to the research institute's level.
class FamilySkillMenu final : public TabMenuObj {
public:
    static constexpr int kSkills = 5;
    static constexpr int kMaxLevel = 10;

    FamilySkillMenu();
    FamilySkillMenu(const FamilySkillMenu&) = delete;
    FamilySkillMenu& operator=(const FamilySkillMenu&) = delete;

    void Open(int nEffect) override;
    void Update();
    // The player's level in the skill, clamped to 0-10.
    int GetSkillLv(int nSkill) const;
    void Learn(int nSkill);

    uint8_t byDirty;     // set by Open and the centers, consumed by Update
    uint32_t dwSeenCnt;  // the guild center's redraw mark last drawn
};
