#include "windows/activity/RechargeAwardMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

void ClickCloseGWMenu(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<RechargeAwardMenu*>(param)->Close();
}

void ClickChgAwardEvent(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !ev->pComponent || !param) return;
    const char* name = ev->pComponent->GetName();
    // "page6".."page8" show pages 0 to 2.
    const int page = name && name[0] ? name[std::char_traits<char>::length(name) - 1] - '6' : -1;
    static_cast<RechargeAwardMenu*>(param)->RefreshAward(page);
}

}  // namespace

RechargeAwardMenu::RechargeAwardMenu() : nPage(0) {
    pForm = FormLookup::Form("jiangli5");
    FormLookup::Comp(pForm, "cz");
    FormLookup::Comp(pForm, "get");
    if (DComponent* cp = FormLookup::Comp(pForm, "close")) cp->SetEvent(ClickCloseGWMenu, this);
    for (const char* c : {"page6", "page7", "page8"})
        if (DComponent* cp = FormLookup::Comp(pForm, c)) cp->SetEvent(ClickChgAwardEvent, this);
}

void RechargeAwardMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    RefreshAward(0);
}

void RechargeAwardMenu::RefreshAward(int page) {
    if (page < 0 || page >= kPages) return;
    nPage = page;
}

void RechargeAwardMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
