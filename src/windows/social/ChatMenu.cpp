/*
 * Runs the chat window, from typing and choosing a channel to sending a message and drawing the
 * received lines. The buttons change the channel, the page or the input, and Update, run every
 * frame, copies typed text from the edit into strMsg and brings the controls in line with that
 * state. Send passes strMsg and the chosen item indexes to the chat center, whose change flags
 * later make Update redraw the page. The edit and strMsg must keep the same byte length, so code
 * that writes one has to write the other. The renderer shares pListFace with UpdateFace, which
 * animates the emoticons listed there.
 */
#include "windows/social/ChatMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/FaceConfig.h"
#include "net/PacketReader.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatNameProcessMenu.h"
#include "windows/social/ChatPageRenderer.h"
#include "windows/social/ChatSysMenu.h"
#include "windows/social/FaceChooseMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/social/SimpleChatMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

// Each token and its marker take six bytes: two braces and two GBK characters of two bytes against
// "/#!WP$" or "/#" with four digits. _mirrorEdit compares the two strings by length alone, so a
// change to one needs a match in the other.
const char kItemToken[] = "{\xce\xef\xc6\xb7}";  // "{物品}"
const char kItemMarker[] = "/#!WP$";
const char kFaceToken[] = "{\xb1\xed\xc7\xe9}";  // "{表情}"
const char kMarkerLead[] = "/#";
constexpr size_t kMarkerBytes = 6;
const char kTooManyItems[] = "\xd7\xee\xb6\xe0\xbf\xc9\xcf\xd4\xca\xbe\xce\xe5\xbc\xfe\xce\xef\xc6\xb7";  // 最多可显示五件物品
const char kTooLong[] =
    "\xce\xc4\xd7\xd6\xca\xe4\xc8\xeb\xb2\xbb\xc4\xdc\xb3\xac\xb9\xfd"  // 文字输入不能超过
    "40\xb8\xf6\xd7\xd6\xb7\xfb";  // 40个字符
const char kWorldLevelTip[] = "20\xbc\xb6\xd6\xae\xba\xf3\xb2\xc5\xbf\xc9\xd4\xda\xca\xc0\xbd\xe7\xc6\xb5\xb5\xc0\xb7\xa2\xd1\xd4";  // 20级之后才可在世界频道发言
// This text is itself the format handed to PopTipMsg, so it must keep exactly one %d for the
// seconds left.
const char kCooldownTip[] = "%d\xc3\xeb\xba\xf3\xb2\xc5\xbf\xc9\xbc\xcc\xd0\xf8\xb7\xa2\xd1\xd4";  // %d秒后才可继续发言
const char kNoTeamTip[] = "\xc4\xfa\xc9\xd0\xce\xb4\xd7\xe9\xb6\xd3";  // 您尚未组队
const char kNoLegionTip[] = "\xc4\xfa\xc9\xd0\xce\xb4\xbc\xd3\xc8\xeb\xbe\xfc\xcd\xc5";  // 您尚未加入军团
// Both prefixes add five bytes to the name: two GBK characters and a colon here, four slashes and
// a colon in the coded one. With a name of six bytes both are 11 long.
const char kPrivateShown[] = "\xb6\xd4%s\xcb\xb5:";  // "对%s说:"
const char kPrivateCoded[] = "//%s//:";
constexpr uint8_t kWorld = 1, kLegion = 4, kTeam = 5, kPrivateChannel = 6;
// Indexed by send channel minus one, as the window's numbers differ from the chat center's:
// legion, channel 4, goes out as 6 and private chat, channel 6, as 3.
const uint8_t kChannelCodes[ChatMenu::kChannels] = {1, 2, 4, 6, 5, 3};
constexpr uint32_t kFaceStep = 40;

void Tip(const char* gbk) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", gbk);
}

ChatCenter* Chat() { return pChar ? pChar->chatCenter : nullptr; }

// The number after a button's prefix ("pd3", "p7"); -1 when the name does not have it.
int NumberAfter(InterfaceEvent* ev, const char* prefix) {
    const char* name = ev && ev->pComponent ? ev->pComponent->GetName() : nullptr;
    const size_t n = std::strlen(prefix);
    // The digit test keeps the prefixes apart, since "pd3" and "pindao" begin with "p" too but
    // have a letter after it.
    if (!name || std::strncmp(name, prefix, n) != 0 || name[n] < '0' || name[n] > '9') return -1;
    return std::atoi(name + n);
}

