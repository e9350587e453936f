#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Achievement milestone awards "chengjiu3", third tab of the achievement tab group.
class AchievementAwardMenu final : public TabMenuObj {
public:
    AchievementAwardMenu();
    AchievementAwardMenu(const AchievementAwardMenu&) = delete;
    AchievementAwardMenu& operator=(const AchievementAwardMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;
};
