#include "windows/social/ChatMenu.h"

#include <cstdio>
#include <cstring>

#include "state/ItemObj.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ItemChooseMenu.h"

namespace {

const char kItemToken[] = "{\xce\xef\xc6\xb7}";  // "{物品}"
const char kItemMarker[] = "/#!WP$";
const char kTooManyItems[] = "\xd7\xee\xb6\xe0\xbf\xc9\xcf\xd4\xca\xbe\xce\xe5\xbc\xfe\xce\xef\xc6\xb7";
const char kTooLong[] =
    "\xce\xc4\xd7\xd6\xca\xe4\xc8\xeb\xb2\xbb\xc4\xdc\xb3\xac\xb9\xfd"
    "40\xb8\xf6\xd7\xd6\xb7\xfb";
const char kPrivateShown[] = "\xb6\xd4%s\xcb\xb5:";  // "对%s说:"
const char kPrivateCoded[] = "//%s//:";
constexpr uint8_t kPrivateChannel = 6;

void ClickChatCloseButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    static_cast<ChatMenu*>(param)->Close();
}

void ClickItemButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    ItemChooseMenu* picker = static_cast<ChatMenu*>(param)->pItemChoose;
    if (!picker || !picker->pForm) return;
    if (picker->pForm->bOpened)
        picker->Close();
    else
        picker->Open();
}

}  // namespace

ChatMenu::ChatMenu()
    : pForm(FormLookup::Form("liaotian")),
      pFormChannel(FormLookup::Form("liaotianf")),
      pEdit(FormLookup::Comp(pForm, "shuru")),
      pText(FormLookup::Comp(pForm, "txt")),
      pBack(FormLookup::Comp(pForm, "di0")),
      dwItemIdx{},
      nItemCnt(0),
      byChannel(2),
      byPage(7),
      byVoice(0),
      szTarget{},
      pItemChoose(new ItemChooseMenu()) {
    if (pForm) pForm->byZOrder = FORM_ZORDER_CHAT;
    if (pFormChannel) pFormChannel->byZOrder = FORM_ZORDER_CHAT_TIP;
    if (DComponent* cp = FormLookup::Comp(pForm, "close")) cp->SetEvent(ClickChatCloseButton, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "wupin")) cp->SetEvent(ClickItemButton, this);
}

ChatMenu::~ChatMenu() { delete pItemChoose; }

void ChatMenu::Open() {
    if (pForm) pForm->Open(2);
}

void ChatMenu::Close() {
    if (pForm) pForm->Close();
    if (pFormChannel) pFormChannel->Close();
}

void ChatMenu::Update() {
    if (!pForm || !pForm->bOpened || !pEdit) return;
    // Only changes at the end are mirrored: every token has its marker's byte length.
    std::string edit = pEdit->GetEdit() ? pEdit->GetEdit() : "";
    if (edit.size() > strMsg.size())
        strMsg += edit.substr(strMsg.size());
    else if (edit.size() < strMsg.size())
        strMsg.resize(edit.size());
    if (edit.size() > kMaxInputBytes) {
        edit.resize(kMaxInputBytes);
        pEdit->SetEdit(edit.c_str());
        strMsg.resize(kMaxInputBytes);
    }
    int markers = 0;
    for (size_t at = strMsg.find(kItemMarker); at != std::string::npos; at = strMsg.find(kItemMarker, at + 1))
        ++markers;
    if (nItemCnt > markers) nItemCnt = markers;
}

void ChatMenu::SetTargent(char* szName) {
    if (!szName) return;
    byChannel = kPrivateChannel;
    char text[64];
    std::snprintf(text, sizeof text, kPrivateShown, szName);
    if (pEdit) pEdit->SetEdit(text);
    std::snprintf(text, sizeof text, kPrivateCoded, szName);
    strMsg = text;
    std::memset(szTarget, 0, sizeof szTarget);
    std::strncpy(szTarget, szName, sizeof szTarget - 1);
}

void ChatMenu::InsertItem(ItemObj* pItem) {
    if (!pItem) return;
    if (nItemCnt >= kMaxItems) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTooManyItems);
        return;
    }
    if (strMsg.size() >= kMaxInsertBytes) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTooLong);
        return;
    }
    dwItemIdx[nItemCnt++] = uint32_t(pItem->GetVal(1));
    std::string edit = pEdit && pEdit->GetEdit() ? pEdit->GetEdit() : "";
    edit += kItemToken;
    if (pEdit) pEdit->SetEdit(edit.c_str());
    strMsg += kItemMarker;
}

void ChatMenu::Clear() {
    if (pEdit) pEdit->SetEdit("");
    strMsg.clear();
    nItemCnt = 0;
    std::memset(dwItemIdx, 0, sizeof dwItemIdx);
}

void ChatMenu::SetChannel(unsigned char channel) {
    if (channel < 1 || channel > 6) return;
    byChannel = channel;
    std::memset(szTarget, 0, sizeof szTarget);
}
