#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"
#include "windows/hud/BagMenu.h"

class DForm;
class DComponent;

// The title sheet "chenghao", second tab of the character tab group.
class UserTitleMenu : public TabMenuObj {
public:
    UserTitleMenu();

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;   // 1 = redraw the sheet
    DComponent* pEquip[10];   // by equipment slot
};
