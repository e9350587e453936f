#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class CCtrlFrame;
class DForm;
class DComponent;
class ItemObj;

// Enhancement transfer "zhuanyi", fifth tab of the equipment tab group (from level 30):
// bag pieces of the selected piece's slot, transfer stones and the fixed gold.
class EquipTransferMenu : public TabMenuObj {
public:
    static constexpr int kGold = 100000;

    EquipTransferMenu();
    ~EquipTransferMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void Update();
    void UpdatePage(int nPage);
    void PageStep(int nPage);
    // The candidate whose tooltip was opened last, or null once it has gone.
    ItemObj* GetChosen() const;

    uint8_t byDirty;
    int32_t nPage;
    int32_t nChosenIndex;  // item index of the chosen candidate, 0 = none
    CCtrlFrame* pFrame;    // the candidate grid, owned by the form
};

// Candidates: bag equipment of the selected piece's slot, not the piece itself.
bool fun_cbTransferItemCheck(ItemObj* pItem, void* pParam);

