/*
 * Carries mails between roles: _send charges the writer, takes the attachments from the bag,
 * stores the mail and passes it to the recipient, and OnEntered sends the stored mails again at
 * each entry. OnRequest also handles reading, deleting and taking, where gold goes to the purse
 * and items to the bag. MailItemGroup answers questions about an attachment before it is taken,
 * finding mail and slot from the tag that Record put in the packet. The store holds the mails, and
 * state 6 marks one whose attachments can no longer be taken or looked at.
 */
#include "MailGroup.h"

#include <cstring>
#include <string>
#include <utility>

#include "FriendGroup.h"
#include "ItemGroup.h"
#include "LineServer.h"
#include "MapGroup.h"
#include "ServerWorld.h"
#include "QuestGroup.h"
#include "TeamGroup.h"
#include "core/xnTime.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"
#include "windows/social/MailPacket.h"

namespace {

namespace PP = PlayerPacket;
namespace MP = MailPacket;
using Updates = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;

// GBK: "邮件发送成功", "没有找到该玩家", "不能给自己发送邮件", "金币不足", "附件物品不存在".
const char kSent[] = "\xd3\xca\xbc\xfe\xb7\xa2\xcb\xcd\xb3\xc9\xb9\xa6";  // 邮件发送成功
const char kNobody[] = "\xc3\xbb\xd3\xd0\xd5\xd2\xb5\xbd\xb8\xc3\xcd\xe6\xbc\xd2";  // 没有找到该玩家
const char kSelf[] = "\xb2\xbb\xc4\xdc\xb8\xf8\xd7\xd4\xbc\xba\xb7\xa2\xcb\xcd\xd3\xca\xbc\xfe";  // 不能给自己发送邮件
const char kNoGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";  // 金币不足
const char kNoItem[] = "\xb8\xbd\xbc\xfe\xce\xef\xc6\xb7\xb2\xbb\xb4\xe6\xd4\xda";  // 附件物品不存在
constexpr uint32_t kMailDays = 30;
constexpr uint8_t kStateRead = 5;

// Sends the bag's changes in the order they were collected; the first of each pair is the command,
// the second the payload.
void sendUpdates(LineServer& line, Session& session, const Updates& updates) {
    for (const auto& u : updates) line.Send(session, AmzDataManager::kGroup, u.first, u.second);
}

}  // namespace

MailGroup::MailGroup(FriendGroup& friends, ItemGroup& items, RolePurse& purse)
    : m_friends(friends), m_items(items), m_purse(purse) {}

uint8_t MailGroup::Group() const { return PP::kGroup; }

// Text longer than kMailTextMax - 1 bytes is cut, and the packet is sized one byte beyond the text
// that is copied.
std::vector<uint8_t> MailGroup::Record(const TestStore::Mail& mail) {
    const size_t n = mail.text.size() < PP::kMailTextMax - 1 ? mail.text.size() : PP::kMailTextMax - 1;
    PacketWriter w(PP::kGroup, PP::CMD_MAIL, uint16_t(PP::kMailText + n + 1));
    w.PutU32(0, mail.id);
    w.PutU32(4, mail.fromId);
    w.PutText(PP::kMailSender, PP::kMailSenderWidth, mail.fromName.c_str(), PP::kMailSenderWidth - 1);
    w.PutU8(PP::kMailState, mail.state);
    w.PutU32(PP::kMailGold, mail.gold);
    for (int i = 0; i < MP::kWriteSlots; ++i) {
        w.PutU32(PP::kMailItemIds + 4 * size_t(i), uint32_t(mail.itemBase[i]));
        w.PutU32(PP::kMailItemCounts + 4 * size_t(i), uint32_t(mail.itemCount[i]));
        // Only filled slots get a tag, so the client has none to ask about for an empty one.
        if (mail.itemBase[i] != 0) w.PutU32(PP::kMailItemTags + 4 * size_t(i), AttachmentTag(mail.id, i));
    }
    w.PutU32(PP::kMailExpire, mail.expire);
    w.PutBytes(PP::kMailText, mail.text.data(), n);
    return payloadOf(w);
}

