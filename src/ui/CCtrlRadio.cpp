/*
 * Joins several components into a single choice: a click reaches SetSel through the entry passed
 * as callback parameter, and SetSel repaints the marks and stores the index.
 */
#include "ui/CCtrlRadio.h"

#include "ui/DComponent.h"

namespace {

void RadioCBEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK) return;
    CtrlRadioEntry* e = static_cast<CtrlRadioEntry*>(pParam);
    e->pGroup->SetSel(e->nIndex);
}

}  // namespace

CCtrlRadio::CCtrlRadio(DComponent** comps, int n) : nSel(0), pEntry(nullptr), nCount(n > 0 ? n : 0) {
    pEntry = new CtrlRadioEntry[nCount > 0 ? nCount : 1];
    for (int i = 0; i < nCount; i++) {
        pEntry[i] = CtrlRadioEntry{this, comps ? comps[i] : nullptr, i};
        // The callback parameter is the address of this entry, so the array must stay where it is
        // while clicks can arrive.
        if (pEntry[i].pComp) pEntry[i].pComp->SetEvent(RadioCBEvent, &pEntry[i]);
    }
    SetSel(0);
}

CCtrlRadio::~CCtrlRadio() { delete[] pEntry; }

void CCtrlRadio::SetSel(int i) {
    for (int k = 0; k < nCount; k++)
        if (pEntry[k].pComp) pEntry[k].pComp->SetViewSpr(pEntry[k].nIndex == i ? "BT_GOU.png" : "");
    nSel = i;
}

int CCtrlRadio::GetSel() { return nSel; }
