#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
class ItemObj;

// Gem inlay "xiangqian", third tab of the equipment tab group (from level 25).
class EquipInlayMenu : public TabMenuObj {
public:
    EquipInlayMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void SetEquipItem(ItemObj* pPiece);
    void Update();

    uint8_t byDirty;
    int32_t nPage;
    DForm* pFormHelp;   // "baoshi2"
};