// Numbers each slot of each mail differently as long as slot stays below kMailItems. Slot 2 of
// mail 7 gives the base plus 7 * kMailItems + 2; MailItemGroup gets 7 back by division and 2 as
// the remainder.
uint32_t MailGroup::AttachmentTag(uint32_t mailId, int slot) {
    return kAttachmentTagBase + mailId * uint32_t(PP::kMailItems) + uint32_t(slot);
}

void MailGroup::_tip(LineServer& line, Session& session, const char* text) {
    // The + 1 sends the text's closing zero byte too.
    line.Send(session, PP::kGroup, PP::CMD_TIP, std::vector<uint8_t>(text, text + std::strlen(text) + 1));
}

void MailGroup::_gold(LineServer& line, Session& session, uint32_t gold) {
    line.Send(session, PP::kGroup, PP::CMD_VALUE, QuestGroup::Value(PP::VAL_MONEY, gold));
}

void MailGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    // The server's clock, the one the activity calendar and online time follow (the test
    // clock in tests), so a mail's thirty days can be stepped.
    const uint32_t now = xnGetSecCount();
    TestStore& store = line.World().Store();
    for (const TestStore::Mail& mail : store.Mails(role.id)) {
        // A mail whose expiry equals the present second already counts as expired; it is deleted
        // and not sent.
        if (mail.expire <= now) {
            store.DeleteMail(role.id, mail.id);
            continue;
        }
        line.Send(session, PP::kGroup, PP::CMD_MAIL, Record(mail));
    }
}

// Checks come first, then payment, then the items, then the store. A failure after the payment
// must therefore undo both gold and items, while the earlier returns have changed nothing.
ProtocolGroup::Answer MailGroup::_send(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    if (!in.Has(0, MP::kSendSize)) return Answer::Malformed;
    TestStore& store = line.World().Store();
    const std::string to = in.Text(MP::kSendTo, MP::kSendToWidth);
    std::string text = in.Text(MP::kSendText, MP::kSendTextWidth);
    // GBK characters can take two bytes, so the length to keep is asked of GbkCutLength instead of
    // cutting at the byte limit.
    text.resize(PacketReader::GbkCutLength(text.c_str(), text.size() < MP::kSendTextMax ? text.size() : MP::kSendTextMax));
    const uint32_t gold = in.U32(MP::kSendGold);
    TestStore::Role writer, recipient;
    if (!store.FindRole(session.roleId, &writer)) return Answer::Malformed;
    if (to.empty() || to.size() > MP::kSendToMax || !store.FindRoleByName(to, &recipient)) {
        _tip(line, session, kNobody);
        return Answer::Handled;
    }
    // Compared by id, after the name was resolved to a role.
    if (recipient.id == writer.id) {
        _tip(line, session, kSelf);
        return Answer::Handled;
    }
    // The fee grows with the writer's level and comes on top of the gold sent. The sum is 64 bits
    // wide, because gold alone may fill 32 bits.
    const uint64_t cost = uint64_t(writer.level) * MP::kFeePerLevel + gold;
    if (!m_purse.PayGold(writer.id, cost)) {
        _tip(line, session, kNoGold);
        return Answer::Handled;
    }
    _gold(line, session, m_purse.Gold(writer.id));
    TestStore::Mail mail;
    mail.to = recipient.id;
    mail.fromId = writer.id;
    mail.fromName = writer.name;
    mail.text = text;
    mail.gold = gold;
    // Thirty days are 2,592,000 seconds, counted on the same clock that OnEntered compares with.
    mail.expire = xnGetSecCount() + kMailDays * 86400u;
    Updates updates;
    ItemGroup::Item taken[MP::kWriteSlots];
    int takenCount = 0;
    bool ok = true;
    for (int i = 0; i < MP::kWriteSlots && ok; ++i) {
        const int32_t index = in.I32(MP::kSendIndexes + 4 * size_t(i));
        const int32_t count = in.I32(MP::kSendCounts + 4 * size_t(i));
        // Index 0 means an empty slot. Filled ones are packed to the front: with slot 0 empty and
        // slot 1 filled, the item becomes attachment 0 of the mail.
        if (index == 0) continue;
        ok = m_items.TakeItem(writer.id, index, count, &taken[takenCount], &updates);
        if (!ok) break;
        mail.itemBase[takenCount] = taken[takenCount].base;
        mail.itemCount[takenCount] = taken[takenCount].count;
        // Extension values are stored only for items that have them; for the others the list stays
        // empty.
        if (ItemGroup::HasEx(taken[takenCount]))
            mail.itemEx[takenCount].assign(taken[takenCount].ex, taken[takenCount].ex + ItemObj::EX_MAX);
        ++takenCount;
    }
    if (!ok || !store.AddMail(mail)) {
        // Nothing is lost: what was taken goes back.
        for (int i = 0; i < takenCount; ++i) m_items.GiveItem(writer.id, taken[i], &updates);
        sendUpdates(line, session, updates);
        _gold(line, session, m_purse.AddGold(writer.id, cost));
        _tip(line, session, kNoItem);
        return Answer::Handled;
    }
    sendUpdates(line, session, updates);
    // The mail is stored by now, so a recipient who is not in the game gets it from OnEntered at
    // the next entry.
    m_friends.SendToRole(recipient.id, PP::kGroup, PP::CMD_MAIL, Record(mail));
    _tip(line, session, kSent);
    return Answer::Handled;
}

