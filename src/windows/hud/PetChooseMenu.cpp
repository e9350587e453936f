#include "windows/hud/PetChooseMenu.h"

#include "core/xnList.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

PetChooseMenu::PetChooseMenu()
    : pForm(FormLookup::Form("xuancw")), dwExclude(0), pListChoose(xnList::Create()), pListAll(xnList::Create()), pParam(nullptr), nMax(0), pfnResult(nullptr) {
}

PetChooseMenu::~PetChooseMenu() {
    pListChoose->Free();
    pListAll->Free();
}

void PetChooseMenu::Open(uint32_t exclude, int most, void (*pfn)(xnList*, void*), void* user) {
    if (!pForm) return;
    dwExclude = exclude;
    nMax = most;
    pfnResult = pfn;
    pParam = user;
    while (pListChoose->nCount > 0) pListChoose->Delete(0);
    pForm->Open(2);
}

void PetChooseMenu::AddRlt(void* record) {
    if (!record) return;
    if (pListChoose->Remove(record) >= 0) return;
    if (pListChoose->nCount < nMax) pListChoose->Add(record);
}

void PetChooseMenu::Close() {
    if (pForm) pForm->Close();
}
