/*
 * Runs mails through the test server from writer to store to receiver and checks each side: the
 * bag and purse of the writer, the stored row, and the exact packets the receiver is sent. Walker
 * plays through the real client, while Rider and Sage are raw sockets whose received packets can
 * be searched afterwards. The helpers build requests, the payloads expected in answer, and
 * matchers for the waits. Where a test asserts that something did not come, it first lets the
 * server finish the earlier requests, since an absence cannot be waited for. One test works on the
 * store alone, with a file in the older table layout.
 */
#include <sqlite3.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "ItemGroup.h"
#include "MailGroup.h"
#include "RealPlayers.h"
#include "RolePurse.h"
#include "TeamGroup.h"
#include "core/xnTime.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "windows/social/MailPacket.h"

namespace {

namespace PP = PlayerPacket;
namespace MP = MailPacket;
using Bytes = std::vector<uint8_t>;

// GBK: "没有找到该玩家".
const char kNobody[] = "\xc3\xbb\xd3\xd0\xd5\xd2\xb5\xbd\xb8\xc3\xcd\xe6\xbc\xd2";
constexpr int32_t kPack = ItemGroup::kGiftBase;  // five of them at bag index 1 on entry


// Little-endian bytes as the packets carry them: 1000 (0x3E8) becomes E8 03 00 00.
Bytes u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The item is named by its bag index, not its base id. Count and index go into the first
// attachment slot only; no value is written for a further slot.
PacketWriter mailTo(const std::string& to, const char* text, uint32_t gold, uint32_t count, uint32_t index) {
    PacketWriter w(MP::kGroup, MP::CMD_SEND, uint16_t(MP::kSendSize));
    w.PutText(MP::kSendTo, MP::kSendToWidth, to.c_str());
    w.PutText(MP::kSendText, MP::kSendTextWidth, text);
    w.PutU32(MP::kSendGold, gold);
    w.PutU32(MP::kSendCounts, count);
    w.PutU32(MP::kSendIndexes, index);
    return w;
}

// The new mail (50/7) as the player record reads it.
Bytes mailRecord(const TestStore::Mail& m) {
    // The payload is one byte longer than the text, and PutBytes below copies only the characters,
    // which leaves a byte behind them for the terminator.
    PacketWriter w(PP::kGroup, PP::CMD_MAIL, uint16_t(PP::kMailText + m.text.size() + 1));
    w.PutU32(0, m.id);
    w.PutU32(4, m.fromId);
    w.PutText(PP::kMailSender, PP::kMailSenderWidth, m.fromName.c_str());
    // A mail that was just sent has state 1; once read and taken, the tests find it with state 6.
    w.PutU8(PP::kMailState, 1);
    w.PutU32(PP::kMailGold, m.gold);
    w.PutU32(PP::kMailItemIds, uint32_t(m.itemBase[0]));
    w.PutU32(PP::kMailItemCounts, uint32_t(m.itemCount[0]));
    // Tags of neighbouring mails lie kMailItems apart, so the slots of one mail never share a tag
    // with the next mail. A mail without an item in its first slot gets no tag written.
    if (m.itemBase[0]) w.PutU32(PP::kMailItemTags, MailGroup::kAttachmentTagBase + m.id * PP::kMailItems);
    w.PutU32(PP::kMailExpire, m.expire);
    w.PutBytes(PP::kMailText, m.text.data(), m.text.size());
    return payloadOf(w);
}

// Compares the whole payload, so a packet with extra or missing bytes does not match. The lambda
// keeps its own copy, as callers pass temporaries.
RawGameClient::Match exactly(uint8_t cmd, const Bytes& payload) {
    return [cmd, payload](const RawGameClient::Packet& p) { return p.group == PP::kGroup && p.cmd == cmd && p.payload == payload; };
}

// The amount is the new total in the purse, not the gain: callers pass the old gold plus what
// should have been added.
RawGameClient::Match gold(uint32_t amount) {
    return [amount](const RawGameClient::Packet& p) {
        PacketReader in(p.payload.data(), p.payload.size());
        return p.group == PP::kGroup && p.cmd == PP::CMD_VALUE && in.U8(0) == PP::VAL_MONEY && in.U32(1) == amount;
    };
}

}  // namespace

