/*
 * Runs one shared question box on the form "messagebox". PopMsgbox opens it, puts both buttons
 * back to their remembered layout and then lets the style move, hide or repaint them. The ok and
 * close buttons go through ResetBox and then ClickAnswer, which puts the saved modal form back,
 * reports 1 or 0 to the callback and closes the form. The first pop has to record the layout
 * before it moves a button, because later pops start from that record.
 */
#include "windows/hud/MyMessageBox.h"

#include <cstdio>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

const char kBtnOk[] = "BT_QUEDING.png";
const char kBtnBack[] = "BT_FANHUI.png";
const char kBtnRecharge[] = "BT_CHONGZHI.png";
const char kBtnMall[] = "BT_TIP_SHANGCHENG.png";
const char kBtnActivity[] = "BT_TIP_HUODONG.png";
const char kBtnDungeon[] = "BT_TIP_FUBEN.png";
const char kBtnGold[] = "BT_TIP_JINBI.png";
const int kLeftX = 80;
const int kRightX = 390;
const int kCentreX = 250;

MyMessageBox* Box(void* pParam) { return static_cast<MyMessageBox*>(pParam); }

void ClickOkEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    Box(pParam)->ResetBox();
    Box(pParam)->ClickAnswer(true);
}

void ClickCancelEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    Box(pParam)->ResetBox();
    Box(pParam)->ClickAnswer(false);
}

// The cross: no answer, and the saved modal form is not given back.
void ClickCloseEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    if (Box(pParam)->pForm) Box(pParam)->pForm->Close();
}

void Show(DComponent* c, bool show) {
    if (c) c->SetVisible(show);
}

void Caption(DComponent* c, const char* text) {
    if (c) c->SetCaption(text ? text : "", 1);
}

void Picture(DComponent* c, const char* spr) {
    if (c) c->SetViewSpr(spr);
}

void Bind(DComponent* c, InterfaceEventFn fn, void* param) {
    if (c) c->SetEvent(fn, param);
}

// Puts a button at x on the fixed row kButtonY. A hidden button keeps its old position and
// picture. A null spr keeps the picture already there, so styles 0 to 2 rely on PopMsgbox having
// restored the pictures first.
void Place(DComponent* c, bool show, int x, const char* spr) {
    if (!c) return;
    c->SetVisible(show);
    if (!show) return;
    c->SetPos(x, MyMessageBox::kButtonY, 0);
    if (spr) c->SetViewSpr(spr);
}

}  // namespace

MyMessageBox::MyMessageBox()
    : pForm(pMainInterface ? pMainInterface->GetDForm("messagebox") : nullptr),
      pSaveModalForm(nullptr),
      pfnCallback(nullptr),
      pParam(nullptr),
      pTitle(nullptr),
      pText(nullptr),
      pOk(nullptr),
      pClose(nullptr),
      pClose1(nullptr),
      m_bRemembered(false),
      m_nOkX(0),
      m_nCloseX(0),
      m_szOkSpr{0},
      m_szCloseSpr{0} {
    // Without the form the component pointers stay null, and PopMsgbox returns at once.
    if (!pForm) return;
    pForm->byZOrder = kZOrder;
    pTitle = pForm->GetComponent("title");
    pText = pForm->GetComponent("txt");
    pOk = pForm->GetComponent("ok");
    pClose = pForm->GetComponent("close");
    pClose1 = pForm->GetComponent("close1");
    if (pTitle) {
        pTitle->nFontSize = 22;
        pTitle->SetSprColor(200, 180, 33);
    }
    if (pText) {
        pText->nFontSize = 22;
        pText->SetSprColor(210, 200, 200);
    }
    Bind(pOk, ClickOkEvent, this);
    Bind(pClose, ClickCancelEvent, this);
    Bind(pClose1, ClickCloseEvent, this);
    Show(pClose1, false);
}

// Does its work on the first pop only, before Place has touched the buttons. Recording again later
// would take some style's layout for the original one. A picture name is cut at 63 characters to
// fit its buffer.
void MyMessageBox::_RememberButtons() {
    if (m_bRemembered) return;
    m_bRemembered = true;
    if (pOk) {
        m_nOkX = pOk->nX;
        std::snprintf(m_szOkSpr, sizeof m_szOkSpr, "%s", pOk->szSprName ? pOk->szSprName : "");
    }
    if (pClose) {
        m_nCloseX = pClose->nX;
        std::snprintf(m_szCloseSpr, sizeof m_szCloseSpr, "%s", pClose->szSprName ? pClose->szSprName : "");
    }
}

void MyMessageBox::PopMsgbox(const char* szTitle, const char* szText, int nStyle, bool bModal) {
    if (!pForm) return;
    pForm->Open(1);
    _RememberButtons();
    // Undoes the previous style. After style 0 has put "ok" at x 250, a pop with style 8 finds it
    // back at m_nOkX with its remembered picture.
    Place(pOk, true, m_nOkX, m_szOkSpr);
    Place(pClose, true, m_nCloseX, m_szCloseSpr);
    Show(pClose1, false);
    Caption(pTitle, szTitle);
    Caption(pText, szText);
    if (bModal && pMainInterface) {
        pSaveModalForm = pMainInterface->pModalForm;
        pMainInterface->pModalForm = pForm;
    }
    switch (nStyle) {
    case 0:
        Place(pOk, true, kCentreX, nullptr);
        Place(pClose, false, 0, nullptr);
        break;
    case 1:
        Place(pOk, true, kLeftX, nullptr);
        Place(pClose, true, kRightX, nullptr);
        break;
    case 2:
        Place(pOk, false, 0, nullptr);
        Place(pClose, true, kCentreX, nullptr);
        break;
    case 3:
        Place(pOk, true, kLeftX, kBtnRecharge);
        Place(pClose, true, kRightX, kBtnBack);
        break;
    case 4:
        Place(pOk, true, kLeftX, kBtnMall);
        Place(pClose, true, kRightX, kBtnBack);
        break;
    case 5:
    case 6:
    case 7:
        Place(pOk, true, kLeftX, kBtnMall);
        // Style 5 takes the activity picture, 6 the dungeon picture and 7 the gold one. These
        // three styles also show the cross, so the player can leave without giving either answer.
        Place(pClose, true, kRightX, nStyle == 5 ? kBtnActivity : nStyle == 6 ? kBtnDungeon : kBtnGold);
        Show(pClose1, true);
        break;
    case 9:
        Place(pOk, false, 0, nullptr);
        Place(pClose, false, 0, nullptr);
        break;
    default:  // 8 and unknown styles: both buttons where the interface file puts them
        break;
    }
}

void MyMessageBox::ClickAnswer(bool bOk) {
    // The saved form returns to the modal slot before the callback runs, so the callback already
    // works with the restored state.
    if (pMainInterface) pMainInterface->pModalForm = pSaveModalForm;
    pSaveModalForm = nullptr;
    if (pfnCallback) pfnCallback(pParam, bOk ? 1 : 0);
    if (pForm) pForm->Close();
}

void MyMessageBox::ResetBox() {
    Picture(pClose, kBtnBack);
    Picture(pOk, kBtnOk);
    Show(pClose1, false);
}
