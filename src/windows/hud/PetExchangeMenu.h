#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

struct InterfaceEvent;
struct SlaveCData;

// The pet evolution tab "cwjinhua": the evolved model, the gold and the material pets.
class PetExchangeMenu : public SlaveMenuObj {
public:
    PetExchangeMenu();

    bool CheckCanOpen() override;
    void Update();
    // The gold of the next evolution from an evolution level: 0 at the last one.
    static int ExchangeGold(int nExchangeLv);

    uint8_t byDirty;
};

void ClickPExchangeButton(InterfaceEvent* pEvent, void* pParam);