// The common gate of the button handlers: null for anything but a click, so one test of the result
// covers the event and the parameter.
ChatMenu* Window(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return nullptr;
    return static_cast<ChatMenu*>(param);
}

void ClickdSendButton(InterfaceEvent* ev, void* param) {
    if (ChatMenu* chat = Window(ev, param)) chat->Send();
}

void ClickShowButton(InterfaceEvent* ev, void* param) {
    ChatMenu* chat = Window(ev, param);
    if (!chat || !chat->pFormChannel) return;
    if (chat->pFormChannel->bOpened)
        chat->pFormChannel->Close();
    else
        chat->pFormChannel->Open(1);
}

void ClickChannelButton(InterfaceEvent* ev, void* param) {
    ChatMenu* chat = Window(ev, param);
    const int channel = NumberAfter(ev, "pd");
    if (!chat || channel < 0) return;
    // Send channels 1 to 6 have the same numbers as their pages, so one number sets both.
    chat->SetChannel(uint8_t(channel));
    chat->SetPage(uint8_t(channel));
    if (chat->pFormChannel) chat->pFormChannel->Close();
}

void ClickPageButton(InterfaceEvent* ev, void* param) {
    ChatMenu* chat = Window(ev, param);
    const int page = NumberAfter(ev, "p");
    if (!chat || page < 0 || page >= ChatMenu::kPages) return;
    // Page 0 leaves the send channel alone, and so does page 7, because SetChannel ignores numbers
    // above 6.
    if (page >= 1) chat->SetChannel(uint8_t(page));
    chat->SetPage(uint8_t(page));
}

void ClickFaceButton(InterfaceEvent* ev, void* param) {
    ChatMenu* chat = Window(ev, param);
    FaceChooseMenu* faces = chat ? chat->pFaceChoose : nullptr;
    if (!faces || !faces->pForm) return;
    if (faces->pForm->bOpened)
        faces->Close();
    else
        faces->Open();
}

void ClickItemButton(InterfaceEvent* ev, void* param) {
    ChatMenu* chat = Window(ev, param);
    ItemChooseMenu* picker = chat ? chat->pItemChoose : nullptr;
    if (!picker || !picker->pForm) return;
    if (picker->pForm->bOpened)
        picker->Close();
    else
        picker->Open();
}

void ClickChatSysButton(InterfaceEvent* ev, void* param) {
    ChatMenu* chat = Window(ev, param);
    if (chat && chat->pChatSys) chat->pChatSys->Open();
}

void ClickShowVoiceButton(InterfaceEvent* ev, void* param) {
    if (ChatMenu* chat = Window(ev, param)) chat->byVoice = chat->byVoice ? 0 : 1;
}

void ClickChatCloseButton(InterfaceEvent* ev, void* param) {
    if (ChatMenu* chat = Window(ev, param)) chat->Close();
}

void Bind(DForm* form, const char* name, InterfaceEventFn handler, void* param) {
    if (DComponent* cp = FormLookup::Comp(form, name)) cp->SetEvent(handler, param);
}

// The longest prefix of at most `limit` bytes that ends on a character of the edit and does
// not end inside a marker of the coded message.
size_t InputCut(const std::string& edit, const std::string& msg, size_t limit) {
    size_t cut = PacketReader::GbkCutLength(edit.c_str(), limit);
    // A marker crossing the cut starts at most five bytes before it; one starting six bytes before
    // ends exactly there and fits. For a cut at 60 the search starts at 55, and a marker found at
    // 57 would end at 63, so the cut moves back to 57.
    const size_t from = cut >= kMarkerBytes ? cut - kMarkerBytes + 1 : 0;
    for (size_t p = from; p < cut && p + 1 < msg.size(); p++) {
        if (msg.compare(p, 2, kMarkerLead) == 0 && p + kMarkerBytes > cut) {
            cut = p;
            break;
        }
    }
    return cut;
}

}  // namespace