class RealMailTest : public RealPlayers {};

TEST_F(RealMailTest, AMailWithAnItemAndGoldLeavesTheWriterAtOnceAndReachesTheOnlineReceiver) {
    world->Purse().AddGold(walker.id, 5000);
    EnterWalker();
    EnterRaw(riderRaw, "rider01", rider);
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(kPack, 1) == 5; }));
    // Read only after the packs have shown up in the bag, so that the entry is over and the later
    // difference is the mail's cost alone.
    const uint32_t before = pChar->money;
    PacketWriter mail = mailTo("Rider", "for you", 100, 3, 1);
    Send(mail);
    // The fee (100 per level), the gold and three packs leave Walker at once.
    ASSERT_TRUE(Frames([&] {
        // Five packs less three leave two. The cost is the fee plus the gold sent: at level 20 it
        // would be 20 * 100 + 100 = 2100. Both are checked in one condition because the bag and
        // the purse may change in different frames.
        return items->GetItemCountByID(kPack, 1) == 2 && pChar->money == before - walker.level * MP::kFeePerLevel - 100;
    }));
    const std::vector<TestStore::Mail> stored = world->Store().Mails(rider.id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fromId, walker.id);
    EXPECT_EQ(stored[0].itemBase[0], kPack);
    EXPECT_EQ(stored[0].itemCount[0], 3);
    // Rider, online, gets the new mail at once.
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(PP::CMD_MAIL, mailRecord(stored[0]))));

    // Reading marks it read; taking puts the packs into Rider's bag and the gold into its
    // purse, once.
    const uint32_t riderGold = world->Purse().Gold(rider.id);
    PacketWriter read(PP::kGroup, PP::REQ_READ_MAIL, 4);
    read.PutU32(0, stored[0].id);
    ASSERT_TRUE(riderRaw.Send(read));
    PacketWriter take(PP::kGroup, PP::REQ_TAKE_MAIL, 4);
    take.PutU32(0, stored[0].id);
    ASSERT_TRUE(riderRaw.Send(take));
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(PP::CMD_MAIL_TAKEN, u32(stored[0].id))));
    // The wait also looks through packets that came earlier, so the order in which the server
    // sends the gold, the item and the taken answer does not matter.
    EXPECT_TRUE(riderRaw.WaitPacket(gold(riderGold + 100)));
    // A record packet starts with a list number, 1 for the item itself and 2 for its extension
    // values. The values follow as 32-bit numbers, so value n sits at kRecordHead + 4 * n.
    EXPECT_TRUE(riderRaw.WaitPacket([&](const RawGameClient::Packet& p) {
        PacketReader in(p.payload.data(), p.payload.size());
        return p.group == AmzDataManager::kGroup && p.cmd == AmzDataManager::CMD_RECORD &&
               in.U8(0) == 1 && in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_BASE) == kPack &&
               in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_COUNT) == 3;
    }));
    // The same request once more: the count of taken answers must stay at one and the gold must
    // not be paid again.
    ASSERT_TRUE(riderRaw.Send(take));
    Settled(riderRaw);
    EXPECT_EQ(riderRaw.ReceivedOf(PP::kGroup, PP::CMD_MAIL_TAKEN).size(), 1u);
    EXPECT_EQ(world->Purse().Gold(rider.id), riderGold + 100);
    TestStore::Mail after;
    // Taking does not remove the mail: the row is still found, only its state has moved on.
    ASSERT_TRUE(world->Store().FindMail(rider.id, stored[0].id, &after));
    EXPECT_EQ(after.state, 6);
}

