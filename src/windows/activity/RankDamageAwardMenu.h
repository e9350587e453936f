#pragma once

#include "windows/activity/DragShowMenu.h"

// The damage board's reward picture "tumo".
class RankDamageAwardMenu : public DragShowMenu {
public:
    RankDamageAwardMenu();
};
