#pragma once

#include "ui/TabMenuCtrl.h"
#include "windows/hud/BagMenu.h"

class DForm;
class DComponent;

// The title sheet "chenghao", second tab of the character tab group: the honour title held,
// the next one and the honour gathered towards it, redrawn every frame while open.
class UserTitleMenu : public TabMenuObj {
public:
    UserTitleMenu();

    void Update();

    DComponent* pEquip[10];   // by equipment slot
};
