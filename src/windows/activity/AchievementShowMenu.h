#pragma once
#include <cstdint>

class DForm;

// The banner "chengjiu5" of a newly completed achievement: its frame alone for 100 ms, the
// texts fading in, 3 s on screen, a fade out and a second before the next can show.
class AchievementShowMenu {
public:
    static constexpr uint32_t kBlankMs = 100;
    static constexpr uint32_t kShowMs = 3000;
    static constexpr uint32_t kGapMs = 1000;

    AchievementShowMenu();
    AchievementShowMenu(const AchievementShowMenu&) = delete;
    AchievementShowMenu& operator=(const AchievementShowMenu&) = delete;

    void Open();
    void Close();
    // Every frame, open or not: the banner's steps.
    void Update();

    DForm* pForm;  // "chengjiu5", z-order 230
    uint32_t dwNextTick;
    uint8_t byState;  // 0 idle, 1 opened, 2 shown
};
