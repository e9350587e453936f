#pragma once

class DForm;

// The fortress hub "yaosai": manor, arena, dream realm and star system. Its "ps" and "jjc2"
// carry the main menu's badges.
class FortMenu {
public:
    static constexpr int kHudLevel = 10;

    FortMenu();
    FortMenu(const FortMenu&) = delete;
    FortMenu& operator=(const FortMenu&) = delete;

    void Open();
    void Close();

    DForm* pForm;  // "yaosai"
};
