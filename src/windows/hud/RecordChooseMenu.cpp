#include "windows/hud/RecordChooseMenu.h"

#include "core/xnList.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

RecordChooseMenu::RecordChooseMenu(const char* form)
    : pForm(FormLookup::Form(form)), dwExclude(0), pListChoose(xnList::Create()), pListAll(xnList::Create()), pParam(nullptr), nMax(0), pfnResult(nullptr) {
}

RecordChooseMenu::~RecordChooseMenu() {
    pListChoose->Free();
    pListAll->Free();
}

void RecordChooseMenu::Open(uint32_t exclude, int most, void (*pfn)(xnList*, void*), void* user) {
    if (!pForm) return;
    dwExclude = exclude;
    nMax = most;
    pfnResult = pfn;
    pParam = user;
    while (pListChoose->nCount > 0) pListChoose->Delete(0);
    pForm->Open(2);
}

void RecordChooseMenu::AddRlt(void* record) {
    if (!record) return;
    if (pListChoose->Remove(record) >= 0) return;
    if (pListChoose->nCount < nMax) pListChoose->Add(record);
}

void RecordChooseMenu::Close() {
    if (pForm) pForm->Close();
}
