#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DComponent;
struct InterfaceEvent;

// The mount feeding tab "zqweiyang": two foods, 20002 and 20003.
class HorseFeedMenu : public SlaveMenuObj {
public:
    HorseFeedMenu();
    ~HorseFeedMenu() override;

    void Update();

    uint8_t byFood;         // 0 = item 20002, 1 = item 20003; kept across openings
    DComponent* pExp;       // "dj"
    DComponent* pChoose1;
    DComponent* pChoose2;
    uint8_t byDirty;
};

void ClickFIconButton(InterfaceEvent* pEvent, void* pParam);   // user value: null 20002, else 20003
void ClickFeed1Button(InterfaceEvent* pEvent, void* pParam);
void ClickFeed2Button(InterfaceEvent* pEvent, void* pParam);
