/*
 * Turns four check boxes into a bit mask and hands it to the item center when "ok" is clicked.
 */
#include "windows/hud/FastSellMenu.h"

#include <cstdio>

#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlCheck.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

void ClickFastSellOk(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<FastSellMenu*>(param)->ClickOk();
}

}  // namespace

FastSellMenu::FastSellMenu() : pForm(FormLookup::Form("KSCS")), byDirty(1), pCheck{} {
    char name[4];
    for (int i = 0; i < 4; i++) {
        snprintf(name, sizeof name, "g%d", i + 1);
        // The menu owns the check controls it creates here. A missing component leaves a null
        // entry, which Selector skips and the destructor can delete harmlessly.
        if (DComponent* c = FormLookup::Comp(pForm, name)) pCheck[i] = new CCtrlCheck(c, 0);
    }
    if (DComponent* ok = FormLookup::Comp(pForm, "ok")) ok->SetEvent(ClickFastSellOk, this);
}

FastSellMenu::~FastSellMenu() {
    for (CCtrlCheck* c : pCheck) delete c;
}

void FastSellMenu::Open() {
    if (pForm) pForm->Open(1);
}

void FastSellMenu::Close() {
    if (pForm) pForm->Close();
}

void FastSellMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

int FastSellMenu::Selector() const {
    int selector = 0;
    // Boxes 1 and 3 ticked give 1 | 4 = 5; no ticks give 0.
    for (int i = 0; i < 4; i++)
        if (pCheck[i] && pCheck[i]->GetCheck()) selector |= 1 << i;
    return selector;
}

void FastSellMenu::ClickOk() {
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    // The dialog closes when FastSell reports success; otherwise it stays open with its ticks for
    // another try.
    if (items && items->FastSell(Selector())) Close();
}
