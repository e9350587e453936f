/*
 * Puts a question in a box with either a single button or a yes/no pair and passes the choice to a
 * function the caller supplies. The buttons are bound once, in the constructor, and reach
 * ClickAnswer through the object pointer given as their user value. PopMsgbox overwrites the one
 * stored callback and its value, so a second question replaces the first without answering it.
 */
#include "windows/social/MarryAskMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr int kFontSize = 22;

void ClickMAskOkButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<MarryAskMenu*>(param)->ClickAnswer(true);
}

void ClickMAskCancelButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<MarryAskMenu*>(param)->ClickAnswer(false);
}

}  // namespace

MarryAskMenu::MarryAskMenu()
    : pForm(FormLookup::Form("junhunmes")),
      pfnCallback(nullptr),
      pParam(nullptr),
      pTitle(FormLookup::Comp(pForm, "title")),
      pText(FormLookup::Comp(pForm, "txt")),
      pOk(FormLookup::Comp(pForm, "ok")),
      pNo(FormLookup::Comp(pForm, "no")),
      pYes(FormLookup::Comp(pForm, "yes")) {
    if (pTitle) {
        pTitle->nFontSize = kFontSize;
        pTitle->SetSprColor(200, 180, 33);
    }
    if (pText) {
        pText->nFontSize = kFontSize;
        pText->SetSprColor(210, 200, 200);
    }
    // The single button and "yes" share a handler, so a one-button box reports 1 just as a yes
    // does.
    if (pOk) pOk->SetEvent(ClickMAskOkButton, this);
    if (pYes) pYes->SetEvent(ClickMAskOkButton, this);
    if (pNo) pNo->SetEvent(ClickMAskCancelButton, this);
}

void MarryAskMenu::PopMsgbox(char* szTitle, char* szText, AnswerFn callback, void* param, int oneButton) {
    if (!pForm) return;
    if (pTitle) pTitle->SetCaptionEx("%s", 1, szTitle ? szTitle : "");
    if (pText) pText->SetCaptionEx("%s", 1, szText ? szText : "");
    pfnCallback = callback;
    pParam = param;
    if (pOk) pOk->SetVisible(oneButton != 0);
    if (pYes) pYes->SetVisible(oneButton == 0);
    if (pNo) pNo->SetVisible(oneButton == 0);
    pForm->Open(2);
}

void MarryAskMenu::ClickAnswer(bool yes) {
    // Runs before the close, so the callback is called ahead of any closing work; without a
    // callback the click only closes the box.
    if (pfnCallback) pfnCallback(pParam, yes ? 1 : 0);
    if (pForm) pForm->Close();
}