TEST_F(RealMailTest, AnOfflineReceiverFindsItsMailAtEntryAndAWrongNameLosesNothing) {
    world->Purse().AddGold(rider.id, 5000);
    EnterRaw(riderRaw, "rider01", rider);
    // From here to the end of the test this number hides the gold() matcher.
    const uint32_t gold = world->Purse().Gold(rider.id);
    // Entry may bring tips of its own; these are cut off below so that only the two refusals are
    // compared.
    const size_t tipsBefore = Tips(riderRaw).size();
    // Nobody by that name, and a name one byte over the client's bound: refused, nothing taken.
    ASSERT_TRUE(riderRaw.Send(mailTo("Nobody", "lost?", 10, 1, 1)));
    ASSERT_TRUE(riderRaw.Send(mailTo(std::string(MP::kSendToMax + 1, 'S'), "lost?", 10, 1, 1)));
    Settled(riderRaw);
    const std::vector<std::string> tips = Tips(riderRaw);
    EXPECT_EQ(std::vector<std::string>(tips.begin() + long(tipsBefore), tips.end()), (std::vector<std::string>{kNobody, kNobody}));
    EXPECT_EQ(world->Purse().Gold(rider.id), gold);
    // A stack can leave the bag whole or in part, so neither a removal nor changed values may have
    // been sent.
    EXPECT_TRUE(riderRaw.ReceivedOf(AmzDataManager::kGroup, AmzDataManager::CMD_REMOVED).empty());
    EXPECT_TRUE(riderRaw.ReceivedOf(AmzDataManager::kGroup, AmzDataManager::CMD_VALUES).empty());

    // Sage is not in the game: the mail waits in the store for its entry.
    ASSERT_TRUE(riderRaw.Send(mailTo("Sage", "see you", 0, 5, 1)));
    // All five packs go, so the stack is reported as removed. The wait also makes sure the request
    // was handled before the store is read.
    ASSERT_TRUE(riderRaw.WaitPacket([](const RawGameClient::Packet& p) {
        return p.group == AmzDataManager::kGroup && p.cmd == AmzDataManager::CMD_REMOVED;
    }));
    const std::vector<TestStore::Mail> stored = world->Store().Mails(sage.id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].itemCount[0], 5);
    // No gold was put in, so only the fee is gone; the two refused mails cost nothing.
    EXPECT_EQ(world->Purse().Gold(rider.id), gold - rider.level * MP::kFeePerLevel);
    EnterRaw(sageRaw, "sage01", sage);
    EXPECT_TRUE(sageRaw.WaitPacket(exactly(PP::CMD_MAIL, mailRecord(stored[0]))));
}

namespace {

// Requests name the sword by its bag index, checks on items name it by its base id.
constexpr int32_t kSword = 10001, kSwordIndex = 2;

// Each value goes through uint32_t before the shift, so negative numbers split into bytes as well.
// 10001 (0x2711) gives 11 27 00 00.
Bytes i32s(std::initializer_list<int32_t> values) {
    Bytes out;
    for (int32_t v : values)
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    return out;
}

// The item data answer (53/15) for a plain-bag sword under its tag whose one socket is bored.
Bytes boredSwordInfo(uint32_t tag, uint32_t serial) {
    // The first field of the answer holds this size, which leaves out the 8 bytes of size and
    // serial in front; the packet itself is therefore 8 + data long.
    const size_t data = ItemCenter::kItemDataHead + ItemCenter::kExDataSize;
    PacketWriter w(ItemCenter::kGroup, ItemCenter::CMD_ITEM_INFO, uint16_t(8 + data));
    w.PutU32(0, uint32_t(data));
    w.PutU32(4, serial);
    // The item part starts at offset 8 with its list number, so its value n sits at 9 + 4 * n. The
    // extension part below has the same shape, starting kItemDataHead bytes later with list number
    // 2.
    w.PutU8(8, 1);
    w.PutU32(9 + 4 * ItemObj::VAL_INDEX, tag);
    w.PutU32(9 + 4 * ItemObj::VAL_BASE, uint32_t(kSword));
    w.PutU32(9 + 4 * ItemObj::VAL_COUNT, 1);
    const size_t ex = 8 + ItemCenter::kItemDataHead;
    w.PutU8(ex, 2);
    w.PutU32(ex + 1 + 4 * ItemObj::VAL_INDEX, tag);
    // The extension names its item by the same tag, which is also its own index here.
    w.PutU32(ex + 1 + 4 * ItemObj::EX_ITEM, tag);
    w.PutU32(ex + 1 + 4 * ItemObj::EX_BORED, 1);
    return payloadOf(w);
}

RawGameClient::Match infoAnswer() {
    return [](const RawGameClient::Packet& p) { return p.group == ItemCenter::kGroup && p.cmd == ItemCenter::CMD_ITEM_INFO; };
}

// The item request takes a plain function as its callback, so the result has to pass through a
// global. It is set to null before asking, so that a non-null value means the answer has come.
ItemObj* g_shown = nullptr;
void keepShown(ItemObj* item) { g_shown = item; }

}  // namespace

