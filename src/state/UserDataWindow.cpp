// Group-50 commands of the player record that carry mail, other players' views and the
// windows the server opens or fills.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/xnTime.h"
#include "data/MCopyConfig.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketReader.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjInfoMenu.h"
#include "windows/activity/InviteAwardMenu.h"
#include "windows/activity/LuckBetMenu.h"
#include "windows/activity/MCAwardMenu.h"
#include "windows/activity/NoticeMenu.h"
#include "windows/social/DropShowMenu.h"
#include "windows/social/FamilyQuestMenu.h"
#include "windows/social/MailMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/social/TeamDropMenu.h"

namespace {

using namespace PlayerPacket;

// The action values as _RecvForm reads them from the packet; any other value leaves the form as it
// is.
enum FormAction : uint32_t { FORM_OPEN = 0, FORM_CLOSE = 1 };

const char kNewMail[] = "\xc4\xfa\xca\xd5\xb5\xbd\xd2\xbb\xb7\xe2\xd0\xc2\xb5\xc4\xd3\xca\xbc\xfe";  // 您收到一封新的邮件
const char kTeamSearch[] = "\xd5\xfd\xd4\xda\xd1\xb0\xd5\xd2\xb6\xd3\xce\xe9...";  // 正在寻找队伍...
const char kTeamCopyAsk[] = "\xca\xc7\xb7\xf1\xbd\xf8\xc8\xeb\xb6\xd3\xce\xe9\xb8\xb1\xb1\xbe %s ?";  // 是否进入队伍副本 %s ?

// The map form's mail button shows exactly while a mail is unread.
void showMailButton(bool unread) {
    DComponent* button = pMainInterface ? pMainInterface->GetComponent("map", "mail") : nullptr;
    if (button) button->SetVisible(unread);
}

// A paid auto-play option the server grants: the grant lifts the window's VIP test, and
// the per-role option is ticked and stored.
void grantOption(bool AutoMenu::*option, const char* format, uint32_t uin) {
    char key[48];
    // The format must hold exactly one %u for the role's id: "set_autofix_%u" with 42 gives the
    // key "set_autofix_42".
    std::snprintf(key, sizeof key, format, unsigned(uin));
    // Stored before the window is looked up, so the option is kept even when there is no auto-play
    // window to tick.
    engine::UserDefaults::getInstance()->setBoolForKey(key, true);
    AutoMenu* autoPlay = pMainMenu ? pMainMenu->pAutoMenu : nullptr;
    if (!autoPlay) return;
    autoPlay->bVipGrant = true;
    autoPlay->*option = true;
    autoPlay->byDirty = 1;
}

MailMenu* mailMenu() { return pMainMenu ? pMainMenu->pMailMenu : nullptr; }

} // namespace

// A mail has a fixed part of kMailText bytes and a text of free length behind it. One check covers
// the fixed part, so the field reads below need none, and a short packet changes no stored mail.
bool UserData::_RecvMail(PacketReader& reader) {
    if (!reader.Has(0, kMailText)) {
        reader.Bytes(0, kMailText);  // marks short
        return false;
    }
    const uint32_t id = reader.U32(0);
    // The subscript finds the mail or creates it. A mail sent again under the same id is therefore
    // reset and filled anew, keeping nothing of its earlier contents.
    MailObj& mail = mails[int(id)];
    mail = MailObj{};
    mail.dwMailID = id;
    mail.dwVal1 = reader.U32(4);
    mail.dwVal2 = reader.U32(8);
    reader.CopyText(kMailSender, kMailSenderWidth, mail.szSender, sizeof mail.szSender);
    mail.byState = reader.U8(kMailState);
    mail.dwGold = reader.U32(kMailGold);
    for (int i = 0; i < kMailItems; ++i) {
        mail.dwItemID[i] = reader.U32(kMailItemIds + 4 * size_t(i));
        mail.dwItemCnt[i] = reader.U32(kMailItemCounts + 4 * size_t(i));
        mail.dwItemTag[i] = reader.U32(kMailItemTags + 4 * size_t(i));
    }
    mail.dwExpireSec = reader.U32(kMailExpire);
    const std::string text = reader.TailText(kMailText);
    // At most kMailTextMax - 1 bytes are kept, and a two-byte character is not split at the end.
    // No terminator is written, so the text relies on the reset above for its closing zero.
    const size_t n = PacketReader::GbkCutLength(text.c_str(), text.size() < kMailTextMax ? text.size() : kMailTextMax - 1);
    std::memcpy(mail.szText, text.data(), n);
    // Asked after the mail is stored, so the new one counts as well. IsNewMail looks at the whole
    // record rather than this mail, and its result drives both the tip and the button.
    const bool unread = IsNewMail();
    if (unread && pMainMenu) pMainMenu->PopTipMsg("%s", kNewMail);
    showMailButton(unread);
    return true;
}

