#pragma once
#include <cstdint>

#include "state/ItemCenter.h"

class DForm;
class DComponent;

// The broken-equipment warning "xiuli2" (one icon per worn piece at durability 0) and the
// repair dialog "xiuli" it opens: repair with gold (on the spot from VIP level 3, else by
// walking to a repair NPC), with 10 diamonds, or open the VIP window.
class EDuraMenu {
public:
    static constexpr int kSlots = 10;
    static constexpr int kFixVipLevel = 3;
    static constexpr uint32_t kFixDiamonds = ItemCenter::kFixDiamonds;
    static constexpr uint8_t kItemGroup = ItemCenter::kGroup;
    static constexpr uint8_t kFixGoldCmd = ItemCenter::CMD_FIX_GOLD;
    static constexpr uint8_t kFixDiamondCmd = ItemCenter::CMD_FIX_DIAMOND;

    EDuraMenu();
    EDuraMenu(const EDuraMenu&) = delete;
    EDuraMenu& operator=(const EDuraMenu&) = delete;

    void Open();
    void Close();
    // While the warning is open: the icon of each slot follows its durability.
    void Update();

    DForm* pForm;      // "xiuli2"
    DForm* pFormFix;   // "xiuli"
    DComponent* pIcon[kSlots];   // "di1" to "di10", slot i at i + 1
};