// An enhanced piece travels whole: its extension values go with the mail, the receiver's
// tooltip finds it under the mail's tag, and taking it puts it into the bag as it was sent.
TEST_F(RealMailTest, AMailedPieceKeepsItsExtensionsForTheTooltipAndTheBag) {
    world->Purse().AddGold(rider.id, 5000);
    world->Purse().AddGold(walker.id, 5000);
    EnterWalker();
    EnterRaw(riderRaw, "rider01", rider);
    EnterRaw(sageRaw, "sage01", sage);
    // Buying, boring and mailing go out without waits between them. The test relies on the server
    // handling one connection's requests in order; otherwise the sword would leave without its
    // socket.
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_BUY_SHOP, i32s({1, ItemCenter::kBoreStone, 1})));
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_BORE, i32s({kSwordIndex})));
    ASSERT_TRUE(riderRaw.Send(mailTo("Walker", "a bored sword", 0, 1, kSwordIndex)));
    // The last mail is tested for the sword, so one that arrived at entry does not end the wait.
    ASSERT_TRUE(Frames([&] { return !pChar->mails.empty() && pChar->mails.rbegin()->second.dwItemID[0] == uint32_t(kSword); }));
    const MailObj mail = pChar->mails.rbegin()->second;
    const uint32_t tag = MailGroup::kAttachmentTagBase + mail.dwMailID * PP::kMailItems;
    EXPECT_EQ(mail.dwItemTag[0], tag);
    EXPECT_EQ(mail.dwItemTag[1], 0u);

    // The client's own request for the tooltip gets the sword with its socket.
    g_shown = nullptr;
    pChar->itemCenter->GetItemInfoFormServer(0, int(tag), keepShown);
    ASSERT_TRUE(Frames([&] { return g_shown != nullptr; }));
    EXPECT_EQ(g_shown->GetVal(ItemObj::VAL_BASE), kSword);
    EXPECT_EQ(g_shown->GetExData(0, ItemObj::EX_BORED), 1);

    // Taken, the sword lands in Walker's bag with its socket, and Walker sends it on to Sage.
    ItemCenter* items = pChar->itemCenter;
    // Other swords in the bag would share the base id, so the socket picks out the mailed one.
    // Null until it has arrived, which lets the same lambda serve as the wait's condition and as
    // the lookup.
    auto bored = [&]() -> ItemObj* {
        std::list<ItemObj*> swords;
        items->GetItemByID(kSword, swords);
        for (ItemObj* s : swords)
            if (s->GetExData(0, ItemObj::EX_BORED) == 1) return s;
        return nullptr;
    };
    PacketWriter take(PP::kGroup, PP::REQ_TAKE_MAIL, 4);
    take.PutU32(0, mail.dwMailID);
    Send(take);
    ASSERT_TRUE(Frames([&] { return bored() != nullptr; }));
    // The bag index is read only now, since the sword gets its place in Walker's bag when it is
    // taken.
    PacketWriter onward = mailTo("Sage", "passed on", 0, 1, uint32_t(bored()->GetVal(ItemObj::VAL_INDEX)));
    Send(onward);
    RawGameClient::Packet got;
    ASSERT_TRUE(sageRaw.WaitPacket(
        Packet(PP::kGroup, PP::CMD_MAIL, [](PacketReader& in) { return in.U32(PP::kMailItemIds) == uint32_t(kSword); }), &got));
    PacketReader record(got.payload.data(), got.payload.size());
    const uint32_t sageMail = record.U32(0);
    const uint32_t sageTag = record.U32(PP::kMailItemTags);
    EXPECT_EQ(sageTag, MailGroup::kAttachmentTagBase + sageMail * PP::kMailItems);

    // The exact answer to Sage; none to a player whose mail it is not, nor for a tag one past
    // the mail's attachments or a request a byte short.
    PacketWriter ask(ItemCenter::kGroup, ItemCenter::CMD_ASK_INFO, 12);
    // The tag sits at offset 4 and the serial at offset 8; the server sends the serial back, so 77
    // must return in the answer.
    ask.PutU32(4, sageTag);
    ask.PutU32(8, 77);
    ASSERT_TRUE(riderRaw.Send(ask));
    Settled(riderRaw);
    EXPECT_TRUE(riderRaw.ReceivedOf(ItemCenter::kGroup, ItemCenter::CMD_ITEM_INFO).empty());
    PacketWriter past(ItemCenter::kGroup, ItemCenter::CMD_ASK_INFO, 12);
    past.PutU32(4, sageTag + 1);
    ASSERT_TRUE(sageRaw.Send(past));
    // Skips the packet head and drops the last byte, which leaves 11 of the 12 payload bytes.
    Bytes shortAsk(ask.Bytes() + ZPACKET_HEAD_SIZE, ask.Bytes() + ask.TotalSize() - 1);
    ASSERT_TRUE(sageRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_ASK_INFO, shortAsk));
    // The valid request goes last. The first answer Sage receives must then be the one with serial
    // 77, which shows that the two requests before it got none.
    ASSERT_TRUE(sageRaw.Send(ask));
    ASSERT_TRUE(sageRaw.WaitPacket(infoAnswer(), &got));
    EXPECT_EQ(got.payload, boredSwordInfo(sageTag, 77));
    PacketWriter sageTake(PP::kGroup, PP::REQ_TAKE_MAIL, 4);
    sageTake.PutU32(0, sageMail);
    ASSERT_TRUE(sageRaw.Send(sageTake));
    ASSERT_TRUE(sageRaw.WaitPacket([](const RawGameClient::Packet& p) {
        PacketReader in(p.payload.data(), p.payload.size());
        return p.group == AmzDataManager::kGroup && p.cmd == AmzDataManager::CMD_RECORD && in.U8(0) == 2 &&
               in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::EX_BORED) == 1;
    }));
    // Taken, the tag shows nothing.
    ASSERT_TRUE(sageRaw.Send(ask));
    Settled(sageRaw);
    // Counts over Sage's whole connection: one answer for four requests.
    EXPECT_EQ(sageRaw.ReceivedOf(ItemCenter::kGroup, ItemCenter::CMD_ITEM_INFO).size(), 1u);
}

