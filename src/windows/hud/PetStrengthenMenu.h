#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DComponent;
class CCtrlRadio;
struct InterfaceEvent;

// The pet strengthening tab "cwqianghua": one of six attributes, its next step's costs.
class PetStrengthenMenu : public SlaveMenuObj {
public:
    PetStrengthenMenu();
    ~PetStrengthenMenu() override;

    bool CheckCanOpen() override;
    void Update();

    CCtrlRadio* pRadio;        // entry i = attribute i
    DComponent* pBonus[6];     // "hp2" .. "mf2"
    uint8_t byDirty;
};

void ClickPetStreButton(InterfaceEvent* pEvent, void* pParam);
