#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DComponent;
struct xnList;

// Base of the pet and mount tabs: the tab's form, the 1-based position of the pet (or
// mount) shown, and the model facing. Built with kind 0 a pet tab, else a mount tab, and
// registered with the panel controller when its form has the carousel cell "gezi".
class SlaveMenuObj : public TabMenuObj {
public:
    SlaveMenuObj(const char* szForm, unsigned char byKind);
    virtual ~SlaveMenuObj();

    // After the player picked an icon in the carousel; tabs with chosen materials drop them.
    virtual void CFmEvent();

    int32_t nSelect;   // 0 = none
    uint8_t byDir;     // 1, 3, 5 or 7
};

// The shared carousels and detail panels of the pet and mount tabs; one instance,
// `g_pSlaveMenuCtrl`, made by the main menu. It references the tabs, the main menu owns them.
class SlaveMenuCtrl {
public:
    SlaveMenuCtrl();
    ~SlaveMenuCtrl();
    SlaveMenuCtrl(const SlaveMenuCtrl&) = delete;
    SlaveMenuCtrl& operator=(const SlaveMenuCtrl&) = delete;

    void AddObjS(SlaveMenuObj* pTab);
    void AddObjH(SlaveMenuObj* pTab);
    void Update();
    // The head picture of a pet base (kind 0) or a mount base (kind 1) on a component.
    static void ShowIcon(DComponent* pComp, int nId, unsigned char byKind);

    xnList* pListSlave;   // SlaveMenuObj*, registration order
    xnList* pListHorse;   // at most four
    int32_t nSlaveSel;
    int32_t nHorseSel;
    uint8_t bySlaveDir;
    uint8_t byHorseDir;
    int32_t nHorseOffY[4];
};

extern SlaveMenuCtrl* g_pSlaveMenuCtrl;