// A store file written before attachments kept their extension values opens with its mails.
TEST(MailStoreTest, AnOlderStoreFileKeepsItsMailsAndTakesWholeAttachments) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/" + TestStore::kFileName).c_str(), &db), SQLITE_OK);
    // This layout has no columns for extension values. The expiry of 4000000000 lies far ahead, in
    // 2096, and fits 32 bits only when unsigned.
    const char* old =
        "CREATE TABLE mails (id INTEGER PRIMARY KEY, recipient INTEGER NOT NULL, sender_id INTEGER NOT NULL,"
        " sender_name BLOB NOT NULL, text BLOB NOT NULL, state INTEGER NOT NULL, gold INTEGER NOT NULL,"
        " item1 INTEGER NOT NULL, count1 INTEGER NOT NULL, item2 INTEGER NOT NULL, count2 INTEGER NOT NULL,"
        " expire INTEGER NOT NULL);"
        "INSERT INTO mails VALUES(1000, 7, 8, 'Rider', 'old', 1, 20, 30001, 3, 0, 0, 4000000000)";
    ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed first, so that the store opens a file no other connection holds.
    sqlite3_close(db);

    TestStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    std::vector<TestStore::Mail> mails = store.Mails(7);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].text, "old");
    EXPECT_EQ(mails[0].itemBase[0], 30001);
    EXPECT_EQ(mails[0].itemCount[0], 3);
    // A row without extension data reads as an empty list, not as a list of zeros.
    EXPECT_TRUE(mails[0].itemEx[0].empty());

    TestStore::Mail mail;
    mail.to = 7;
    // Only the second slot is filled, so values stored under the wrong slot would show up.
    mail.itemBase[1] = kSword;
    mail.itemCount[1] = 1;
    mail.itemEx[1] = std::vector<int32_t>(ItemObj::EX_MAX, 0);
    mail.itemEx[1][ItemObj::EX_STAR] = 3;
    // The id given to the new mail is written back into mail, where TakeMail below reads it.
    ASSERT_TRUE(store.AddMail(mail));
    mails = store.Mails(7);
    ASSERT_EQ(mails.size(), 2u);
    // Numbering goes on from the rows already in the file: 1000 is followed by 1001.
    EXPECT_EQ(mails[1].id, 1001u);
    EXPECT_TRUE(mails[1].itemEx[0].empty());
    EXPECT_EQ(mails[1].itemEx[1], mail.itemEx[1]);
    // Taking empties the attachments, their extension values too.
    ASSERT_TRUE(store.TakeMail(7, mail.id));
    EXPECT_TRUE(store.Mails(7)[1].itemEx[1].empty());
}

