#pragma once

#include "windows/activity/DragShowMenu.h"

// The manor's reward picture "zhuangyuan2".
class ManorAwardMenu : public DragShowMenu {
public:
    ManorAwardMenu();
};
