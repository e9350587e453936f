/*
 * Turns chat packets into bounded lists of lines, announcements and shown items, and sends the
 * player's own lines. PacketProcess decodes and checks sizes, then hands over to the Add methods,
 * which own the filtering, masking and trimming. A chat line is stored as a separate heap copy in
 * each list, so every list can drop its oldest entries without regard to the others. byPageChanged
 * and byRecentChanged are raised whenever the lines behind them change.
 */
#include "state/ChatCenter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/xnList.h"
#include "data/RandNameConfig.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ChatInfo.h"
#include "state/ChatPacket.h"
#include "state/ItemCenter.h"
#include "state/ItemDisplay.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapObj.h"

namespace CP = ChatPacket;

namespace {

constexpr int kViewOnlyTip = 6;  // tooltip mode without action buttons

const char kItemExpired[] = "\xce\xef\xc6\xb7\xd0\xc5\xcf\xa2\xd2\xd1\xb9\xfd\xc6\xda";  // 物品信息已过期
const char kFriendOffline[] = "\xb8\xc3\xba\xc3\xd3\xd1\xb2\xbb\xd4\xda\xcf\xdf\xa3\xa1";  // 该好友不在线！

void tip(const char* gbk) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", gbk);
}

// Keys count from 1: index 0 is stored as "chatsystemset1". Loading and saving both go through
// here, so they stay in step.
std::string setKey(int index) {
    char key[32];
    std::snprintf(key, sizeof key, "chatsystemset%d", index + 1);
    return key;
}

// Copies text into a fixed field, cut at a character boundary, always terminated.
void copyField(char* dst, size_t width, const char* text) {
    // The zero fill supplies the terminator, as at most width - 1 bytes are copied. With width 8,
    // four two-byte characters are limited to 7 bytes and then cut to 6, so no half character
    // remains. Null text leaves the field empty.
    std::memset(dst, 0, width);
    if (!text) return;
    const size_t n = PacketReader::GbkCutLength(text, strnlen(text, width - 1));
    std::memcpy(dst, text, n);
}

void maskForbidden(char* text) {
    if (RandNameConfig* names = RandNameConfig::GetInstance()) names->CheckForbid(text);
}

} // namespace

// pItem is null when the item could not be built, which delete accepts.
ShowItemObj::~ShowItemObj() { delete pItem; }

ChatCenter::ChatCenter() {
    for (int i = 0; i < kPageCount; i++) pListPage[i] = xnList::Create();
    pListShowItem = xnList::Create();
    pListRecent = xnList::Create();
    pListSystem = xnList::Create();
    pListBanner = xnList::Create();
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    // A missing key reads as false, which leaves the page's channel unmuted.
    for (int i = 0; i < kPageCount; i++) bySysSet[i] = store->getBoolForKey(setKey(i), false) ? 1 : 0;
}

ChatCenter::~ChatCenter() {
    // The entries are deleted while the lists still exist; only then are the lists themselves
    // freed.
    ClearList();
    for (int i = 0; i < kPageCount; i++) pListPage[i]->Free();
    pListShowItem->Free();
    pListRecent->Free();
    pListSystem->Free();
    pListBanner->Free();
}

void ChatCenter::_clearLines(xnList* list) {
    while (list->nCount) delete static_cast<ChatInfo*>(list->Delete(0));
}

void ChatCenter::_clearSystem(xnList* list) {
    while (list->nCount) delete static_cast<ChatSystemMsg*>(list->Delete(0));
}

void ChatCenter::ClearList() {
    for (int i = 0; i < kPageCount; i++) _clearLines(pListPage[i]);
    _clearLines(pListRecent);
    _clearSystem(pListSystem);
    _clearSystem(pListBanner);
    while (pListShowItem->nCount) delete static_cast<ShowItemObj*>(pListShowItem->Delete(0));
    byPageChanged = 1;
    byRecentChanged = 1;
}

void ChatCenter::SaveSystemSet() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    for (int i = 0; i < kPageCount; i++) store->setBoolForKey(setKey(i), bySysSet[i] != 0);
    store->flush();
}

// Types without a page of their own, system lines among them, go to page 0.
int ChatCenter::PageOfType(uint8_t type) {
    switch (type) {
    case CP::TYPE_WORLD: return 1;
    case CP::TYPE_COUNTRY: return 2;
    case CP::TYPE_PRIVATE: return 6;
    case CP::TYPE_NEARBY: return 3;
    case CP::TYPE_TEAM: return 5;
    case CP::TYPE_LEGION: return 4;
    default: return 0;
    }
}

