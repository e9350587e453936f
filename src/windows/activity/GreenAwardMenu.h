#pragma once

#include "windows/activity/DragShowMenu.h"

// The dream realm's reward picture "meng5".
class GreenAwardMenu : public DragShowMenu {
public:
    GreenAwardMenu();
};
