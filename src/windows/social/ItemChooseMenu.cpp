#include "windows/social/ItemChooseMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

// Worn slot 0 to 9 in the picker's components.
const char* const kEquipComp[ItemChooseMenu::kEquipSlots] = {"zb4", "zb2", "zb3", "zb1", "zb10",
                                                             "zb7", "zb6", "zb9", "zb8", "zb5"};
constexpr int kGridX = 445, kGridY = 145, kGridW = 485, kGridH = 340;
constexpr int kGridGap = 55, kGridStep = 510;
const char kLockSpr[] = "MB_SUO.png";

// The grid's paging callback carries no user value; there is one picker.
ItemChooseMenu* s_pPicker = nullptr;

void DrawItem(DComponent* comp, ItemObj* item) {
    if (!comp) return;
    comp->SetTag(item);
    comp->ClearEffect();
    if (!item || !item->pBase) {
        comp->SetViewSpr("");
        comp->SetCaption("", 0);
        return;
    }
    char pic[32];
    std::snprintf(pic, sizeof pic, "item/%d.png", item->pBase->icon);
    comp->SetViewSpr(pic);
    const int count = item->GetVal(3);
    if (count > 1)
        comp->SetCaptionEx("%d", 2, count);
    else
        comp->SetCaption("", 0);
}

// Equipment opens the equipment tooltip, anything else the item tooltip; with a choose
// callback the tooltip's button carries out the choice.
void OpenTip(ItemChooseMenu* picker, ItemObj* item) {
    if (!pMainMenu || !item || !item->pBase) return;
    const int mode = picker->GetTipMode();
    if (item->pBase->type == 2) {
        EquipInfoMenu* tip = pMainMenu->pEquipInfoMenu;
        if (!tip) return;
        tip->Open(item, mode);
        if (picker->pfnChoose) {
            tip->SetCallBackEvent(picker->pfnChoose);
            tip->SetButtonSpr(picker->szBtnSpr[0], picker->szBtnSpr[1]);
        }
    } else {
        ItemInfoMenu* tip = pMainMenu->pItemInfoMenu;
        if (!tip) return;
        tip->Open(item, mode);
        if (picker->pfnChoose) {
            tip->SetCallBackEvent(picker->pfnChoose);
            tip->SetButtonSpr(picker->szBtnSpr[0], picker->szBtnSpr[1]);
        }
    }
}

// The frame reports the page and the touched slot's name; its item is the slot's tag.
void ClickBagSlot(int page, char* name, void* param) {
    ItemChooseMenu* picker = static_cast<ItemChooseMenu*>(param);
    if (!picker || !name || std::strncmp(name, "bag", 3) != 0 || !picker->pForm || !picker->pForm->pFrame) return;
    DComponent* slot = picker->pForm->pFrame->GetFPComp(page, name);
    if (slot) OpenTip(picker, static_cast<ItemObj*>(slot->GetTag()));
}

// A worn item is only shown, in the chat's mode.
void ClickWornSlot(InterfaceEvent* ev, void* param) {
    ItemChooseMenu* picker = static_cast<ItemChooseMenu*>(param);
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !picker || !ev->pComponent || picker->nType != -1) return;
    ItemObj* item = static_cast<ItemObj*>(ev->pComponent->GetTag());
    if (item && pMainMenu && pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Open(item, 7);
}

void ClickCloseButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<ItemChooseMenu*>(param)->Close();
}

void OnPageStep(int page) {
    ItemChooseMenu* picker = s_pPicker;
    if (!picker || page < 0 || page >= ItemChooseMenu::kPages) return;
    if (page != picker->nPage) {
        picker->nPage = page;
        if (page > 0) picker->UpdatePage(page - 1, false);
        if (page <= ItemChooseMenu::kPages - 2) picker->UpdatePage(page + 1, false);
    }
    picker->UpdatePage(page, true);
}

}  // namespace

ItemChooseMenu::ItemChooseMenu()
    : bDirty(false),
      pForm(FormLookup::Form("xuanbag")),
      pEquip{},
      nPage(0),
      bLockEquip(false),
      pfnFilter(nullptr),
      pfnChoose(nullptr),
      pFilterContext(nullptr),
      nType(-1),
      szBtnSpr{},
      bCompact(false) {
    s_pPicker = this;
    if (!pForm) return;
    pForm->byZOrder = FORM_ZORDER_CHAT_TIP;
    for (int i = 0; i < kEquipSlots; i++)
        if ((pEquip[i] = FormLookup::Comp(pForm, kEquipComp[i]))) pEquip[i]->SetEvent(ClickWornSlot, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "close")) cp->SetEvent(ClickCloseButton, this);
    static const char* const kSlotNames[kSlots] = {"bag1",  "bag2",  "bag3",  "bag4",  "bag5",  "bag6",  "bag7",
                                                   "bag8",  "bag9",  "bag10", "bag11", "bag12", "bag13", "bag14",
                                                   "bag15", "bag16", "bag17", "bag18", "bag19", "bag20"};
    CCtrlFrame* frame = gfun_AttachList(pForm, kGridX, kGridY, kGridW, kGridH, "di3", kSlotNames, kSlots);
    if (!frame) return;
    frame->nSpace = kGridGap;
    frame->nPageSize = kGridStep;
    frame->SetFPCnt(kPages, true, false);
    frame->SetStepEvent(OnPageStep);
    frame->SetEventEx(ClickBagSlot, this);
}

