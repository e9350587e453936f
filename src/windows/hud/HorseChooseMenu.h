#pragma once

#include "windows/hud/RecordChooseMenu.h"

struct InterfaceEvent;

// The mount picker "xuanzq" of the devouring tab: mounts not worn.
class HorseChooseMenu : public RecordChooseMenu {
public:
    HorseChooseMenu();
};

void CFmHorseChooseEvent(int nRow, char* szName, void* pParam);
void ClickHorseChooseOKButton(InterfaceEvent* pEvent, void* pParam);
