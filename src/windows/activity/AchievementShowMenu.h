#pragma once
#include <cstdint>

class DForm;

// The banner "chengjiu5" of a newly reached achievement.
class AchievementShowMenu {
public:
    AchievementShowMenu();
    AchievementShowMenu(const AchievementShowMenu&) = delete;
    AchievementShowMenu& operator=(const AchievementShowMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;  // "chengjiu5", z-order 230
    uint32_t dwNextTick;
    uint8_t byState;
};
