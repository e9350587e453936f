#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Guild skills "juntuan3", third tab of the guild tab group.
class FamilySkillMenu final : public TabMenuObj {
public:
    FamilySkillMenu();
    FamilySkillMenu(const FamilySkillMenu&) = delete;
    FamilySkillMenu& operator=(const FamilySkillMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