// Members are initialised in the order the class declares them, so pForm has to stay declared
// before pEdit, pText and pBack, which are looked up in it.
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
      pListFace(xnList::Create()),
      pFaceChoose(new FaceChooseMenu()),
      pItemChoose(new ItemChooseMenu()),
      pNameProcess(new ChatNameProcessMenu()),
      pChatSys(new ChatSysMenu()),
      dwWorldStamp(0),
      pRender(nullptr),
      dwFaceCounter(kFaceStep) {
    if (pForm) pForm->byZOrder = FORM_ZORDER_CHAT;
    if (pFormChannel) pFormChannel->byZOrder = FORM_ZORDER_CHAT_TIP;
    SpecialTextCenter* text = pText ? pText->pSText : nullptr;
    if (text) text->SetSlide(FormLookup::Comp(pForm, "move"), FormLookup::Comp(pForm, "move1"), true);
    // The renderer gets the same list that UpdateFace walks, so pListFace must exist by now.
    pRender = new ChatPageRenderer(text, true, pListFace);
    Bind(pForm, "send", ClickdSendButton, this);
    Bind(pForm, "pindao", ClickShowButton, this);
    char name[8];
    for (int n = 1; n <= kChannels; n++) {
        std::snprintf(name, sizeof name, "pd%d", n);
        Bind(pFormChannel, name, ClickChannelButton, this);
    }
    for (int n = 0; n < kPages; n++) {
        std::snprintf(name, sizeof name, "p%d", n);
        Bind(pForm, name, ClickPageButton, this);
    }
    Bind(pForm, "bq", ClickFaceButton, this);
    Bind(pForm, "wupin", ClickItemButton, this);
    Bind(pForm, "shezhi", ClickChatSysButton, this);
    Bind(pForm, "yy", ClickShowVoiceButton, this);
    Bind(pForm, "close", ClickChatCloseButton, this);
    FormLookup::Comp(pForm, "fayin");
    if (pBack) {
        pBack->byAlignX = 0;
        pBack->byAlignY = 0;
        pBack->SetViewSprByScale("WHITE.png", 95, 89);
    }
}

ChatMenu::~ChatMenu() {
    // The renderer was handed pListFace, so it goes before the list is freed.
    delete pRender;
    pListFace->Free();
    delete pFaceChoose;
    delete pItemChoose;
    delete pNameProcess;
    delete pChatSys;
}

int ChatMenu::WorldCooldown(int level) {
    // The division drops the remainder, so the wait shrinks by ten seconds at every tenth level:
    // 60 at levels 20 to 29, 50 at 30, 10 at 70. From 80 on the formula gives 0 or less and the
    // floor of 10 applies.
    const int cooldown = 60 - 10 * ((level - kWorldLevel) / 10);
    return cooldown < 10 ? 10 : cooldown;
}

uint8_t ChatMenu::ChannelCode(int channel) {
    return channel >= 1 && channel <= kChannels ? kChannelCodes[channel - 1] : 0;
}

void ChatMenu::Open() {
    if (pForm) pForm->Open(2);
}

void ChatMenu::Close() {
    if (pForm) pForm->Close();
    if (pFormChannel) pFormChannel->Close();
    pNameProcess->Close();
}

// Brings strMsg into step with what was typed or deleted since the last call; the caller makes
// sure pEdit is not null. With "ab" and an item token in the edit both strings are 8 bytes long;
// typing "c" makes the edit 9, and only the byte from offset 8 is appended, so the marker stays as
// it is.
void ChatMenu::_mirrorEdit() {
    std::string edit = pEdit->GetEdit() ? pEdit->GetEdit() : "";
    // Only changes at the end are mirrored: every token has its marker's byte length.
    if (edit.size() > strMsg.size())
        strMsg += edit.substr(strMsg.size());
    else if (edit.size() < strMsg.size())
        strMsg.resize(edit.size());
    // The limit comes after the mirroring because InputCut looks for markers in strMsg, which must
    // already cover the whole edit. Both strings are then cut at the same byte.
    if (edit.size() > kMaxInputBytes) {
        const size_t cut = InputCut(edit, strMsg, kMaxInputBytes);
        edit.resize(cut);
        pEdit->SetEdit(edit.c_str());
        strMsg.resize(cut);
    }
    // Deleting even one byte of an item token shortens its marker too, so the search no longer
    // finds it and the link drops out of the count. Indexes beyond nItemCnt are not sent as links,
    // and the next InsertItem writes over them.
    int markers = 0;
    for (size_t at = strMsg.find(kItemMarker); at != std::string::npos; at = strMsg.find(kItemMarker, at + 1))
        ++markers;
    if (nItemCnt > markers) nItemCnt = markers;
}