bool UserData::_RecvMailTaken(PacketReader& reader) {
    const uint32_t id = reader.U32(0);
    if (reader.IsShort()) return false;
    auto found = mails.find(int(id));
    // An id that is not held counts as handled; false is kept for a short packet.
    if (found == mails.end()) return true;
    MailObj& mail = found->second;
    mail.byState = 6;
    mail.dwGold = 0;
    // The counts stay: without ids the mail shows no attachments and no take button.
    std::memset(mail.dwItemID, 0, sizeof mail.dwItemID);
    std::memset(mail.dwItemTag, 0, sizeof mail.dwItemTag);
    if (MailMenu* menu = mailMenu()) {
        // The current row is selected again, so the open window takes up the changed mail.
        menu->SelectReadMail(menu->nSelect);
        menu->byBoxDirty = 1;
    }
    return true;
}

// Takes two layouts: a single 32-bit id, or a 16-bit count followed by that many ids. Ids not held
// are passed over, as erasing a missing key does nothing.
bool UserData::_RecvMailDeleted(PacketReader& reader, bool list) {
    if (!list) {
        const uint32_t id = reader.U32(0);
        if (reader.IsShort()) return false;
        mails.erase(int(id));
    } else {
        const uint16_t n = reader.U16(0);
        if (reader.IsShort()) return false;
        // Only the ids that arrived whole are taken.
        const size_t fit = (reader.Size() - 2) / 4;
        // The smaller of the announced and the arrived count wins: n = 5 in a payload of 14 bytes
        // gives (14 - 2) / 4 = 3, so three mails go. The short test above ensures at least 2
        // bytes, so the subtraction cannot wrap.
        const size_t count = n < fit ? n : fit;
        for (size_t i = 0; i < count; ++i) mails.erase(int(reader.U32(2 + 4 * i)));
    }
    if (MailMenu* menu = mailMenu()) {
        // Must follow the erasing, or the window's list would still be built with the deleted
        // mails.
        menu->RefreshMailTmpList();
        menu->byBoxDirty = 1;
    }
    showMailButton(IsNewMail());
    return true;
}

// The payload is a 32-bit action and then the form's name up to the end. An empty name looks up no
// form and ends like an unknown one.
bool UserData::_RecvForm(PacketReader& reader) {
    const uint32_t action = reader.U32(0);
    const std::string name = reader.TailText(4);
    if (reader.IsShort()) return false;
    DForm* form = pMainInterface && !name.empty() ? pMainInterface->GetDForm(name.c_str()) : nullptr;
    if (!form) return true;  // a form this interface does not have
    if (action == FORM_OPEN)
        form->Open(1);
    else if (action == FORM_CLOSE)
        form->Close();
    return true;
}

// The record owns the items of the viewed player. Each pointer is nulled after its delete, so a
// second call deletes nothing twice.
void UserData::_ClearViewItems() {
    for (ItemObj*& item : viewUser.pItems) {
        delete item;
        item = nullptr;
    }
}

