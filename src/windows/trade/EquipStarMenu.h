#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
class ItemObj;

// Star refining "lianxing", first tab of the equipment tab group; its selection is shared by all five tabs.
class EquipStarMenu : public TabMenuObj {
public:
    EquipStarMenu();

    void Open(int nEffect) override;
    // The piece all five enhancement tabs show and act on; null = none.
    static ItemObj* sLvUpEquipObj;
    void SetEquipItem(ItemObj* pPiece);
    void Update();

    uint8_t byDirty;
    DForm* pFormHelp;   // "lianxing2"
};