void ChatMenu::Update() {
    // The flags are handled before the test for an open form, so the page and the small chat view
    // are kept current while this window is closed. Each flag is cleared before its redraw.
    if (ChatCenter* chat = Chat()) {
        if (chat->byPageChanged) {
            chat->byPageChanged = 0;
            RefleshPage();
        }
        if (chat->byRecentChanged) {
            chat->byRecentChanged = 0;
            if (pMainMenu && pMainMenu->pSimpleChatMenu) pMainMenu->pSimpleChatMenu->RefreshPage();
        }
    }
    if (!pForm || !pForm->bOpened) return;
    if (pEdit) _mirrorEdit();
    char name[8];
    for (int n = 0; n < kPages; n++) {
        std::snprintf(name, sizeof name, "p%d", n);
        const int shade = n == byPage ? 255 : 110;
        if (DComponent* cp = pForm->GetComponent(name)) cp->SetSprColor(shade, shade, shade);
    }
    std::snprintf(name, sizeof name, "pd%d", byChannel);
    // The channel's own button in the list supplies the picture and caption, so SetChannel has
    // nothing to draw.
    DComponent* current = pFormChannel ? pFormChannel->GetComponent(name) : nullptr;
    if (DComponent* button = pForm->GetComponent("pindao"); button && current) {
        button->SetViewSpr(current->szSprName ? current->szSprName : "");
        // The channel's name too: the picture alone may not tell them apart.
        button->SetCaption(current->szCaption ? current->szCaption : "", 1);
    }
    // Voice mode swaps the edit for the talk button; the text already typed stays in the edit and
    // in strMsg.
    if (DComponent* yy = pForm->GetComponent("yy")) yy->SetViewSpr(byVoice ? "BT_JIANPAN.png" : "BT_YUYIN.png");
    if (DComponent* talk = pForm->GetComponent("fayin")) talk->SetVisible(byVoice != 0);
    if (pEdit) pEdit->SetVisible(byVoice == 0);
    UpdateFace();
}

// Checks the channel's conditions, hands the message over and empties the input. Each refusal
// returns before Clear, so the typed text is still there for another try.
void ChatMenu::Send() {
    const int level = pChar ? pChar->level : 0;
    if (byChannel == kWorld) {
        if (level < kWorldLevel) {
            Tip(kWorldLevelTip);
            return;
        }
        const uint32_t now = xnGetSecCount();
        const uint32_t cooldown = uint32_t(WorldCooldown(level));
        const uint32_t elapsed = now - dwWorldStamp;
        // At level 35 the wait is 50 seconds, so a second world message 20 seconds after the first
        // is refused with 30 left.
        if (elapsed < cooldown) {
            if (pMainMenu) pMainMenu->PopTipMsg(kCooldownTip, int(cooldown - elapsed));
            return;
        }
        dwWorldStamp = elapsed > cooldown ? now : 0;
    } else {
        dwWorldStamp = 0;
    }
    if (byChannel == kTeam && (!pMainMenu || !pMainMenu->pTeamMenu || pMainMenu->pTeamMenu->GetTeamedCount() == 0)) {
        Tip(kNoTeamTip);
        return;
    }
    if (byChannel == kLegion && (!pChar || pChar->homeID == 0)) {
        Tip(kNoLegionTip);
        return;
    }
    if (ChatCenter* chat = Chat()) {
        int items[kMaxItems];
        for (int i = 0; i < kMaxItems; i++) items[i] = int(dwItemIdx[i]);
        // strMsg goes out and not the edit, as only the coded text tells which emoticon was chosen
        // and where the links stand.
        chat->SendMsg(ChannelCode(byChannel), strMsg.c_str(), items, nItemCnt);
    }
    Clear();
    // Clear leaves szTarget alone, so the prefix can be rebuilt here and the next message goes to
    // the same player.
    if (szTarget[0]) {
        char target[sizeof szTarget];
        std::memcpy(target, szTarget, sizeof target);
        SetTargent(target);
    }
}

void ChatMenu::SetTargent(char* szName) {
    if (!szName) return;
    char name[sizeof szTarget] = {};
    // At most 19 bytes are taken, cut between characters, so a long name does not end in half a
    // GBK character. The buffer is zeroed, which ends the name and pads szTarget.
    std::memcpy(name, szName, PacketReader::GbkCutLength(szName, strnlen(szName, sizeof szTarget - 1)));
    byChannel = kPrivateChannel;
    char text[64];
    std::snprintf(text, sizeof text, kPrivateShown, name);
    if (pEdit) pEdit->SetEdit(text);
    std::snprintf(text, sizeof text, kPrivateCoded, name);
    // Both strings are replaced as a pair, so anything typed before is dropped.
    strMsg = text;
    std::memcpy(szTarget, name, sizeof szTarget);
}