ItemChooseMenu::~ItemChooseMenu() {
    if (s_pPicker == this) s_pPicker = nullptr;
}

void ItemChooseMenu::SetType(int type) { nType = type; }

void ItemChooseMenu::SetFilter(FilterFn filter, void* context) {
    pfnFilter = filter;
    pFilterContext = context;
}

void ItemChooseMenu::SetLockEquip(bool lock) { bLockEquip = lock; }

void ItemChooseMenu::SetChooseCallback(ChooseFn callback) { pfnChoose = callback; }

void ItemChooseMenu::SetButtonSpr(const char* spr1, const char* spr2) {
    szBtnSpr[0] = spr1;
    szBtnSpr[1] = spr2;
}

void ItemChooseMenu::Open() {
    if (!pForm) return;
    nPage = 0;
    if (pForm->pFrame) pForm->pFrame->nGoX = pForm->pFrame->nMoveX = 0;
    bDirty = true;
    pForm->Open(2);
}

void ItemChooseMenu::Close() {
    nType = -1;
    pfnChoose = nullptr;
    pfnFilter = nullptr;
    pFilterContext = nullptr;
    bLockEquip = false;
    bCompact = false;
    if (pForm) pForm->Close();
}

DComponent* ItemChooseMenu::GetSlot(int page, int k) {
    if (!pForm || !pForm->pFrame) return nullptr;
    char name[8];
    std::snprintf(name, sizeof name, "bag%d", k);
    return pForm->pFrame->GetFPComp(page, name);
}

void ItemChooseMenu::Update() {
    if (!pForm || !pForm->bOpened || !bDirty) return;
    bDirty = false;
    if (pChar) {
        if (DComponent* cp = FormLookup::Comp(pForm, "zuan")) cp->SetCaptionEx("%d", 1, int(pChar->rmb));
        if (DComponent* cp = FormLookup::Comp(pForm, "jinbi")) cp->SetCaptionEx("%d", 1, int(pChar->money));
        if (DComponent* cp = FormLookup::Comp(pForm, "money")) cp->SetCaptionEx("%d", 1, int(pChar->bindRmb));
        if (DComponent* cp = FormLookup::Comp(pForm, "zd")) cp->SetCaptionEx("%d", 1, pChar->GetScore());
    }
    // The next page is filled too, ready for the swipe.
    if (nPage == 0) UpdatePage(1, false);
    UpdatePage(nPage, true);
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    for (int slot = 0; slot < kEquipSlots; slot++) {
        DrawItem(pEquip[slot], items ? items->GetEquipBySlot(slot) : nullptr);
        if (pEquip[slot]) pEquip[slot]->SetEnable(!bLockEquip);
    }
}

void ItemChooseMenu::UpdatePage(int page, bool dots) {
    if (page < 0 || page >= kPages) return;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    const int bagSize = items ? items->nBagSize : 0;
    const int first = page * kSlots;
    for (int k = 1; k <= kSlots; k++) {
        DComponent* slot = GetSlot(page, k);
        DrawItem(slot, nullptr);
        if (slot && first + k - 1 >= bagSize) slot->SetViewSpr(kLockSpr);
    }
    if (items) {
        xnList* list = xnList::Create();
        if (pfnFilter)
            items->GetItemInBagByFilter(list, pfnFilter, pFilterContext);
        else
            items->GetItemInBagByPos(list);
        for (int i = 0; i < list->nCount; i++) {
            ItemObj* item = static_cast<ItemObj*>(list->pItems[i]);
            const int place = bCompact ? i : item->GetVal(5);
            if (place < first || place >= first + kSlots) continue;
            DrawItem(GetSlot(page, place % kSlots + 1), item);
        }
        list->Free();
    }
    if (!dots) return;
    for (int p = 0; p < kPages; p++) {
        char name[8];
        std::snprintf(name, sizeof name, "p%d", p + 1);
        if (DComponent* cp = FormLookup::Comp(pForm, name))
            cp->SetViewSpr(p == page ? "MB_DIAN_B.png" : "MB_DIAN_S.png");
    }
}
