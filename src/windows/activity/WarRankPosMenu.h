#pragma once

class DForm;

// The arena's rank reward pictures "jjc3": nine parts, no events.
class WarRankPosMenu {
public:
    static constexpr int kParts = 9;

    WarRankPosMenu();
    WarRankPosMenu(const WarRankPosMenu&) = delete;
    WarRankPosMenu& operator=(const WarRankPosMenu&) = delete;

    void Open();

    DForm* pForm;  // "jjc3"
};
