#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;

// The component of each equipment slot 0 to 9 in the windows that show worn equipment.
extern const char* const szEquipComp[10];

// The bag window "bag": five pages of twenty slots, the worn equipment, money and the
// character model. First tab of the bag tab group.
class BagMenu : public TabMenuObj {
public:
    BagMenu();

    void Open(int nEffect) override;
    void Close() override;
    void Update();

    uint8_t byDirty;        // 1 = redraw slots, equipment and model
    DComponent* pEquip[10]; // by equipment slot
    int32_t nPage;          // page last settled
};
