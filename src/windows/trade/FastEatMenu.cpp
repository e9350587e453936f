/*
 * Turns the ticked quality boxes of the form "ksjl" into a batch of absorption requests. The
 * constructor wraps the components "g1" to "g3" in check boxes and routes "ok" to ClickOk, which
 * walks the bag pieces let through by fun_cbEatItemCheck and then closes the form.
 */
#include "windows/trade/FastEatMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlCheck.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/trade/EquipEatMenu.h"
#include "windows/trade/EquipStarMenu.h"

namespace {

void ClickFastEatOk(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<FastEatMenu*>(param)->ClickOk();
}

} // namespace

FastEatMenu::FastEatMenu()
    : pForm(FormLookup::Form("ksjl")), pCheck{} {
    char name[4];
    for (int i = 0; i < kBoxes; ++i) {
        std::snprintf(name, sizeof name, "g%d", i + 1);
        if (DComponent* c = FormLookup::Comp(pForm, name)) pCheck[i] = new CCtrlCheck(c, 0);
    }
    if (DComponent* c = FormLookup::Comp(pForm, "ok")) c->SetEvent(ClickFastEatOk, this);
}

FastEatMenu::~FastEatMenu() {
    // A box whose component was not found is still null here, which delete accepts.
    for (CCtrlCheck* box : pCheck) delete box;
}

void FastEatMenu::Open() {
    if (pForm) pForm->Open(1);
}

void FastEatMenu::Close() {
    if (pForm) pForm->Close();
}

void FastEatMenu::ClickOk() {
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    if (items) {
        xnList* fodder = xnList::Create();
        items->GetItemInBagByFilter(fodder, fun_cbEatItemCheck, nullptr);
        for (int i = 0; i < fodder->nCount; ++i) {
            auto* item = static_cast<ItemObj*>(fodder->pItems[i]);
            const int quality = item->pBase->quality;
            // Quality q belongs to pCheck[q - 1], so the range is tested before the index is used:
            // quality 3 reads pCheck[2], quality 4 is skipped.
            if (quality < 1 || quality > kBoxes || !pCheck[quality - 1] || !pCheck[quality - 1]->GetCheck()) continue;
            items->EquipEat(EquipStarMenu::sLvUpEquipObj, item);
        }
        fodder->Free();
    }
    Close();
}
