#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"
#include "windows/hud/BagMenu.h"

class DForm;
class DComponent;

// The character sheet "information", first tab of the character tab group.
class UserParamMenu : public TabMenuObj {
public:
    UserParamMenu();

    void Open(int nEffect) override;
    void Close() override;
    void Update();

    uint8_t byDirty;   // 1 = redraw the sheet
    DComponent* pEquip[10];   // by equipment slot
};
