#pragma once

#include "ui/TabMenuCtrl.h"

// Monthly sign-in "jiangli2", second tab of the award tab group: the month's calendar with
// signing today and re-signing a missed day, and five gifts for the days signed.
class MounthAwardMenu final : public TabMenuObj {
public:
    static constexpr int kCells = 42;  // six weeks of seven days
    static constexpr int kGifts = 5;
    static constexpr unsigned kReSignDiamonds = 5;  // re-signing needs more than 4

    MounthAwardMenu();
    MounthAwardMenu(const MounthAwardMenu&) = delete;
    MounthAwardMenu& operator=(const MounthAwardMenu&) = delete;

    // Every frame while open: month picture, calendar, sign buttons and gifts.
    void Update();

private:
    void _showGifts();
    bool m_bShown = false;  // the gift prizes are drawn once per opening
};
