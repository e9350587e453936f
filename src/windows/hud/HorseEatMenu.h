#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

struct xnList;
struct InterfaceEvent;
struct HorseCData;

// The mount devouring tab "zqtuanshi" with up to four material mounts.
class HorseEatMenu : public SlaveMenuObj {
public:
    enum { POTENTIAL_CAP = 2999 };

    HorseEatMenu();

    void Open(int nEffect) override;
    void CFmEvent() override;
    bool CheckCanOpen() override;
    void Update();
    // What the chosen materials would give the target: experience and potential.
    void Preview(HorseCData* pTarget, int* pExp, int* pPotential);
    // Devours the chosen mounts into the mount with that id, then drops the choice.
    void Devour(uint32_t dwTargetId);

    uint32_t dwMaterial[4];
    int32_t nMaterialCnt;
    uint8_t byDirty;
    int32_t nRefresh;       // refreshes of the open tab; the empty slots blink every 50th
    uint32_t dwAskTarget;   // the target the potential question was asked for
};

void Click2HChooseButton(InterfaceEvent* pEvent, void* pParam);
void ClickHorseEatOkButton(InterfaceEvent* pEvent, void* pParam);
void ChooseHorse2EatFunc(xnList* pChosenIds, void* pParam);
void cb_CheckGoOn(void* pParam, int nAnswer);
