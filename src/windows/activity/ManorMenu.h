#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The manor "zhuangyuan": ten plots of the player's own manor or a friend's.
class ManorMenu {
public:
    static constexpr int kPlots = 10;
    static constexpr uint8_t kSeedMode = 8;  // item picker purpose of planting

    ManorMenu();
    ManorMenu(const ManorMenu&) = delete;
    ManorMenu& operator=(const ManorMenu&) = delete;

    // Asks for the manor state (50/119) and opens on the player's own manor.
    void Open();
    void Close();
    // Shows that player's manor.
    void SetUin(unsigned long dwUin);
    void Update();

    DForm* pForm;               // "zhuangyuan"
    DComponent* pPlot[kPlots];  // "k1".."k10"
    uint8_t byDirty;
    uint32_t dwShowUin;  // whose manor is shown
    int32_t nSeedPos;    // plot chosen before the seed picker opened, -1 none
};