ProtocolGroup::Answer MailGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case MP::CMD_SEND:
    case PP::REQ_TAKE_MAIL:
    case PP::REQ_READ_MAIL:
    case PP::REQ_DELETE_MAIL:
    case PP::REQ_DELETE_MAILS:
        break;
    default:
        return Answer::Unknown;
    }
    // Mails belong to a role, so these commands are Malformed until one is entered.
    if (session.roleId == 0) return Answer::Malformed;
    if (r.cmd == MP::CMD_SEND) return _send(line, session, r);
    TestStore& store = line.World().Store();
    const uint32_t me = session.roleId;
    PacketReader in(r.payload.data(), r.payload.size());
    if (r.cmd == PP::REQ_DELETE_MAILS) {
        const uint16_t n = in.U16(0);
        // The payload is a 16-bit count and 4 bytes per id: 3 ids need 14 bytes. The check also
        // keeps the copy for the answer inside the payload.
        if (in.IsShort() || size_t(n) * 4 + 2 > r.payload.size()) return Answer::Malformed;
        // Every listed id is confirmed; the store forgets the ones it holds, and the system's
        // welcome mail stays deleted.
        for (size_t i = 0; i < n; ++i) {
            const uint32_t id = in.U32(2 + 4 * i);
            if (id == TeamGroup::kWelcomeMail) TeamGroup::WelcomeDeleted(store, me);
            store.DeleteMail(me, id);
        }
        // Echoes the count and the listed ids, without any bytes that follow them.
        line.Send(session, PP::kGroup, PP::CMD_MAILS_DELETED,
                  std::vector<uint8_t>(r.payload.begin(), r.payload.begin() + 2 + 4 * size_t(n)));
        return Answer::Handled;
    }
    const uint32_t id = in.U32(0);
    if (in.IsShort()) return Answer::Malformed;
    TestStore::Mail mail;
    // Looked up among the role's own mails, so the id of somebody else's mail is not found here.
    if (!store.FindMail(me, id, &mail)) return Answer::Unknown;  // not a stored mail
    const std::vector<uint8_t> idBytes(r.payload.begin(), r.payload.begin() + 4);
    switch (r.cmd) {
    case PP::REQ_READ_MAIL:
        // Only state 1 turns into read. State 6 stays as it is, so reading a mail cannot make its
        // attachments available again.
        if (mail.state == 1) store.SetMailState(me, id, kStateRead);
        return Answer::Handled;
    case PP::REQ_DELETE_MAIL:
        store.DeleteMail(me, id);
        line.Send(session, PP::kGroup, PP::CMD_MAIL_DELETED, idBytes);
        return Answer::Handled;
    case PP::REQ_TAKE_MAIL: {
        // The store marks the taking before anything is handed out; a repeated request stops here
        // and gives nothing twice.
        if (mail.state == 6 || !store.TakeMail(me, id)) return Answer::Handled;
        Updates updates;
        for (int i = 0; i < MP::kWriteSlots; ++i) {
            if (mail.itemBase[i] == 0 || mail.itemCount[i] <= 0) continue;
            ItemGroup::Item item;
            item.base = mail.itemBase[i];
            item.count = mail.itemCount[i];
            // Copies no more than EX_MAX values; those the mail does not hold keep the zero of a
            // new Item.
            for (size_t k = 0; k < mail.itemEx[i].size() && k < size_t(ItemObj::EX_MAX); ++k) item.ex[k] = mail.itemEx[i][k];
            m_items.GiveItem(me, item, &updates);
        }
        sendUpdates(line, session, updates);
        if (mail.gold) _gold(line, session, m_purse.AddGold(me, mail.gold));
        line.Send(session, PP::kGroup, PP::CMD_MAIL_TAKEN, idBytes);
        return Answer::Handled;
    }
    default:
        return Answer::Unknown;
    }
}

