/*
 * Builds a menu from text runs inside a tip. Each run carries a PopMenuItem as its user value,
 * which a tap brings to fnCBPopMenuClick; that passes the index to pfnSelect and closes the tip.
 * The tip's bClosed flag is the shown state that PopMenu tests.
 */
#include "ui/CPopMenuCtrl.h"

#include "core/DisplayGlobals.h"
#include "ui/DToopTipCenter.h"
#include "ui/InterfaceLayer.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ToopTip9Spr.h"

CPopMenuCtrl::CPopMenuCtrl(int x, int y, int w, int h, void (*select)(void*, int), void* param)
    : pTip(new ToopTip9Spr(x, y, w, h, 0, "9spr2")), pParam(param), pfnSelect(select),
      pListItem(xnList::Create()), nNextID(0) {
    pTip->bClosed = true;
}

CPopMenuCtrl::~CPopMenuCtrl() {
    _FreeItems();
    pListItem->Free();
    // The main tip holder must forget the tip before it is deleted, both as current menu and in
    // its list of new tips.
    if (pMainToopTip) {
        if (pMainToopTip->pPopMenu == pTip) pMainToopTip->pPopMenu = nullptr;
        pMainToopTip->pListNew->Remove(pTip);
    }
    // A node still showing the tip would outlive it.
    if (g_pLayerIF) g_pLayerIF->RemoveTipLayer(pTip);
    delete pTip;
}

void CPopMenuCtrl::_FreeItems() {
    for (int i = 0; i < pListItem->nCount; i++) delete static_cast<PopMenuItem*>(pListItem->pItems[i]);
    pListItem->Clear();
}

STextObj* CPopMenuCtrl::AddMenuItem(const char* text) {
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    PopMenuItem* item = new PopMenuItem{this, nNextID};
    pListItem->Add(item);
    STextObj* run = pTip->pSText->AddSText(nNextID, 0, true, text ? text : "", 55, 233, 33, item, fnCBPopMenuClick,
                                           nNextID == 0 ? 0 : 20 / pix);
    nNextID++;
    return run;
}

void CPopMenuCtrl::PopMenu(bool) {
    if (pTip->bClosed && pMainToopTip) pMainToopTip->ShowPopMenus(pTip);
}

void CPopMenuCtrl::ClearMItem() {
    _FreeItems();
    pTip->pSText->ClearSText();
    // Indexes restart at 0, so an item's index is its position since the last clear.
    nNextID = 0;
}

void fnCBPopMenuClick(void* param) {
    PopMenuItem* item = static_cast<PopMenuItem*>(param);
    if (!item) return;
    CPopMenuCtrl* menu = item->pMenu;
    const int index = item->nIndex;
    // The callback may rebuild the menu's items; the record is not read after it.
    if (menu->pfnSelect) menu->pfnSelect(menu->pParam, index);
    // Runs after the callback, so pfnSelect must not delete the menu itself.
    menu->pTip->bClosed = true;
}
