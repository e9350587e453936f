#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
class ItemObj;

// Socket boring "dakong", second tab of the equipment tab group (from level 25).
class EquipBoreMenu : public TabMenuObj {
public:
    EquipBoreMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void SetEquipItem(ItemObj* pPiece);
    void Update();

    uint8_t byDirty;
    DComponent* pIcon[4];   // "icon1" to "icon4"
    DComponent* pName[4];   // "bs1" to "bs4"
    DComponent* pValue[4];  // "sz1" to "sz4"
};

// The lowest socket of a piece that is not bored yet (4 and above: all are).
int gfun_NextBoreSocket(ItemObj* pPiece);
// A socket of the selected piece was touched: its gem's tooltip in the given mode, or the
// tip of an empty socket.
void gfun_ClickSocket(int nSocket, int nMode);
// The four socket components "icon%d", "bs%d" and "sz%d" of a tab form.
void gfun_FindSockets(DForm* pForm, DComponent** ppIcons, DComponent** ppNames, DComponent** ppValues);
