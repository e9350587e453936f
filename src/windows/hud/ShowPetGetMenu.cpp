/*
 * Shows the pets collected in pListResult, a lone one in the single cell "gezi11" and several in
 * the ten numbered cells. The constructor looks up the window's parts, Open fills the cells from
 * the list and then clears it, and a click on "ok" empties the cells through ReFreshMenu and
 * closes the form. Open never hides cells it does not use, so ReFreshMenu has to run between two
 * showings.
 */
#include "windows/hud/ShowPetGetMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "data/SlaveBaseCfg.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/SlaveMenuCtrl.h"

namespace {

constexpr int kCells = 10;

void showPet(DComponent* icon, DComponent* name, SlaveBasic* base) {
    if (!base) {
        if (icon) icon->SetViewSpr("");
        if (name) name->SetCaption("", 0);
        return;
    }
    SlaveMenuCtrl::ShowIcon(icon, base->id, 0);
    if (icon) {
        char frame[24];
        // The frame pictures count from 1 while quality is used from 0: quality 2 loads
        // "MB_PZ3.png".
        std::snprintf(frame, sizeof frame, "MB_PZ%d.png", int(base->quality) + 1);
        icon->SetAddSprByTag(frame, -3, -3, 1, 100, 0, -1);
    }
    if (name) {
        name->SetCaption(base->name.c_str(), 1);
        SlaveMenuCtrl::SetQualityColor(name, base->quality);
    }
}

}  // namespace

ShowPetGetMenu::ShowPetGetMenu()
    : pListResult(xnList::Create()), pForm(FormLookup::Form("cwhuode")) {
    for (int i = 0; i < kCells; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "sk%d", i + 1);
        pIcon[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "s%d", i + 1);
        pName[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "gezi%d", i + 1);
        pCell[i] = FormLookup::Comp(pForm, name);
    }
    for (const char* c : {"gezi11", "sk11", "s11"}) FormLookup::Comp(pForm, c);
    if (DComponent* ok = FormLookup::Comp(pForm, "ok")) ok->SetEvent(ClickToClose, this);
}

ShowPetGetMenu::~ShowPetGetMenu() {
    pListResult->Free();
}

void ShowPetGetMenu::ReFreshMenu() {
    for (int i = 0; i < kCells; i++) {
        if (pIcon[i]) pIcon[i]->SetViewSpr("");
        if (pName[i]) pName[i]->SetCaption("", 0);
        if (pCell[i]) pCell[i]->SetVisible(false);
    }
    if (!pForm) return;
    if (DComponent* c = pForm->GetComponent("gezi11")) c->SetVisible(false);
    if (DComponent* c = pForm->GetComponent("sk11")) c->SetViewSpr("");
    if (DComponent* c = pForm->GetComponent("s11")) c->SetCaption("", 0);
}

void ShowPetGetMenu::Open() {
    if (!pForm || pListResult->nCount == 0) return;
    if (pListResult->nCount == 1) {
        if (DComponent* c = pForm->GetComponent("gezi11")) c->SetVisible(true);
        showPet(pForm->GetComponent("sk11"), pForm->GetComponent("s11"), static_cast<SlaveBasic*>(pListResult->pItems[0]));
    } else {
        // Of twelve results the first ten are shown; the other two go with the Clear below.
        for (int i = 0; i < kCells && i < pListResult->nCount; ++i) {
            if (pCell[i]) pCell[i]->SetVisible(true);
            showPet(pIcon[i], pName[i], static_cast<SlaveBasic*>(pListResult->pItems[i]));
        }
    }
    pForm->Open(1);
    // Without this the next Open would show these pets again.
    pListResult->Clear();
}

void ClickToClose(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    auto* menu = static_cast<ShowPetGetMenu*>(param);
    // Emptying comes with closing because Open only adds: three pets after ten would otherwise
    // leave seven old cells visible.
    menu->ReFreshMenu();
    if (menu->pForm) menu->pForm->Close();
}
