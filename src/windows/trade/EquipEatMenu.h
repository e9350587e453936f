#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"
#include "windows/trade/FastEatMenu.h"

class CCtrlFrame;
class CCtrlProgress;
class DForm;
class DComponent;
class ItemObj;

// Refining "jinglian", fourth tab of the equipment tab group (from level 29): the selected
// piece absorbs other bag pieces; with the quick refine dialog.
class EquipEatMenu : public TabMenuObj {
public:
    EquipEatMenu();
    ~EquipEatMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void Update();
    void UpdatePage(int nPage);
    void PageStep(int nPage);

    uint8_t byDirty;
    int32_t nPage;
    CCtrlProgress* pProgress;  // over "jl"; owned
    FastEatMenu* pFastEat;
    CCtrlFrame* pFrame;        // the fodder grid, owned by the form
};

// Fodder: bag equipment of quality 1 or more, not fashion, not the selected piece.
bool fun_cbEatItemCheck(ItemObj* pItem, void* pParam);

