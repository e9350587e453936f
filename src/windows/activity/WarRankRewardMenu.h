#pragma once
#include <cstdint>

class DForm;

// The arena's exchange shop "jjcduihuan".
class WarRankRewardMenu {
public:
    static constexpr int kShopId = 999;  // the arena points shop

    WarRankRewardMenu();
    WarRankRewardMenu(const WarRankRewardMenu&) = delete;
    WarRankRewardMenu& operator=(const WarRankRewardMenu&) = delete;

    // Asks for the arena state (50/119) and opens.
    void Open();
    void Close();
    void Update();

    DForm* pForm;  // "jjcduihuan"
    uint8_t byDirty;
};
