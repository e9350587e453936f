#include "windows/trade/BankMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

BankMenuEx::BankMenuEx() : byDirty(1), pForm(FormLookup::Form("cangku2")), nPage(0) {}

void BankMenuEx::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

BankMenu::BankMenu()
    : byDirty(1), pForm(FormLookup::Form("cangku")), nPage(0), pBankEx(new BankMenuEx()) {
}

BankMenu::~BankMenu() {
    delete pBankEx;
}

void BankMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pBankEx->byDirty = 1;
    pForm->Open(2);
    if (pBankEx->pForm) pBankEx->pForm->Open(2);
}

void BankMenu::Close() {
    if (pForm) pForm->Close();
    if (pBankEx->pForm) pBankEx->pForm->Close();
}

void BankMenu::Update() {
    pBankEx->Update();
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