// The system's welcome mail: its gift goes into the purse and bag once, and the mail comes
// back at the next entries as the player left it, taken and then deleted.
TEST_F(RealMailTest, TheWelcomeGiftIsTakenOnceAndTheMailStaysAsLeft) {
    const uint32_t welcome = TeamGroup::kWelcomeMail;
    // The timeout of 0 means that only packets already received count; the entry must have
    // delivered the mail by the time EnterRaw returns.
    auto welcomeMail = [&](RawGameClient& client, uint8_t state, uint32_t gold, int32_t item, int32_t count) {
        return client.WaitPacket(Packet(PP::kGroup, PP::CMD_MAIL, [=](PacketReader& in) {
            return in.U32(0) == welcome && in.U8(PP::kMailState) == state && in.U32(PP::kMailGold) == gold &&
                   in.I32(PP::kMailItemIds) == item && in.I32(PP::kMailItemCounts) == count;
        }), nullptr, 0);
    };
    // The new connection starts with an empty packet list, so the checks after it see only what
    // the new entry brought.
    auto again = [&] {
        LeaveRaw(riderRaw, rider);
        EnterRaw(riderRaw, "rider01", rider);
    };
    EnterRaw(riderRaw, "rider01", rider);
    EXPECT_TRUE(welcomeMail(riderRaw, 1, TeamGroup::kWelcomeGold, TeamGroup::kWelcomeItem, TeamGroup::kWelcomeCount));
    const uint32_t before = world->Purse().Gold(rider.id);
    // The second take must stay unanswered, hence the count of one below.
    for (uint8_t cmd : {PP::REQ_READ_MAIL, PP::REQ_TAKE_MAIL, PP::REQ_TAKE_MAIL})
        ASSERT_TRUE(riderRaw.Send(PP::kGroup, cmd, u32(welcome)));
    Settled(riderRaw);
    EXPECT_EQ(riderRaw.ReceivedOf(PP::kGroup, PP::CMD_MAIL_TAKEN).size(), 1u);
    EXPECT_TRUE(riderRaw.WaitPacket(gold(before + TeamGroup::kWelcomeGold), nullptr, 0));
    EXPECT_EQ(world->Purse().Gold(rider.id), before + TeamGroup::kWelcomeGold);
    EXPECT_TRUE(riderRaw.WaitPacket([](const RawGameClient::Packet& p) {
        PacketReader in(p.payload.data(), p.payload.size());
        return p.group == AmzDataManager::kGroup && p.cmd == AmzDataManager::CMD_RECORD && in.U8(0) == 1 &&
               in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_BASE) == TeamGroup::kWelcomeItem &&
               in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_COUNT) == TeamGroup::kWelcomeCount;
    }, nullptr, 0));

    again();
    // The taken mail comes back with state 6 and with its gold, item and count all zero.
    EXPECT_TRUE(welcomeMail(riderRaw, 6, 0, 0, 0));
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_TAKE_MAIL, u32(welcome)));
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_DELETE_MAIL, u32(welcome)));
    // The answer to the deletion shows that the take sent before it was handled too, so the empty
    // list checked next is final.
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(PP::CMD_MAIL_DELETED, u32(welcome))));
    EXPECT_TRUE(riderRaw.ReceivedOf(PP::kGroup, PP::CMD_MAIL_TAKEN).empty());
    again();
    for (const RawGameClient::Packet& p : riderRaw.ReceivedOf(PP::kGroup, PP::CMD_MAIL))
        EXPECT_NE(PacketReader(p.payload.data(), p.payload.size()).U32(0), welcome);
}

