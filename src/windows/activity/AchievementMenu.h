#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// An achievement category "chengjiu1" or "chengjiu2", a tab of the achievement tab group.
class AchievementMenu final : public TabMenuObj {
public:
    explicit AchievementMenu(unsigned char byCategory);
    AchievementMenu(const AchievementMenu&) = delete;
    AchievementMenu& operator=(const AchievementMenu&) = delete;

    void Open(int nEffect) override;
    void Close() override;

    uint8_t byCategory;
    int32_t nGroup;  // unfolded group
    int32_t nFloor;  // selected floor, -1 none
};
