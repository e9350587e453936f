#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

struct xnList;
struct InterfaceEvent;
struct SlaveVariat;

// The pet variation tab "cwbianyi" with up to four material pets.
class PetVariatMenu : public SlaveMenuObj {
public:
    PetVariatMenu();

    void Open(int nEffect) override;
    // A new pet picked in the carousel drops the chosen materials.
    void CFmEvent() override;
    bool CheckCanOpen() override;
    void Update();
    // The success a material of a quality adds at a variation record; a quality the record
    // has no support for adds nothing.
    static int Support(const SlaveVariat* pRecord, int nQuality);

    uint32_t dwMaterial[4];   // material pet ids, 0 = none
    int32_t nMaterialCnt;
    uint8_t byDirty;
    int32_t nRefresh;         // refreshes of the open tab; the empty slots blink every 50th
};

void ClickPetVariatOkButton(InterfaceEvent* pEvent, void* pParam);
void Click2ChooseButton(InterfaceEvent* pEvent, void* pParam);
void ChoosePet2VariatFunc(xnList* pChosenIds, void* pParam);
