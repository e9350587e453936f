#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class CCtrlFrame;
class DForm;
class DComponent;
class ItemObj;

// Gem inlay "xiangqian", third tab of the equipment tab group (from level 25): the four
// sockets of the selected piece and the bag's gems on five pages.
class EquipInlayMenu : public TabMenuObj {
public:
    EquipInlayMenu();
    ~EquipInlayMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void SetEquipItem(ItemObj* pPiece);
    void Update();
    void UpdatePage(int nPage);
    // A gem page settled (the grid's paging).
    void PageStep(int nPage);

    uint8_t byDirty;
    int32_t nPage;
    DForm* pFormHelp;   // "baoshi2"
    CCtrlFrame* pFrame; // the gem grid, owned by the form
    DComponent* pIcon[4];
    DComponent* pName[4];
    DComponent* pValue[4];
};