bool UserData::_RecvPlayerView(PacketReader& reader) {
    // Read into a local first, so a short packet leaves the view shown before, and its items,
    // untouched.
    ClientUserInfo view;
    if (!RankCenter::ReadUserInfo(reader, view)) {
        reader.Bytes(0, kViewRecord);  // marks short
        return false;
    }
    // Must precede the assignment, which overwrites the item pointers and would leak the old
    // items.
    _ClearViewItems();
    viewUser = view;
    for (int s = 0; s < kViewSlots; ++s) {
        if (view.byItemLen[s] == 0 || !itemCenter) continue;
        viewUser.pItems[s] = itemCenter->CreateItemByData(reinterpret_cast<const char*>(view.itemData[s]), view.byItemLen[s]);
    }
    // The window gets the address of the member, not of the local view, which is gone when this
    // method returns.
    if (pMainMenu && pMainMenu->pSelObjInfoMenu) pMainMenu->pSelObjInfoMenu->Open(&viewUser);
    return true;
}

// False means only that a fixed field did not arrive whole. A missing window, an unknown dungeon
// or a command not listed here returns true, so the packet counts as handled.
bool UserData::_RecvWindowPacket(uint8_t cmd, PacketReader& reader) {
    switch (cmd) {
    case CMD_TEAM_COPY_ASK: {
        const uint16_t copy = reader.U16(0);
        if (reader.IsShort()) return false;
        MCopyConfig* table = MCopyConfig::GetInstance();
        MCopyBase* base = table ? table->GetMCopy(copy) : nullptr;
        if (!base || !pMainMenu) return true;  // a dungeon this client does not know
        char text[160];
        std::snprintf(text, sizeof text, kTeamCopyAsk, base->strName.c_str());
        // The dungeon number itself travels in the user pointer, and fun_cbTeamMCopy casts it
        // back, so nothing has to be allocated or freed for the question.
        pMainMenu->PopAskMsgBox(text, fun_cbTeamMCopy, reinterpret_cast<void*>(uintptr_t(copy)), 1);
        return true;
    }
    case CMD_COPY_CARDS: {
        const uint16_t copy = reader.U16(0);
        const uint8_t cards = reader.U8(2);
        if (reader.IsShort()) return false;
        // The reward cards end a dungeon run: auto-play stops.
        AutoMenu* autoPlay = pMainMenu ? pMainMenu->pAutoMenu : nullptr;
        // Does not depend on the award window: auto-play stops even when there is none to open.
        if (autoPlay && autoPlay->bActive) autoPlay->SwitchActive(false, 0, 0);
        if (pMainMenu && pMainMenu->pMCAwardMenu) pMainMenu->pMCAwardMenu->OpenForm(copy, cards);
        return true;
    }
    case CMD_ONE_CARD: {
        const uint32_t item = reader.U32(0);
        if (reader.IsShort()) return false;
        if (pMainMenu && pMainMenu->pMCAwardMenu) pMainMenu->pMCAwardMenu->SetCardItem(item);
        return true;
    }
    case CMD_ALL_CARDS: {
        const uint16_t n = reader.U16(0);
        if (reader.IsShort()) return false;
        // Only the cards that arrived whole.
        const size_t fit = (reader.Size() - 2) / 4;
        // With n = 4 and a payload of 10 bytes, (10 - 2) / 4 = 2 cards are taken. The vector lives
        // only for this case, so SetCardItems must not keep the pointer it is given.
        std::vector<unsigned long> items(n < fit ? n : fit);
        for (size_t i = 0; i < items.size(); ++i) items[i] = reader.U32(2 + 4 * i);
        if (pMainMenu && pMainMenu->pMCAwardMenu) pMainMenu->pMCAwardMenu->SetCardItems(items.data(), int(items.size()));
        return true;
    }
    case CMD_TEAM_SEARCH:
        if (!pMainMenu || !pMainMenu->pMapCopyMenu) return true;
        // The search time is set before the box opens, and the same menu goes to the callback as
        // its user pointer.
        pMainMenu->pMapCopyMenu->dwSearchStart = xnGetTickCount();
        pMainMenu->PopAskMsgBox(kTeamSearch, fun_cbMCopyTeam, pMainMenu->pMapCopyMenu, 2);
        return true;
    case CMD_LEGION_QUEST:
    case CMD_LEGION_QUEST2:
        // The payload is not read; both commands only mark the window for a refresh.
        if (pMainMenu && pMainMenu->pFamilyQuestMenu) pMainMenu->pFamilyQuestMenu->byDirty = 1;
        return true;
    case CMD_TEAM_LOOT: {
        const uint32_t item = reader.U32(0);
        if (reader.IsShort()) return false;
        if (pMainMenu && pMainMenu->pTeamDropMenu) pMainMenu->pTeamDropMenu->AddItem(item);
        return true;
    }
    case CMD_LOOT_SHOWN: {
        // This id is 16 bits wide, while the one of CMD_TEAM_LOOT takes 32.
        const uint16_t item = reader.U16(0);
        if (reader.IsShort()) return false;
        if (pMainMenu && pMainMenu->pDropShowMenu) pMainMenu->pDropShowMenu->AddItem(item);
        return true;
    }
    case CMD_BET_RESULT:
    case CMD_BET_RESULT_EX: {
        const uint8_t kind = reader.U8(0);
        // The value follows the kind byte directly, at offset 1. Both bet commands share this
        // layout and differ only in the method that receives it.
        const int32_t value = reader.I32(1);
        if (reader.IsShort()) return false;
        LuckBetMenu* bet = pMainMenu ? pMainMenu->pLuckBetMenu : nullptr;
        if (bet && cmd == CMD_BET_RESULT) bet->GetResult(kind, value);
        if (bet && cmd == CMD_BET_RESULT_EX) bet->GetResultEx(kind, value);
        return true;
    }
    case CMD_INVITE_INFO: {
        // One byte larger than the field, so a code that fills its full width still ends in a
        // zero.
        char code[kInviteCode + 1] = {0};
        reader.CopyText(0, kInviteCode, code, sizeof code);
        const int32_t invited = reader.I32(kInviteCode), claimed = reader.I32(kInviteCode + 4);
        if (reader.IsShort()) return false;
        if (pMainMenu && pMainMenu->pInviteAwardMenu) pMainMenu->pInviteAwardMenu->SetInvInfo(code, invited, claimed);
        return true;
    }
    case CMD_NOTICE_TEXT: {
        std::string text = reader.TailText(0);
        // Taking &text[0] gives a writable buffer, valid even for an empty text, where it points
        // at the terminator. It lasts only until this case ends, so InitNotice must copy what it
        // keeps.
        if (pMainMenu && pMainMenu->pNoticeMenu) pMainMenu->pNoticeMenu->InitNotice(&text[0]);
        return true;
    }
    case CMD_FORT_NOTICE:
        fortNotice = 1;
        return true;
    case CMD_GRANT_SKILL:
        // The three grants carry no payload that is read; the command alone decides which option
        // is ticked and which key is stored.
        grantOption(&AutoMenu::bAutoSkill, "set_autoskill_%u", uin);
        return true;
    case CMD_GRANT_FIX:
        grantOption(&AutoMenu::bAutoFix, "set_autofix_%u", uin);
        return true;
    case CMD_GRANT_BUY:
        grantOption(&AutoMenu::bAutoBuy, "set_autobuy_%u", uin);
        return true;
    case CMD_OPEN_WINDOW: {
        const uint32_t window = reader.U32(0);
        if (reader.IsShort()) return false;
        if (pMainMenu) pMainMenu->OpenServerWindow(window);
        return true;
    }
    case CMD_MENU_VALUE: {
        const uint16_t value = reader.U16(0);
        if (reader.IsShort()) return false;
        if (pMainMenu) pMainMenu->wMenuValue = value;
        return true;
    }
    default:
        return true;
    }
}
