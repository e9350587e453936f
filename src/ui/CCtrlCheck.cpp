/*
 * Turns a component into a two-state box: a click reaches fnCCehckEvent, which flips the state
 * through SetCheck, and SetCheck picks the sprite for it.
 */
#include "ui/CCtrlCheck.h"

#include "ui/DComponent.h"

namespace {

void fnCCehckEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK) return;
    CCtrlCheck* box = static_cast<CCtrlCheck*>(pParam);
    if (box->bEnable) box->SetCheck(!box->GetCheck());
}

}  // namespace

CCtrlCheck::CCtrlCheck(DComponent* comp, uint8_t style) : bEnable(false), byStyle(style), bCheck(false), pComp(comp) {
    // The component keeps this raw pointer, so the box must outlive its events.
    if (pComp) pComp->SetEvent(fnCCehckEvent, this);
    SetCheck(false);
    SetEnable(true);
}

void CCtrlCheck::SetCheck(bool checked) {
    bCheck = checked;
    // The state is kept without a component too.
    if (!pComp) return;
    if (byStyle == 1)
        pComp->SetViewSpr(checked ? "BT_KG.png" : "BT_KG2.png");
    else
        pComp->SetViewSpr(checked ? "BT_CW_GOU.png" : "");
}

bool CCtrlCheck::GetCheck() { return bCheck; }

void CCtrlCheck::SetEnable(bool enableIt) {
    bEnable = enableIt;
    if (pComp) pComp->SetEnable(enableIt);
}
