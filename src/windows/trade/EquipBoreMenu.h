#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
class ItemObj;

// Socket boring "dakong", second tab of the equipment tab group (from level 25).
class EquipBoreMenu : public TabMenuObj {
public:
    EquipBoreMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void SetEquipItem(ItemObj* pPiece);
    void Update();

    uint8_t byDirty;
};
