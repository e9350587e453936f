/*
 * Lists the bag's potions of one kind and hands the chosen one to a callback. OpenDForm collects
 * the item indexes and ReFresh draws a row for each of them; a row click passes through ChooseRow
 * to AddRlt, and "ok" ends in Confirm. Indexes are turned into items again at each use, so an item
 * that has gone comes back as null and must be tested for.
 */
#include "windows/hud/ChooseAutoDrug.h"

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
#include "windows/hud/MainMenu.h"

namespace {

// Indexed by the mode given to OpenDForm: mode 2 lists items of use kind 5.
const int kDrugUse[3] = {1, 2, 5};
const char kLowLevel[] = "\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xca\xb9\xd3\xc3\xa3\xa1";  // 等级不足，无法使用！

ItemObj* ItemOf(intptr_t index) {
    return pChar && pChar->itemCenter ? pChar->itemCenter->GetItemByIndex(int(index)) : nullptr;
}
ItemExBase* BaseOf(ItemObj* item) {
    ItemConfig* items = ItemConfig::GetInstance();
    return item && items ? items->GetItemBase(uint16_t(item->GetVal(2))) : nullptr;
}
void CFmDrugChooseEvent(int row, char*, void* picker) { static_cast<ChooseAutoDrug*>(picker)->ChooseRow(row); }
void ClickChooseItem(InterfaceEvent* e, void* picker) {
    if (e && e->byEvent == INTERFACE_EVENT_CLICK) static_cast<ChooseAutoDrug*>(picker)->Confirm();
}

}  // namespace

ChooseAutoDrug::ChooseAutoDrug()
    : pForm(FormLookup::Form("xuanyw")), pParam(nullptr), pListChoose(xnList::Create()), pListItems(xnList::Create()),
      pfnResult(nullptr), nMode(0) {
    if (pForm) pForm->byZOrder = 22;
    if (DComponent* mb = FormLookup::Comp(pForm, "mb")) {
        static const char* const kRow[] = {"icon", "name", "lv", "pz", "g"};
        // The list is three rows high: with a template height of 60 that is 3 * 60 + 15 = 195, or
        // three steps of 65. The spacing and page size below must follow the same 5 pixel gap.
        if (CCtrlFrame* list = gfun_AttachList(pForm, mb->nX - 10, mb->nY, mb->nW + 20, 3 * mb->nH + 15, "mb", kRow, 5)) {
            list->nSpace = 5;
            list->nPageSize = mb->nH + 5;
            list->SetEventEx(&CFmDrugChooseEvent, this);
        }
    }
    if (DComponent* ok = FormLookup::Comp(pForm, "ok")) ok->SetEvent(&ClickChooseItem, this);
}

ChooseAutoDrug::~ChooseAutoDrug() {
    pListChoose->Free();
    pListItems->Free();
}

void ChooseAutoDrug::OpenDForm(int kind, void (*pfn)(xnList*, void*), void* user, int count) {
    // The kind indexes kDrugUse, so it is checked before the earlier choice and callback are
    // touched.
    if (!pForm || kind < 0 || kind > 2) return;
    pListChoose->Clear();
    pListItems->Clear();
    nMode = kind;
    pfnResult = pfn;
    pParam = user;
    if (pForm->pFrame) pForm->pFrame->SetFPCnt(count, false, false);
    if (pChar && pChar->itemCenter) {
        xnList* bag = xnList::Create();
        pChar->itemCenter->GetItemInBagByPos(bag);
        for (int i = 0; i < bag->nCount; ++i) {
            auto* item = static_cast<ItemObj*>(bag->pItems[i]);
            ItemExBase* b = BaseOf(item);
            // The index is stored in the pointer slot itself; these list entries must not be
            // dereferenced.
            if (b && b->type == 6 && b->useKind == kDrugUse[kind])
                pListItems->Add(reinterpret_cast<void*>(intptr_t(item->GetVal(1))));
        }
        bag->Free();
    }
    pForm->Open(2);
    ReFresh();
}

void ChooseAutoDrug::ReFresh() {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    list->SetFPCnt(pListItems->nCount, false, false);
    const intptr_t chosen = pListChoose->nCount ? intptr_t(pListChoose->pItems[0]) : 0;
    for (int row = 0; row < pListItems->nCount; ++row) {
        const intptr_t index = intptr_t(pListItems->pItems[row]);
        ItemObj* item = ItemOf(index);
        ItemExBase* b = BaseOf(item);
        list->SetFPTag(row, reinterpret_cast<void*>(index));  // the key: the item may leave the bag
        if (DComponent* c = list->GetFPComp(row, "g")) c->SetVisible(index == chosen && item);
        // A row whose item is gone stays in the list with its mark hidden, but has no record to
        // fill the other fields from.
        if (!b) continue;
        char text[32];
        std::snprintf(text, sizeof text, "item/%d.png", b->icon);
        list->SetFPCompSpr(row, "icon", text);
        list->SetFPCompCaption(row, "name", b->name.c_str(), 1);
        std::snprintf(text, sizeof text, "%d", b->level);
        list->SetFPCompCaption(row, "lv", text, 1);
        std::snprintf(text, sizeof text, "%d", b->useValue);
        list->SetFPCompCaption(row, "pz", text, 1);
    }
}

void ChooseAutoDrug::AddRlt(void* item) {
    if (!item) return;
    const intptr_t index = static_cast<ItemObj*>(item)->GetVal(1);
    // Compared before Clear, which empties the list this reads.
    const bool again = pListChoose->nCount && intptr_t(pListChoose->pItems[0]) == index;
    pListChoose->Clear();
    if (!again) pListChoose->Add(reinterpret_cast<void*>(index));
}

void ChooseAutoDrug::ChooseRow(int row) {
    if (row < 0 || row >= pListItems->nCount) return;
    ItemObj* item = ItemOf(intptr_t(pListItems->pItems[row]));
    ItemExBase* b = BaseOf(item);
    if (!b) return;
    // A potion of exactly the character's level can be chosen.
    if (pChar && b->level <= pChar->level) {
        AddRlt(item);
        ReFresh();
    } else if (pMainMenu) {
        pMainMenu->PopTipMsg("%s", kLowLevel);
    }
}

void ChooseAutoDrug::Confirm() {
    // OpenDForm needs both a callback and a non-null user pointer; without them "ok" does nothing
    // and the window stays open.
    if (!pfnResult || !pParam) return;
    // The callback gets the chosen item as it is now; one that has left the bag is no choice.
    xnList* chosen = xnList::Create();
    if (pListChoose->nCount)
        if (ItemObj* item = ItemOf(intptr_t(pListChoose->pItems[0]))) chosen->Add(item);
    // An empty list means no choice. The list is freed right after the call, so the callback must
    // not keep a pointer to it.
    pfnResult(chosen, pParam);
    chosen->Free();
    Close();
}

void ChooseAutoDrug::Close() {
    if (pForm) pForm->Close();
}
