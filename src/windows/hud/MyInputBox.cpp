/*
 * Shows a text prompt on the form "messagebox2" and passes the answer to a callback. PopMsgbox
 * opens and fills it; the OK, cancel and close buttons all end in ClickAnswer. pfnCallback and
 * pParam are not set by PopMsgbox, so the user of the box sets them. The buttons hold a pointer to
 * this object, which must outlive their use.
 */
#include "windows/hud/MyInputBox.h"

#include <string>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

void ClickInputOkEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    static_cast<MyInputBox*>(pParam)->ClickAnswer(true);
}

void ClickInputCancelEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    static_cast<MyInputBox*>(pParam)->ClickAnswer(false);
}

void Bind(DComponent* c, InterfaceEventFn fn, void* param) {
    if (c) c->SetEvent(fn, param);
}

}  // namespace

MyInputBox::MyInputBox()
    : pForm(pMainInterface ? pMainInterface->GetDForm("messagebox2") : nullptr),
      pEdit(nullptr),
      pSaveModalForm(nullptr),
      pfnCallback(nullptr),
      pParam(nullptr),
      pTitle(nullptr),
      pOk(nullptr),
      pCancel(nullptr) {
    if (!pForm) return;
    pEdit = pForm->GetComponent("txt");
    pTitle = pForm->GetComponent("title");
    pOk = pForm->GetComponent("queding");
    pCancel = pForm->GetComponent("quxiao");
    Bind(pOk, ClickInputOkEvent, this);
    Bind(pCancel, ClickInputCancelEvent, this);
    Bind(pForm->GetComponent("close"), ClickInputCancelEvent, this);
}

// Null texts are shown as empty, and the unnamed number is ignored.
void MyInputBox::PopMsgbox(const char* szTitle, const char* szText, int, bool bModal) {
    if (!pForm) return;
    pForm->Open(1);
    if (pTitle) pTitle->SetCaption(szTitle ? szTitle : "", 1);
    if (pEdit) pEdit->SetEdit(szText ? szText : "");
    if (bModal && pMainInterface) {
        // Kept so that ClickAnswer can make the previous form modal again.
        pSaveModalForm = pMainInterface->pModalForm;
        pMainInterface->pModalForm = pForm;
    }
}

void MyInputBox::ClickAnswer(bool bOk) {
    if (pMainInterface) pMainInterface->pModalForm = pSaveModalForm;
    pSaveModalForm = nullptr;
    if (pfnCallback) {
        // The callback gets its own copy: the edit may change under it.
        const char* edit = pEdit ? pEdit->GetEdit() : nullptr;
        std::string text = edit ? edit : "";
        // The callback receives 1 for OK and 0 for cancel or close, with the text in both cases.
        // The buffer is writable but gone after the call.
        pfnCallback(pParam, bOk ? 1 : 0, &text[0]);
    }
    if (pForm) pForm->Close();
}
