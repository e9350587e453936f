#include "windows/hud/SelObjInfoMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/BagMenu.h"

SelObjInfoMenu::SelObjInfoMenu()
    : pForm(FormLookup::Form("chakan")), pEquip{}, pInfo(nullptr) {
    for (int i = 0; i < 10; i++) pEquip[i] = FormLookup::Comp(pForm, szEquipComp[i]);
}

void SelObjInfoMenu::Open(ClientUserInfo* info) {
    if (!pForm || !info) return;
    pInfo = info;
    pForm->Open(2);
}

void SelObjInfoMenu::Close() {
    if (pForm) pForm->Close();
    pInfo = nullptr;
}
