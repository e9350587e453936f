#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"
#include "windows/trade/FastEatMenu.h"

class DForm;
class DComponent;
class ItemObj;

// Refining "jinglian", fourth tab of the equipment tab group, with the quick refine dialog.
class EquipEatMenu : public TabMenuObj {
public:
    EquipEatMenu();
    ~EquipEatMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void Update();

    uint8_t byDirty;
    int32_t nPage;
    FastEatMenu* pFastEat;
};
