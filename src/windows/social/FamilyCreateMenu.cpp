#include "windows/social/FamilyCreateMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

void ClickOption(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    FamilyCreateMenu* menu = static_cast<FamilyCreateMenu*>(param);
    menu->byOption = menu->byOption ? 0 : 1;
    menu->Refresh();
}

}  // namespace

FamilyCreateMenu::FamilyCreateMenu() : byOption(0), pForm(FormLookup::Form("juntuan7")) {
    FormLookup::Comp(pForm, "ok");
    if (DComponent* cp = FormLookup::Comp(pForm, "gg1")) cp->SetEvent(ClickOption, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "gg2")) cp->SetEvent(ClickOption, this);
}

void FamilyCreateMenu::Open() {
    if (!pForm) return;
    if (DComponent* cp = FormLookup::Comp(pForm, "name")) cp->SetEdit("");
    pForm->Open(1);
    Refresh();
}

void FamilyCreateMenu::Refresh() {
    if (DComponent* cp = FormLookup::Comp(pForm, "g1")) cp->SetVisible(byOption == 0);
    if (DComponent* cp = FormLookup::Comp(pForm, "g2")) cp->SetVisible(byOption == 1);
}
