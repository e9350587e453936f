/*
 * Runs a group of windows as if they were the pages of one. The constructor hooks the page and
 * close buttons of all the forms to two callbacks, which lead back into Open and Close of the
 * group. Open closes the current window, opens the wanted one and retints the page buttons; nCur
 * remembers which one that was and also serves Close and IsOpened.
 */
#include "ui/TabMenuCtrl.h"

#include <cstdio>

#include "ui/DComponent.h"
#include "ui/DForm.h"

namespace {

DComponent* PageButton(DForm* form, int k) {
    if (!form) return nullptr;
    char name[24];
    snprintf(name, sizeof name, "page%d", k);
    return form->GetComponent(name);
}

}  // namespace

TabMenuObj::TabMenuObj() : pForm(nullptr) {}

void TabMenuObj::Open(int effect) {
    if (pForm) pForm->Open(static_cast<uint8_t>(effect));
}

void TabMenuObj::Close() {
    if (pForm) pForm->Close();
}

bool TabMenuObj::CheckCanOpen() { return true; }

bool TabMenuObj::CheckColor(int) { return false; }

TabMenuCtrl::TabMenuCtrl(TabMenuObj** tabs, int n)
    : nCount(n > 0 ? n : 0), pTabs(new TabMenuObj*[n > 0 ? n : 1]), nCur(0), pfnCanOpen(nullptr), nCloseEffect(1) {
    // Only the pointers are copied, so the tab objects must outlive the group.
    for (int i = 0; i < nCount; i++) pTabs[i] = tabs ? tabs[i] : nullptr;
    // Button names count from 1 and tab indices from 0. Each form has its own set of buttons, so
    // all n by n are hooked up.
    for (int k = 1; k <= nCount; k++)
        for (int i = 0; i < nCount; i++)
            if (DComponent* page = pTabs[i] ? PageButton(pTabs[i]->pForm, k) : nullptr) page->SetEvent(TMCSelPage, this);
    for (int i = 0; i < nCount; i++) {
        DComponent* close = pTabs[i] && pTabs[i]->pForm ? pTabs[i]->pForm->GetComponent("close") : nullptr;
        if (close) close->SetEvent(TMCCloseEvent, this);
    }
}

TabMenuCtrl::~TabMenuCtrl() { delete[] pTabs; }

void TabMenuCtrl::Open(int effect, int index) {
    if (index == -1) index = nCur;
    if (index < 0 || index >= nCount) return;
    // Effects above 1 are kept for the later Close. A page click passes 1 and so leaves the
    // remembered effect alone.
    if (effect > 1) nCloseEffect = effect;
    TabMenuObj* tab = pTabs[index];
    if (!tab || !tab->pForm || tab->pForm->bOpened) return;
    // Both gates, where 0 from pfnCanOpen means allowed, come before the old window is closed, so
    // a refused switch leaves it open.
    if (pfnCanOpen && pfnCanOpen(index) != 0) return;
    if (!tab->CheckCanOpen()) return;
    TabMenuObj* cur = (nCur >= 0 && nCur < nCount) ? pTabs[nCur] : nullptr;
    if (cur && cur->pForm && cur->pForm->bOpened) {
        // The old page goes at once, so the switch looks like one window.
        cur->pForm->byOpenEffect = 1;
        cur->Close();
    }
    tab->Open(effect);
    for (int i = 0; i < nCount; i++) {
        TabMenuObj* t = pTabs[i];
        if (!t || !t->pForm || t->CheckColor(nCount)) continue;
        for (int k = 1; k <= nCount; k++) {
            // Forms that are still closed are tinted too, so they are right when opened later. For
            // index 1, page2 gets 255 and the others 127.
            const int v = (k == index + 1) ? 255 : 127;
            if (DComponent* page = PageButton(t->pForm, k)) page->SetSprColor(v, v, v);
        }
    }
    nCur = index;
}

void TabMenuCtrl::Close() {
    TabMenuObj* cur = (nCur >= 0 && nCur < nCount) ? pTabs[nCur] : nullptr;
    if (cur && cur->pForm && cur->pForm->bOpened) {
        cur->pForm->byOpenEffect = static_cast<uint8_t>(nCloseEffect);
        cur->Close();
        return;
    }
    // Reached when the current tab is not open: whichever other tab is open gets closed instead.
    for (int i = 0; i < nCount; i++) {
        TabMenuObj* t = pTabs[i];
        if (!t || !t->pForm || !t->pForm->bOpened) continue;
        t->pForm->byOpenEffect = static_cast<uint8_t>(nCloseEffect);
        t->Close();
    }
}

bool TabMenuCtrl::IsOpened() {
    if (nCur < 0 || nCur >= nCount || !pTabs[nCur] || !pTabs[nCur]->pForm) return false;
    return pTabs[nCur]->pForm->bOpened;
}

void TMCSelPage(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pEvent->pComponent) return;
    int k = 0;
    if (sscanf(pEvent->pComponent->GetName(), "page%d", &k) != 1) k = 0;
    // "page3" gives index 2. A name without a number gives -1, which Open takes as the current
    // tab.
    static_cast<TabMenuCtrl*>(pParam)->Open(1, k - 1);
}

void TMCCloseEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK) return;
    static_cast<TabMenuCtrl*>(pParam)->Close();
}