// The inverse of PageOfType for channels 1 to 6: channel 4 gives TYPE_LEGION, which maps back to
// page 4. Other channels give 0.
uint8_t ChatCenter::TypeOfChannel(int channel) {
    static const uint8_t kTypes[] = {0, CP::TYPE_WORLD, CP::TYPE_COUNTRY, CP::TYPE_NEARBY,
                                     CP::TYPE_LEGION, CP::TYPE_TEAM, CP::TYPE_PRIVATE};
    return channel >= 1 && channel <= 6 ? kTypes[channel] : 0;
}

// Takes ownership of line. Trimming starts at the front, so the line just added is the last to go.
void ChatCenter::_append(xnList* list, ChatInfo* line, int bound) {
    list->Add(line);
    while (list->nCount > bound) delete static_cast<ChatInfo*>(list->Delete(0));
}

// Returns 1 for every packet of the group, including short ones and unknown commands.
int ChatCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CP::CMD_MESSAGE: {
        // One check covers all the fixed offsets read below.
        if (!r.Has(0, CP::kMsgSize)) {
            engine::logf(engine::LogLevel::Warn, "chat: short line (%zu bytes)", r.Size());
            break;
        }
        ChatInfo line{};
        line.byType = r.U8(CP::kMsgType);
        r.CopyText(CP::kMsgName, CP::kNameWidth, line.szName, sizeof line.szName);
        line.dwUin = r.U32(CP::kMsgUin);
        line.bySenderVip = r.U8(CP::kMsgVip);
        r.CopyText(CP::kMsgTargetName, CP::kNameWidth, line.szTargetName, sizeof line.szTargetName);
        line.dwTargetUin = r.U32(CP::kMsgTargetUin);
        line.byTargetVip = r.U8(CP::kMsgTargetVip);
        // A line never shows more links than it has room for.
        const uint32_t links = r.U32(CP::kMsgLinkCnt);
        // Compared while unsigned, so a count such as 0xFFFFFFFF becomes kMaxLinks instead of
        // turning negative in the cast.
        line.nLinkCnt = int32_t(links > uint32_t(CP::kMaxLinks) ? CP::kMaxLinks : links);
        // All slots are read whatever the count says; each takes 8 bytes, so slot 2 has its show
        // id at +16 and its item id at +20.
        for (int k = 0; k < CP::kMaxLinks; k++) {
            line.xLinks[k].dwShowID = r.U32(CP::kMsgLinks + 8 * k);
            line.xLinks[k].dwItemID = r.U32(CP::kMsgLinks + 8 * k + 4);
        }
        r.CopyText(CP::kMsgText, CP::kTextWidth, line.szText, sizeof line.szText);
        AddMsg(&line);
        break;
    }
    case CP::CMD_SHOW_ITEM: {
        if (!r.Has(0, CP::kShowSize)) {
            engine::logf(engine::LogLevel::Warn, "chat: short shown item (%zu bytes)", r.Size());
            break;
        }
        if (r.U8(CP::kShowFound) == 0) {
            tip(kItemExpired);
            break;
        }
        const uint32_t length = r.U32(CP::kShowDataLen);
        // The announced length is limited to the data field's width, so the item builder is not
        // told of more bytes than the field has.
        AddShowItem(r.U32(CP::kShowID), r.Bytes(CP::kShowData, CP::kShowDataWidth),
                    int(length > CP::kShowDataWidth ? CP::kShowDataWidth : length));
        break;
    }
    case CP::CMD_SYSTEM: {
        // Only the head is required; the text is whatever follows and may be empty.
        if (!r.Has(0, CP::kSysText)) {
            engine::logf(engine::LogLevel::Warn, "chat: short announcement (%zu bytes)", r.Size());
            break;
        }
        const uint8_t kind = r.U8(CP::kSysKind);
        const int32_t repeat = r.I32(CP::kSysRepeat);
        const std::string text = r.TailText(CP::kSysText);
        AddSystemMsg(text.c_str(), kind, repeat);
        break;
    }
    case CP::CMD_SIMPLE: {
        const std::string text = r.TailText(0);
        AddSimplemsg(text.c_str());
        break;
    }
    case CP::CMD_OFFLINE:
        tip(kFriendOffline);
        break;
    default:
        break;
    }
    return 1;
}

