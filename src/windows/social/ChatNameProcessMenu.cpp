/*
 * Offers actions on a player whose name was touched in the chat text: a friend request, an
 * invitation, a look at the player or a private chat. ClickNameFunc turns the touch into a
 * position and calls Open, which stores the player's id and name; a button click then reaches
 * DoAction, which uses them and closes the pop-up. Open therefore has to come before DoAction.
 */
#include "windows/social/ChatNameProcessMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DisplayGlobals.h"
#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjHandleMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ChatPageRenderer.h"

namespace {

constexpr int kFriendByName = 1, kInvite = 2, kView = 3, kPrivateChat = 4;
constexpr int kPopupLift = 150;  // the pop-up's top stays this far above the text's bottom

void ClickNameProcessButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !ev->pComponent) return;
    const char* name = ev->pComponent->GetName();
    if (!name || std::strncmp(name, "pd", 2) != 0) return;
    // atoi gives 0 when no number follows "pd", and DoAction then does nothing but close the
    // pop-up.
    static_cast<ChatNameProcessMenu*>(param)->DoAction(std::atoi(name + 2));
}

}  // namespace

ChatNameProcessMenu::ChatNameProcessMenu() : pForm(FormLookup::Form("liaotianf2")), dwID(0), szName(nullptr) {
    if (pForm) pForm->byZOrder = FORM_ZORDER_CHAT_TIP;
    for (int n = 1; n <= kActions; n++) {
        char comp[8];
        std::snprintf(comp, sizeof comp, "pd%d", n);
        if (DComponent* cp = FormLookup::Comp(pForm, comp)) cp->SetEvent(ClickNameProcessButton, this);
    }
    FormLookup::Comp(pForm, "di");
}

ChatNameProcessMenu::~ChatNameProcessMenu() { std::free(szName); }

void ChatNameProcessMenu::Open(int id, int x, int y, char* name) {
    dwID = uint32_t(id);
    // The old name is freed before the new one is copied, so the caller must not pass szName
    // itself.
    std::free(szName);
    szName = strndup(name ? name : "", kNameBytes);
    if (!pForm) return;
    pForm->SetPos(x, y, 0);
    pForm->Open(1);
}

void ChatNameProcessMenu::Close() {
    // ChatMenu calls this at each change of channel or page, often with no pop-up open.
    if (pForm && pForm->bOpened) pForm->Close();
}

void ChatNameProcessMenu::DoAction(int action) {
    const char* name = szName ? szName : "";
    switch (action) {
    case kFriendByName:
        SelObjHandleMenu::RequestFriend(name);
        break;
    case kInvite:
        if (pChar) pChar->InvitePlayer(dwID);
        break;
    case kView:
        if (pChar) {
            PacketWriter w(UserData::kGroup, PlayerPacket::REQ_VIEW_PLAYER, 4);
            w.PutU32(0, dwID);
            pChar->SendPacket(w.Packet());
        }
        break;
    case kPrivateChat:
        // SetTargent copies the name and does not write to it, so the const can be cast away.
        if (pMainMenu && pMainMenu->pChatMenu) pMainMenu->pChatMenu->SetTargent(const_cast<char*>(name));
        break;
    default:
        break;
    }
    Close();
}

void ChatNameProcessMenu::ClickNameFunc(void* click) {
    const STextTouchRec* rec = static_cast<const STextTouchRec*>(click);
    if (!rec || rec->nPhase != 0 || !rec->pParam || !pMainMenu) return;
    ChatMenu* chat = pMainMenu->pChatMenu;
    if (!chat || !chat->pForm || !chat->pText || !chat->pNameProcess) return;
    const ChatNameLink* link = static_cast<const ChatNameLink*>(rec->pParam);
    // Touch positions are divided by the screen scale before they are added to form positions; a
    // scale of 0 or less counts as 1, which avoids a division by zero. With the form at 20, the
    // text at 10 and a touch at 90, a scale of 2 gives x = 75.
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    ChatNameProcessMenu* popup = chat->pNameProcess;
    const int top = chat->pForm->nPosY + chat->pText->nY;
    const int x = chat->pForm->nPosX + chat->pText->nX + rec->nX / pix;
    int y = top + rec->nY / pix;
    DComponent* back = popup->pForm ? popup->pForm->GetComponent("di") : nullptr;
    // With top at 100, a text 400 high and "di" 120 high, the limit is 230, so a touch at 300
    // opens the pop-up at 230.
    const int lowest = top + chat->pText->nH - (back ? back->nH : 0) - kPopupLift;
    if (y > lowest) y = lowest;
    char name[kNameBytes + 1] = {};
    // The link's name may fill its field without a terminator, so the read stops at the field's
    // size and the zeroed buffer ends the text. kNameBytes must not be smaller than that field.
    std::memcpy(name, link->szName, strnlen(link->szName, sizeof link->szName));
    popup->Open(int(link->dwUin), x, y, name);
}
