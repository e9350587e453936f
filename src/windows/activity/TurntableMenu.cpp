#include "windows/activity/TurntableMenu.h"

#include <cstdio>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

void ClickCloseTurntableGet(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<TurntableMenu*>(param)->CloseGet();
}

void ClickOKToCloseMenu(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<TurntableMenu*>(param)->CloseGetTen();
}

}  // namespace

TurntableMenu::TurntableMenu()
    : pForm(FormLookup::Form("zhuanzhuanle")),
      pFormTotal(FormLookup::Form("leijicishu")),
      pFormGet(FormLookup::Form("zzlhuode")),
      pPointer(FormLookup::Comp(pForm, "zhizhen")),
      pFormGetTen(FormLookup::Form("zzlhuode2")),
      pTenIcon{},
      pTenText{},
      byTen(0),
      byDirty(1) {
    for (int i = 0; i < kTen; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "sk%d", i + 1);
        pTenIcon[i] = FormLookup::Comp(pFormGetTen, name);
        std::snprintf(name, sizeof name, "s%d", i + 1);
        pTenText[i] = FormLookup::Comp(pFormGetTen, name);
    }
    for (int i = 1; i <= kCells; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "ico%d", i);
        FormLookup::Comp(pForm, name);
    }
    for (const char* c : {"kaishi", "kaishi10", "leiji", "cishu", "price", "zuan", "money", "leijicishu"})
        FormLookup::Comp(pForm, c);
    for (int i = 1; i <= 5; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "get%d", i);
        FormLookup::Comp(pFormTotal, name);
        std::snprintf(name, sizeof name, "yi%d", i);
        FormLookup::Comp(pFormTotal, name);
    }
    FormLookup::Comp(pFormTotal, "num");
    FormLookup::Comp(pFormGet, "icon");
    FormLookup::Comp(pFormGet, "txtC5");
    if (DComponent* cp = FormLookup::Comp(pFormGet, "ok")) cp->SetEvent(ClickCloseTurntableGet, this);
    if (DComponent* cp = FormLookup::Comp(pFormGetTen, "ok")) cp->SetEvent(ClickOKToCloseMenu, this);
}

void TurntableMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void TurntableMenu::ActionStart(unsigned char cell) {
    if (cell < 1 || cell > kCells || !pPointer) return;
    pPointer->pActionParam = reinterpret_cast<void*>(intptr_t(cell - 1));
    pPointer->byAction = kSpinAction;
}

void TurntableMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

void TurntableMenu::OpenGet() {
    if (pFormGet) pFormGet->Open(2);
}

void TurntableMenu::CloseGet() {
    if (pFormGet) pFormGet->Close();
}

void TurntableMenu::CloseGetTen() {
    for (int i = 0; i < kTen; i++) {
        if (pTenIcon[i]) pTenIcon[i]->SetViewSpr("");
        if (pTenText[i]) pTenText[i]->SetCaption("", 0);
    }
    if (pFormGetTen) pFormGetTen->Close();
}
