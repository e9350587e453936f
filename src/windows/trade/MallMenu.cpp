#include "windows/trade/MallMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

MallMenuEx::MallMenuEx() : byDirty(1), pForm(FormLookup::Form("mall2")) {}

void MallMenuEx::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

MallMenu::MallMenu()
    : byDirty(1), pForm(FormLookup::Form("mall")), nType(1), nWeapon(0), nBody(0), nHorse(0), nDir(5), pMallEx(new MallMenuEx()) {
}

MallMenu::~MallMenu() {
    delete pMallEx;
}

void MallMenu::Open() {
    if (!pForm) return;
    nType = 2;
    byDirty = 1;
    pMallEx->byDirty = 1;
    pForm->Open(2);
    if (pMallEx->pForm) pMallEx->pForm->Open(2);
}

void MallMenu::Close() {
    if (pForm) pForm->Close();
    if (pMallEx->pForm) pMallEx->pForm->Close();
}

void MallMenu::Update() {
    pMallEx->Update();
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