// A muted page drops the line before anything is allocated, but system lines pass regardless. The
// input is copied, so the caller keeps its own.
void ChatCenter::AddMsg(const ChatInfo* in) {
    if (!in) return;
    const int page = PageOfType(in->byType);
    if (bySysSet[page] && in->byType != CP::TYPE_SYSTEM) return;
    ChatInfo* line = new ChatInfo(*in);
    // Callers may pass a ChatInfo that did not come from a packet, so terminators and the link
    // count are enforced again here.
    line->szName[sizeof line->szName - 1] = 0;
    line->szTargetName[sizeof line->szTargetName - 1] = 0;
    line->szText[sizeof line->szText - 1] = 0;
    if (line->nLinkCnt < 0) line->nLinkCnt = 0;
    if (line->nLinkCnt > CP::kMaxLinks) line->nLinkCnt = CP::kMaxLinks;
    // Masked before the copies are made, so every list and the speaker on the map get the same
    // text.
    maskForbidden(line->szText);
    // The page owns line from here on. It is the newest entry and survives the trim, which is why
    // it can still be read below.
    _append(pListPage[kPageAll], line, kMaxPageLines);
    if (line->byType == CP::TYPE_NEARBY && g_pMapCenter) {
        // Applies only if the sender is currently among the map's players.
        if (MapAIObj* speaker = g_pMapCenter->GetMapObj(MAPOBJ_PLAYER, line->dwUin)) speaker->SetTalkInfo(line);
    }
    _append(pListPage[page], new ChatInfo(*line), kMaxPageLines);
    _append(pListRecent, new ChatInfo(*line), kMaxRecent);
    byPageChanged = 1;
    byRecentChanged = 1;
}

// Skips the mute settings that AddMsg applies. The text is cut to the field and masked first, then
// copied for page 0.
void ChatCenter::AddSimplemsg(const char* text) {
    ChatInfo* line = new ChatInfo{};
    line->byType = CP::TYPE_PLAIN;
    copyField(line->szText, sizeof line->szText, text);
    maskForbidden(line->szText);
    _append(pListRecent, line, kMaxRecent);
    byRecentChanged = 1;
    _append(pListPage[0], new ChatInfo(*line), kMaxPageLines);
    byPageChanged = 1;
}

// Kind 7 goes to the banner queue and is repeated as a plain chat line; other kinds only wait in
// pListSystem. The queued text stays unmasked, since AddSimplemsg masks its own copy.
void ChatCenter::AddSystemMsg(const char* text, unsigned char kind, int repeat) {
    ChatSystemMsg* msg = new ChatSystemMsg{};
    msg->byKind = kind;
    copyField(msg->szText, sizeof msg->szText, text);
    msg->nRepeat = repeat;
    xnList* queue = kind == 7 ? pListBanner : pListSystem;
    queue->Add(msg);
    while (queue->nCount > kMaxSystemMsgs) delete static_cast<ChatSystemMsg*>(queue->Delete(0));
    if (kind == 7) AddSimplemsg(msg->szText);
}

// The entry is stored even when no item could be built, so users of GetShowInfo must expect a null
// pItem. Dropping an old entry deletes its item as well.
void ChatCenter::AddShowItem(uint32_t showId, const uint8_t* data, int length) {
    ShowItemObj* shown = new ShowItemObj;
    shown->dwShowID = showId;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    if (items && data && length > 0) shown->pItem = items->CreateItemByData(reinterpret_cast<const char*>(data), length);
    pListShowItem->Add(shown);
    if (shown->pItem) ShowItemTooltip(shown->pItem, kViewOnlyTip);
    while (pListShowItem->nCount > kMaxShowItems) delete static_cast<ShowItemObj*>(pListShowItem->Delete(0));
}

// Returns the oldest match. The id is compared as unsigned, so a negative int matches the show id
// with the same bits.
ShowItemObj* ChatCenter::GetShowInfo(int id) {
    for (int i = 0; i < pListShowItem->nCount; i++) {
        ShowItemObj* item = static_cast<ShowItemObj*>(pListShowItem->pItems[i]);
        if (item->dwShowID == uint32_t(id)) return item;
    }
    return nullptr;
}

void ChatCenter::RequestForItemInfo(int id) {
    PacketWriter w(kGroup, CP::CMD_ASK_ITEM, 4);
    w.PutU32(0, uint32_t(id));
    SendPacket(w.Packet());
}

// Sends nothing for null or empty text. The line is not added to the local lists here.
void ChatCenter::SendMsg(unsigned char type, const char* text, const int* items, int count) {
    if (!text || !*text) return;
    // The line is bounded by what one packet can carry.
    size_t length = strnlen(text, ZPACKET_MAX_DATA - CP::kSendText - 1);
    // Cutting at a character boundary can only shorten the text, so head, text and the extra byte
    // still fit in ZPACKET_MAX_DATA.
    length = PacketReader::GbkCutLength(text, length);
    // A null items pointer means no links, whatever count says.
    if (count < 0 || !items) count = 0;
    if (count > CP::kMaxLinks) count = CP::kMaxLinks;
    PacketWriter w(kGroup, CP::CMD_SEND, uint16_t(CP::kSendText + length + 1));
    w.PutU8(CP::kSendType, type);
    w.PutU32(CP::kSendCount, uint32_t(count));
    for (int k = 0; k < count; k++) w.PutU32(CP::kSendItems + 4 * k, uint32_t(items[k]));
    // The text starts at the fixed kSendText offset, however many item slots were filled.
    w.PutBytes(CP::kSendText, text, length);
    SendPacket(w.Packet());
}
