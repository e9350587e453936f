#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DComponent;
class CCtrlRadio;
struct InterfaceEvent;

// The mount cultivation tab "zqpeiyang": four modes, then keep or drop the result.
class HorseCultivateMenu : public SlaveMenuObj {
public:
    HorseCultivateMenu();
    ~HorseCultivateMenu() override;

    bool CheckCanOpen() override;
    void Update();

    CCtrlRadio* pRadio;   // "g1" .. "g4", modes 0 to 3
    DComponent* pBtnPy;   // cultivate
    DComponent* pBtnWy1;  // keep
    DComponent* pBtnWy2;  // drop
    uint8_t byDirty;
};

void ClickCultivateButton(InterfaceEvent* pEvent, void* pParam);
void ClickAcceptButton(InterfaceEvent* pEvent, void* pParam);
void ClickCancelButton(InterfaceEvent* pEvent, void* pParam);
