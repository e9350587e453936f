/*
 * Lets the player edit the chat block switches through check boxes. Open copies the switches of
 * the chat center into the boxes and Close(true) copies them back and saves, so between the two
 * calls the edits live in the boxes alone.
 */
#include "windows/social/ChatSysMenu.h"

#include <cstdio>

#include "state/ChatCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlCheck.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

ChatCenter* Chat() { return pChar ? pChar->chatCenter : nullptr; }

void ClickCSysOkButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<ChatSysMenu*>(param)->Close(true);
}

void ClickCSysCloseButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<ChatSysMenu*>(param)->Close(false);
}

}  // namespace

// Box i sits on component "g" plus i + 1, so switch 0 belongs to "g1" and switch 5 to "g6".
ChatSysMenu::ChatSysMenu() : pForm(FormLookup::Form("pingbi")), pCheck{} {
    if (pForm) pForm->byZOrder = FORM_ZORDER_CHAT_TIP;
    for (int i = 0; i < kBoxes; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "g%d", i + 1);
        pCheck[i] = new CCtrlCheck(FormLookup::Comp(pForm, name), 0);
    }
    if (DComponent* cp = FormLookup::Comp(pForm, "ok")) cp->SetEvent(ClickCSysOkButton, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "close")) cp->SetEvent(ClickCSysCloseButton, this);
}

ChatSysMenu::~ChatSysMenu() {
    for (CCtrlCheck* box : pCheck) delete box;
}

void ChatSysMenu::Open() {
    if (!pForm) return;
    ChatCenter* chat = Chat();
    // Without a chat center the boxes open unchecked.
    for (int i = 0; i < kBoxes; i++) pCheck[i]->SetCheck(chat && chat->bySysSet[i] != 0);
    pForm->Open(1);
}

// A save without a chat center stores nothing, yet the form still closes. The boxes are read
// before SaveSystemSet, which would otherwise store the old switches.
void ChatSysMenu::Close(bool save) {
    ChatCenter* chat = Chat();
    if (save && chat) {
        for (int i = 0; i < kBoxes; i++) chat->bySysSet[i] = pCheck[i]->GetCheck() ? 1 : 0;
        chat->SaveSystemSet();
    }
    if (pForm) pForm->Close();
}
