/*
 * Collects a whole number from an on-screen keypad and passes it to a callback. Open stores the
 * callback, limit, start value and user pointer; the keys then change nValue and set byDirty, and
 * Update redraws the text when that flag is set. Confirm closes the pad and delivers the value.
 */
#include "windows/hud/GetNumMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include <cstdint>

namespace {

void ClickNumKeyEvent(InterfaceEvent* event, void* param) {
    if (event->byEvent != INTERFACE_EVENT_CLICK || !pMainMenu || !pMainMenu->pGetNumMenu) return;
    // The user value carries the digit here, so the pad is reached through pMainMenu rather than
    // through the parameter.
    pMainMenu->pGetNumMenu->PressDigit(int(reinterpret_cast<intptr_t>(param)));
}

void ClickNumBackEvent(InterfaceEvent* event, void* param) {
    if (event->byEvent != INTERFACE_EVENT_CLICK) return;
    GetNumMenu* pad = static_cast<GetNumMenu*>(param);
    // Integer division drops the last digit: 123 becomes 12, and 5 becomes 0.
    pad->nValue /= 10;
    pad->byDirty = 1;
}

void ClickNumOkEvent(InterfaceEvent* event, void* param) {
    if (event->byEvent != INTERFACE_EVENT_CLICK) return;
    static_cast<GetNumMenu*>(param)->Confirm();
}

}  // namespace

GetNumMenu::GetNumMenu()
    : byDirty(1), pForm(FormLookup::Form("numjianpan")), nMax(9999999), nValue(0), pParam(nullptr), pfnCallback(nullptr) {
    if (pForm) pForm->byZOrder = 150;
    static const char* const kKeys[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int d = 0; d < 10; d++)
        if (DComponent* key = FormLookup::Comp(pForm, kKeys[d])) key->SetEvent(ClickNumKeyEvent, reinterpret_cast<void*>(intptr_t(d)));
    if (DComponent* back = FormLookup::Comp(pForm, "no")) back->SetEvent(ClickNumBackEvent, this);
    if (DComponent* ok = FormLookup::Comp(pForm, "ok")) ok->SetEvent(ClickNumOkEvent, this);
    FormLookup::Comp(pForm, "txt");
}

void GetNumMenu::Open(void (*pfn)(int, void*), int most, int start, void* user) {
    pfnCallback = pfn;
    nMax = most;
    nValue = start;
    pParam = user;
    byDirty = 1;
    if (pForm) pForm->Open(1);
}

void GetNumMenu::Close() {
    if (pForm) pForm->Close();
}

void GetNumMenu::PressDigit(int digit) {
    // Widened so that a large maximum cannot overflow the product.
    const int64_t next = nValue == 0 ? digit : int64_t(nValue) * 10 + digit;
    // A digit that would exceed the maximum is ignored. With a maximum of 50, 5 then 0 gives 50,
    // and another 0 would make 500, so 50 stays.
    if (next <= nMax) nValue = int32_t(next);
    byDirty = 1;
}

void GetNumMenu::Confirm() {
    // Closed before the callback runs, so a callback that opens the pad again finds it still open
    // afterwards.
    Close();
    if (nValue <= 0) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", "\xca\xfd\xc1\xbf\xb2\xbb\xc4\xdc\xce\xaa\xc1\xe3\xa3\xa1");  // 数量不能为零！
        return;
    }
    if (pfnCallback) pfnCallback(nValue, pParam);
}

void GetNumMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    // Digits cannot pass the maximum, but the start value given to Open can, so it is lowered
    // before it is drawn.
    if (nValue > nMax) nValue = nMax;
    if (DComponent* txt = pForm->GetComponent("txt")) txt->SetCaptionEx("%d", 2, nValue);
}