uint8_t MailItemGroup::Group() const { return ItemCenter::kGroup; }

// The request carries the tag at byte 4 and a serial at byte 8, and the serial is returned with
// the item's data. Tags below the attachment base are left as Unknown.
ProtocolGroup::Answer MailItemGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != ItemCenter::CMD_ASK_INFO) return Answer::Unknown;
    PacketReader in(r.payload.data(), r.payload.size());
    const uint32_t tag = in.U32(4);
    const uint32_t serial = in.U32(8);
    if (in.IsShort() || session.roleId == 0) return Answer::Malformed;
    if (tag < MailGroup::kAttachmentTagBase) return Answer::Unknown;
    const uint32_t mailId = (tag - MailGroup::kAttachmentTagBase) / uint32_t(PP::kMailItems);
    const int slot = int((tag - MailGroup::kAttachmentTagBase) % uint32_t(PP::kMailItems));
    // Only the recipient's own mail, and only while the attachment is still in it.
    TestStore::Mail mail;
    // The remainder can reach kMailItems - 1, so the slot is checked against kWriteSlots first,
    // before it indexes the mail's arrays.
    if (slot >= MP::kWriteSlots || !line.World().Store().FindMail(session.roleId, mailId, &mail) || mail.state == 6 ||
        mail.itemBase[slot] == 0)
        return Answer::Malformed;
    ItemGroup::Item item;
    item.base = mail.itemBase[slot];
    item.count = mail.itemCount[slot];
    for (size_t k = 0; k < mail.itemEx[slot].size() && k < size_t(ItemObj::EX_MAX); ++k) item.ex[k] = mail.itemEx[slot][k];
    // The tag serves as the item's index here, since an attachment has no index in the bag until
    // it is taken.
    const std::vector<uint8_t> data = ItemGroup::ItemData(int32_t(tag), item);
    PacketWriter w(ItemCenter::kGroup, ItemCenter::CMD_ITEM_INFO, uint16_t(8 + data.size()));
    w.PutU32(0, uint32_t(data.size()));
    w.PutU32(4, serial);
    w.PutBytes(8, data.data(), data.size());
    line.Send(session, ItemCenter::kGroup, ItemCenter::CMD_ITEM_INFO, payloadOf(w));
    return Answer::Handled;
}