// A mail lasts thirty days of the server's clock (the test clock here): it still comes at an
// entry one second before it ends, and an entry at its end finds it gone from the store.
TEST_F(RealMailTest, AMailEndsThirtyDaysOnTheServersClockAfterItWasSent) {
    world->Purse().AddGold(rider.id, 5000);
    EnterRaw(riderRaw, "rider01", rider);
    const uint32_t sent = xnGetSecCount();
    ASSERT_TRUE(riderRaw.Send(mailTo("Sage", "for a month", 0, 1, 1)));
    Settled(riderRaw);
    const std::vector<TestStore::Mail> stored = world->Store().Mails(sage.id);
    ASSERT_EQ(stored.size(), 1u);
    const uint32_t days30 = 30u * 86400u;
    // The server stamps the mail somewhere between the two clock readings, so the end must lie
    // between both readings plus 2592000 seconds.
    ASSERT_GE(stored[0].expire, sent + days30);
    ASSERT_LE(stored[0].expire, xnGetSecCount() + days30);
    auto sageEnters = [&] {
        LeaveRaw(sageRaw, sage);
        EnterRaw(sageRaw, "sage01", sage);
    };
    auto mailOf = [&](uint32_t id) {
        return Packet(PP::kGroup, PP::CMD_MAIL, [id](PacketReader& in) { return in.U32(0) == id; });
    };
    // Goes to one second before the end. At most 2591999 seconds are left, and their 2591999000
    // milliseconds still fit an unsigned 32-bit number.
    clock.advanceMs((stored[0].expire - 1 - xnGetSecCount()) * 1000u);
    sageEnters();
    EXPECT_TRUE(sageRaw.WaitPacket(mailOf(stored[0].id), nullptr, 0));
    EXPECT_EQ(world->Store().Mails(sage.id).size(), 1u);
    // The clock now equals the expiry, which already counts as over: the mail is neither sent nor
    // kept.
    clock.advanceMs(1000);
    sageEnters();
    EXPECT_FALSE(sageRaw.WaitPacket(mailOf(stored[0].id), nullptr, 0));
    EXPECT_TRUE(world->Store().Mails(sage.id).empty());
}
