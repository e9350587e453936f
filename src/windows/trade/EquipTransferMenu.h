#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
class ItemObj;

// Enhancement transfer "zhuanyi", fifth tab of the equipment tab group.
class EquipTransferMenu : public TabMenuObj {
public:
    EquipTransferMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void Update();

    uint8_t byDirty;
    int32_t nPage;
    ItemObj* pChosen;   // the transfer target picked last
};
