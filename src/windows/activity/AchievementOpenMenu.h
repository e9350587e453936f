#pragma once

#include "ui/TabMenuCtrl.h"

// Tab 4 of the character tab group "chengjiu6": it stands for the achievement tab group,
// which it opens on its first tab; its own form is never opened.
class AchievementOpenMenu final : public TabMenuObj {
public:
    AchievementOpenMenu();
    AchievementOpenMenu(const AchievementOpenMenu&) = delete;
    AchievementOpenMenu& operator=(const AchievementOpenMenu&) = delete;

    void Open(int nEffect) override;
};
