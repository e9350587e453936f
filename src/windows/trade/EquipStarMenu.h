#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class CCtrlFrame;
class DForm;
class DComponent;
class ItemObj;
struct InterfaceEvent;
struct xnList;

// Star refining "lianxing", first tab of the equipment tab group; its selection is shared by all five tabs.
class EquipStarMenu : public TabMenuObj {
public:
    EquipStarMenu();

    void Open(int nEffect) override;
    // The piece all five enhancement tabs show and act on; null = none.
    static ItemObj* sLvUpEquipObj;
    void SetEquipItem(ItemObj* pPiece);
    void Update();

    uint8_t byDirty;
    DForm* pFormHelp;   // "lianxing2"
};

// Handlers the enhancement tabs share: the piece's icon opens its view-only tooltip, "huan"
// opens the bag to pick another piece.
void ClickEnhanceEquipIcon(InterfaceEvent* pEvent, void* pParam);
void ClickChangeEquip(InterfaceEvent* pEvent, void* pParam);

// The five-page grid of twenty slots ("di2" with "bag1" to "bag20") of the inlay, refining
// and transfer tabs. Slot taps go to pfnClick with the user value; settled pages to pfnStep.
constexpr int kEnhancePages = 5;
constexpr int kEnhanceSlots = 20;
CCtrlFrame* gfun_AttachEnhanceGrid(DForm* pForm, void (*pfnClick)(int, char*, void*), void* pUser,
                                   void (*pfnStep)(int));
// Page p of the grid: its slots cleared, then item k of the list (packed, in list order) on
// page k / 20 in slot k % 20 + 1.
void gfun_DrawEnhancePage(CCtrlFrame* pFrame, int nPage, xnList* pItems);
// A settled page: false for a negative page or the page already shown; else the page
// changes and the pages to draw around it are given (first to last).
bool gfun_EnhancePageStep(int32_t& nPage, int nNew, int* pFirst, int* pLast);
// The item in a tapped slot of the grid, or null.
ItemObj* gfun_EnhanceSlotItem(CCtrlFrame* pFrame, int nPage, const char* szSlot);
