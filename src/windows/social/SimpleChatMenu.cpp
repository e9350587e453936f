/*
 * Mirrors the chat center's recent lines in a small text box. RefreshPage redraws the whole box
 * from that list through a renderer bound to the text at construction, so it must be called again
 * after new lines arrive.
 */
#include "windows/social/SimpleChatMenu.h"

#include "core/xnList.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ChatPageRenderer.h"

namespace {

constexpr int kFontSize = 18;

void ClickOpenChatButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    if (pMainMenu && pMainMenu->pChatMenu) pMainMenu->pChatMenu->Open();
}

}  // namespace

SimpleChatMenu::SimpleChatMenu()
    : pForm(FormLookup::Form("liaotian2")), pText(FormLookup::Comp(pForm, "txt")), pRender(nullptr) {
    if (DComponent* cp = FormLookup::Comp(pForm, "chat")) cp->SetEvent(ClickOpenChatButton, this);
    SpecialTextCenter* text = pText ? pText->pSText : nullptr;
    if (text) {
        text->bNoTouch = true;
        text->bStickEnd = true;
        text->byFontSize = kFontSize;
    }
    // Created even when the text component is missing, so RefreshPage can test pText without first
    // testing pRender.
    pRender = new ChatPageRenderer(text, false, nullptr);
}

SimpleChatMenu::~SimpleChatMenu() { delete pRender; }

void SimpleChatMenu::RefreshPage() {
    if (!pRender->pText) return;
    // Cleared before the chat center is looked up, so old lines vanish even when there is no
    // character.
    pRender->Clear();
    ChatCenter* chat = pChar ? pChar->chatCenter : nullptr;
    if (!chat) return;
    xnList* lines = chat->pListRecent;
    for (int i = 0; i < lines->nCount; i++) pRender->AddLine(static_cast<ChatInfo*>(lines->pItems[i]), pChar->uin);
}
