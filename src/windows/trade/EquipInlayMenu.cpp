/*
 * Shows the sockets of the selected piece next to a paged grid of the gems in the bag, and opens
 * tooltips for whatever is tapped. SetEquipItem or Open marks the tab dirty, and the next Update
 * with the form open redraws sockets, name and grid together. The selection is the static one of
 * EquipStarMenu, not a copy. Page changes bypass the dirty flag and redraw the pages around the
 * new one directly.
 */
#include "windows/trade/EquipInlayMenu.h"

#include "core/xnList.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipBoreMenu.h"
#include "windows/trade/EquipStarMenu.h"

namespace {

EquipInlayMenu* s_inlay = nullptr;  // the grid's paging callback has no user value

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// The user value is the socket number itself packed into a pointer, so it must never be
// dereferenced; socket 0 arrives as a null pointer and is valid.
void ClickInlayHole(InterfaceEvent* ev, void* param) {
    if (isClick(ev)) gfun_ClickSocket(int(reinterpret_cast<intptr_t>(param)), 2);
}

void ClickInlayBagItem(int page, char* slot, void* param) {
    auto* menu = static_cast<EquipInlayMenu*>(param);
    if (!menu || !pMainMenu || !pMainMenu->pItemInfoMenu) return;
    if (ItemObj* gem = gfun_EnhanceSlotItem(menu->pFrame, page, slot)) pMainMenu->pItemInfoMenu->Open(gem, 2);
}

void InlayBagPageStep(int page) {
    if (s_inlay) s_inlay->PageStep(page);
}

void OpenInlayHelpEvent(InterfaceEvent* ev, void* param) {
    auto* menu = static_cast<EquipInlayMenu*>(param);
    if (isClick(ev) && menu && menu->pFormHelp) menu->pFormHelp->Open(1);
}

} // namespace

EquipInlayMenu::EquipInlayMenu()
    : byDirty(1), nPage(0), pFormHelp(FormLookup::Form("baoshi2")), pFrame(nullptr), pIcon{}, pName{}, pValue{} {
    s_inlay = this;
    pForm = FormLookup::Form("xiangqian");
    if (!pForm) return;
    gfun_FindSockets(pForm, pIcon, pName, pValue);
    // The sockets must have been found first, and one the form lacks is skipped. The index is what
    // ClickInlayHole unpacks again.
    for (int i = 0; i < ItemObj::SOCKETS; ++i)
        if (pIcon[i]) pIcon[i]->SetEvent(ClickInlayHole, reinterpret_cast<void*>(intptr_t(i)));
    if (DComponent* c = FormLookup::Comp(pForm, "icon")) c->SetEvent(ClickEnhanceEquipIcon, this);
    if (DComponent* c = FormLookup::Comp(pForm, "huan")) c->SetEvent(ClickChangeEquip, this);
    if (DComponent* c = FormLookup::Comp(pForm, "sm")) c->SetEvent(OpenInlayHelpEvent, this);
    pFrame = gfun_AttachEnhanceGrid(pForm, ClickInlayBagItem, this, InlayBagPageStep);
}

EquipInlayMenu::~EquipInlayMenu() {
    // Another menu constructed meanwhile may own the pointer, and it is then left alone.
    if (s_inlay == this) s_inlay = nullptr;
}

void EquipInlayMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

bool EquipInlayMenu::CheckCanOpen() {
    // "等级达到25级开启镶嵌功能"
    return gfun_LevelGate(25, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "25\xbc\xb6\xbf\xaa\xc6\xf4\xcf\xe2\xc7\xb6\xb9\xa6\xc4\xdc");  // 等级达到25级开启镶嵌功能
}

// This replaces the selection for the other enhancement tabs as well but marks only this one
// dirty; the refining and transfer tabs, for instance, set their own flag in Open.
void EquipInlayMenu::SetEquipItem(ItemObj* piece) {
    EquipStarMenu::sLvUpEquipObj = piece;
    byDirty = 1;
}

void EquipInlayMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    ItemObj* piece = EquipStarMenu::sLvUpEquipObj;
    SetItemToDCom(FormLookup::Comp(pForm, "icon"), piece);
    SetEquipStoneToDCom(pIcon, pName, pValue, piece, nullptr, 1.0f);
    SetItemNameToDCom(FormLookup::Comp(pForm, "name"), piece);
    // Page 1 is prepared along with page 0, as no PageStep has run yet to draw the neighbour.
    if (nPage == 0) UpdatePage(1);
    UpdatePage(nPage);
}

// The gems are collected afresh for each page drawn, so positions in the grid follow the bag's
// present content: a gem that has gone moves the later ones forward.
void EquipInlayMenu::UpdatePage(int page) {
    xnList* gems = xnList::Create();
    if (pChar && pChar->itemCenter) pChar->itemCenter->GetItemInBagByType(gems, 5);
    gfun_DrawEnhancePage(pFrame, page, gems);
    gems->Free();
}

void EquipInlayMenu::PageStep(int page) {
    int first = 0, last = 0;
    if (!gfun_EnhancePageStep(nPage, page, &first, &last)) return;
    for (int p = first; p <= last; ++p) UpdatePage(p);
}
