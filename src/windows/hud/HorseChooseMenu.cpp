#include "windows/hud/HorseChooseMenu.h"

#include "core/xnList.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

HorseChooseMenu::HorseChooseMenu()
    : pForm(FormLookup::Form("xuanzq")), dwExclude(0), pListChoose(xnList::Create()), pListAll(xnList::Create()), pParam(nullptr), nMax(0), pfnResult(nullptr) {
}

HorseChooseMenu::~HorseChooseMenu() {
    pListChoose->Free();
    pListAll->Free();
}

void HorseChooseMenu::Open(uint32_t exclude, int most, void (*pfn)(xnList*, void*), void* user) {
    if (!pForm) return;
    dwExclude = exclude;
    nMax = most;
    pfnResult = pfn;
    pParam = user;
    while (pListChoose->nCount > 0) pListChoose->Delete(0);
    pForm->Open(2);
}

void HorseChooseMenu::AddRlt(void* record) {
    if (!record) return;
    if (pListChoose->Remove(record) >= 0) return;
    if (pListChoose->nCount < nMax) pListChoose->Add(record);
}

void HorseChooseMenu::Close() {
    if (pForm) pForm->Close();
}
