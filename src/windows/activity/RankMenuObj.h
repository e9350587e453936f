#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// One leaderboard tab "bang1".."bang7" of the character tab group; board types 0 to 6.
class RankMenuObj final : public TabMenuObj {
public:
    static constexpr int kOpenLevel = 20;
    static constexpr uint8_t kDamageBoard = 6;

    RankMenuObj(char* szForm, unsigned char byType);
    RankMenuObj(const RankMenuObj&) = delete;
    RankMenuObj& operator=(const RankMenuObj&) = delete;

    // From level 20 asks for the boards (204/3) and lets the tab open.
    bool CheckCanOpen() override;
    // Tints page 3 and the board's own page white, the others grey; the tints are its own.
    bool CheckColor(int nTabs) override;
    // The damage board's own row from the ranking center's damage record.
    void UpdateDamage();

    uint8_t byType;
};
