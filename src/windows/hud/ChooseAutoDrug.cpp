#include "windows/hud/ChooseAutoDrug.h"

#include "core/xnList.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

ChooseAutoDrug::ChooseAutoDrug()
    : pForm(FormLookup::Form("xuanyw")), pParam(nullptr), pListChoose(xnList::Create()), pListItems(xnList::Create()), pfnResult(nullptr), nMode(0) {
    if (pForm) pForm->byZOrder = 22;
}

ChooseAutoDrug::~ChooseAutoDrug() {
    pListChoose->Free();
    pListItems->Free();
}

void ChooseAutoDrug::OpenDForm(int kind, void (*pfn)(xnList*, void*), void* user, int) {
    if (!pForm) return;
    nMode = kind;
    pfnResult = pfn;
    pParam = user;
    while (pListChoose->nCount > 0) pListChoose->Delete(0);
    pForm->Open(2);
}

void ChooseAutoDrug::Close() {
    if (pForm) pForm->Close();
}
