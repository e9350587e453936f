#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Couple skills "jiehun3", second tab of the marriage tab group.
class MarrySkillMenu final : public TabMenuObj {
public:
    MarrySkillMenu();
    MarrySkillMenu(const MarrySkillMenu&) = delete;
    MarrySkillMenu& operator=(const MarrySkillMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
