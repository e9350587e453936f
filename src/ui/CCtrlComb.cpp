/*
 * Keeps a list of text and number pairs and lets the user pick one from a popup menu. A click on
 * the button refills and opens the menu, and the menu's callback hands the picked position to
 * SetCurSel, which writes the text into the caption.
 */
#include "ui/CCtrlComb.h"

#include "ui/CPopMenuCtrl.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

namespace {

void CCombDownEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK) return;
    static_cast<CCtrlComb*>(pParam)->ClickDown();
}

void fnCBPopMComb(void* pParam, int index) { static_cast<CCtrlComb*>(pParam)->SetCurSel(index); }

}  // namespace

CCtrlComb::CCtrlComb(DComponent* caption, DComponent* button)
    : pMenu(nullptr), nSel(-1), pComp(caption), pListStr(xnList::Create()) {
    if (button) button->SetEvent(CCombDownEvent, this);
    const int fx = caption && caption->pForm ? caption->pForm->nPosX : 0;
    const int fy = caption && caption->pForm ? caption->pForm->nPosY : 0;
    // The menu takes screen coordinates, so the form's position is added: a caption at 30,50 and
    // 100 wide in a form at 10,5 gives a menu at 40,75 and 160 wide.
    pMenu = new CPopMenuCtrl((caption ? caption->nX : 0) + fx, (caption ? caption->nY : 0) + fy + 20, (caption ? caption->nW : 0) + 60,
                             200, fnCBPopMComb, this);
}

CCtrlComb::~CCtrlComb() {
    ClearString();
    pListStr->Free();
    delete pMenu;
}

void CCtrlComb::AddString(const char* text, int param) { pListStr->Add(new CombEntry{param, text ? text : ""}); }

void CCtrlComb::ClearString() {
    for (int i = 0; i < pListStr->nCount; i++) delete static_cast<CombEntry*>(pListStr->pItems[i]);
    pListStr->Clear();
}

void CCtrlComb::ClickDown() {
    if (pListStr->nCount == 0) return;
    // Refilled on each opening in list order, because SetCurSel uses the menu position as a list
    // index.
    pMenu->ClearMItem();
    for (int i = 0; i < pListStr->nCount; i++) pMenu->AddMenuItem(static_cast<CombEntry*>(pListStr->pItems[i])->szText.c_str());
    pMenu->PopMenu(true);
}

void CCtrlComb::SetCurSel(int i) {
    if (i < 0 || i >= pListStr->nCount) return;
    nSel = i;
    if (pComp) pComp->SetCaption(static_cast<CombEntry*>(pListStr->pItems[i])->szText.c_str(), 1);
}

// ClearString leaves nSel alone, so the choice is checked against the current count on each read.
CombEntry* CCtrlComb::_Sel() {
    if (nSel < 0 || nSel >= pListStr->nCount) return nullptr;
    return static_cast<CombEntry*>(pListStr->pItems[nSel]);
}

int CCtrlComb::GetSelParam() {
    CombEntry* e = _Sel();
    return e ? e->nParam : -1;
}

const char* CCtrlComb::GetSelTxt() {
    CombEntry* e = _Sel();
    return e ? e->szText.c_str() : nullptr;
}