void ChatMenu::InsertItem(ItemObj* pItem) {
    if (!pItem) return;
    // Both limits are tested before anything changes, so a refusal leaves the count and the two
    // strings in step. A message of 34 bytes still takes a link and grows to 40; one of 35 does
    // not.
    if (nItemCnt >= kMaxItems) {
        Tip(kTooManyItems);
        return;
    }
    if (strMsg.size() >= kMaxInsertBytes) {
        Tip(kTooLong);
        return;
    }
    // Index and marker are both added at the end, so the nth index belongs to the nth item marker
    // in strMsg.
    dwItemIdx[nItemCnt++] = uint32_t(pItem->GetVal(ItemObj::VAL_INDEX));
    std::string edit = pEdit && pEdit->GetEdit() ? pEdit->GetEdit() : "";
    edit += kItemToken;
    if (pEdit) pEdit->SetEdit(edit.c_str());
    strMsg += kItemMarker;
}

void ChatMenu::InsertFace(int code) {
    if (strMsg.size() >= kMaxInsertBytes) {
        Tip(kTooLong);
        return;
    }
    std::string edit = pEdit && pEdit->GetEdit() ? pEdit->GetEdit() : "";
    // The edit shows the same token for every emoticon; the code itself is kept only in the
    // marker, "/#1001" for 1001.
    edit += kFaceToken;
    if (pEdit) pEdit->SetEdit(edit.c_str());
    char marker[16];
    // Four digits keep the marker as long as its token.
    std::snprintf(marker, sizeof marker, "/#%04d", code >= 0 && code <= 9999 ? code : 0);
    strMsg += marker;
}

// Both strings must be emptied together: with only strMsg cleared, the next _mirrorEdit would
// append the edit's tokens to it as plain text.
void ChatMenu::Clear() {
    if (pEdit) pEdit->SetEdit("");
    strMsg.clear();
    nItemCnt = 0;
    std::memset(dwItemIdx, 0, sizeof dwItemIdx);
}

void ChatMenu::SetChannel(unsigned char channel) {
    if (channel < 1 || channel > kChannels) return;
    byChannel = channel;
    // Choosing a channel ends the private chat, so Send no longer puts the name back in front of
    // the next message.
    std::memset(szTarget, 0, sizeof szTarget);
    pNameProcess->Close();
}

void ChatMenu::SetPage(unsigned char page) {
    // byPage indexes the chat center's page lists in RefleshPage, so a number out of range must
    // not be stored.
    if (page >= kPages) return;
    byPage = page;
    RefleshPage();
    pNameProcess->Close();
}

void ChatMenu::RefleshPage() {
    if (!pRender || !pRender->pText) return;
    pRender->Clear();
    ChatCenter* chat = Chat();
    if (!chat) return;
    xnList* lines = chat->pListPage[byPage];
    for (int i = 0; i < lines->nCount; i++) pRender->AddLine(static_cast<ChatInfo*>(lines->pItems[i]), pChar->uin);
    pRender->pText->bToEnd = true;
}

void ChatMenu::UpdateFace() {
    if (pListFace->nCount == 0) return;
    SpecialTextCenter* text = pRender ? pRender->pText : nullptr;
    FaceConfig* faces = FaceConfig::GetInstance();
    // Walking from the end keeps the indexes still to be visited valid when an entry is deleted.
    // Entries hold run ids, and one whose run is gone or is no longer of kind 1 is dropped.
    for (int i = pListFace->nCount - 1; i >= 0; i--) {
        STextObj* run = text ? text->GetSText(int(intptr_t(pListFace->pItems[i]))) : nullptr;
        if (!run || !run->szText || run->byKind != 1) {
            pListFace->Delete(i);
            continue;
        }
        int code = 0, frame = 0;
        if (std::sscanf(run->szText, "ui/face/%d/%d.png", &code, &frame) != 2) continue;
        const FaceObj* face = faces ? faces->GetFace(code) : nullptr;
        // A face without a speed stays on its first picture.
        if (!face || face->speed <= 0 || dwFaceCounter % uint32_t(face->speed) != 0) continue;
        if (++frame > face->frames) frame = 1;
        char name[40];
        std::snprintf(name, sizeof name, "ui/face/%d/%d.png", code, frame);
        // The run's text is replaced in place, so it has to come from malloc or strdup to match
        // this free.
        std::free(run->szText);
        run->szText = strdup(name);
        run->bChanged = true;
    }
    dwFaceCounter += kFaceStep;
}
