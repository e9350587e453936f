#include <cstring>
#include <string>
#include <vector>

#include "RealPlayers.h"
#include "RolePurse.h"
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
constexpr int32_t kPack = 30001;  // five of them at bag index 1 on entry


Bytes u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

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
    PacketWriter w(PP::kGroup, PP::CMD_MAIL, uint16_t(PP::kMailText + m.text.size() + 1));
    w.PutU32(0, m.id);
    w.PutU32(4, m.fromId);
    w.PutText(PP::kMailSender, PP::kMailSenderWidth, m.fromName.c_str());
    w.PutU8(PP::kMailState, 1);
    w.PutU32(PP::kMailGold, m.gold);
    w.PutU32(PP::kMailItemIds, uint32_t(m.itemBase[0]));
    w.PutU32(PP::kMailItemCounts, uint32_t(m.itemCount[0]));
    w.PutU32(PP::kMailExpire, m.expire);
    w.PutBytes(PP::kMailText, m.text.data(), m.text.size());
    return payloadOf(w);
}

RawGameClient::Match exactly(uint8_t cmd, const Bytes& payload) {
    return [cmd, payload](const RawGameClient::Packet& p) { return p.group == PP::kGroup && p.cmd == cmd && p.payload == payload; };
}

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
    const uint32_t before = pChar->money;
    PacketWriter mail = mailTo("Rider", "for you", 100, 3, 1);
    Send(mail);
    // The fee (100 per level), the gold and three packs leave Walker at once.
    ASSERT_TRUE(Frames([&] {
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
    EXPECT_TRUE(riderRaw.WaitPacket(gold(riderGold + 100)));
    EXPECT_TRUE(riderRaw.WaitPacket([&](const RawGameClient::Packet& p) {
        PacketReader in(p.payload.data(), p.payload.size());
        return p.group == AmzDataManager::kGroup && p.cmd == AmzDataManager::CMD_RECORD &&
               in.U8(0) == 1 && in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_BASE) == kPack &&
               in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_COUNT) == 3;
    }));
    ASSERT_TRUE(riderRaw.Send(take));
    Settled(riderRaw);
    EXPECT_EQ(riderRaw.ReceivedOf(PP::kGroup, PP::CMD_MAIL_TAKEN).size(), 1u);
    EXPECT_EQ(world->Purse().Gold(rider.id), riderGold + 100);
    TestStore::Mail after;
    ASSERT_TRUE(world->Store().FindMail(rider.id, stored[0].id, &after));
    EXPECT_EQ(after.state, 6);
}

TEST_F(RealMailTest, AnOfflineReceiverFindsItsMailAtEntryAndAWrongNameLosesNothing) {
    world->Purse().AddGold(rider.id, 5000);
    EnterRaw(riderRaw, "rider01", rider);
    const uint32_t gold = world->Purse().Gold(rider.id);
    const size_t tipsBefore = Tips(riderRaw).size();
    // Nobody by that name, and a name one byte over the client's bound: refused, nothing taken.
    ASSERT_TRUE(riderRaw.Send(mailTo("Nobody", "lost?", 10, 1, 1)));
    ASSERT_TRUE(riderRaw.Send(mailTo(std::string(MP::kSendToMax + 1, 'S'), "lost?", 10, 1, 1)));
    Settled(riderRaw);
    const std::vector<std::string> tips = Tips(riderRaw);
    EXPECT_EQ(std::vector<std::string>(tips.begin() + long(tipsBefore), tips.end()), (std::vector<std::string>{kNobody, kNobody}));
    EXPECT_EQ(world->Purse().Gold(rider.id), gold);
    EXPECT_TRUE(riderRaw.ReceivedOf(AmzDataManager::kGroup, AmzDataManager::CMD_REMOVED).empty());
    EXPECT_TRUE(riderRaw.ReceivedOf(AmzDataManager::kGroup, AmzDataManager::CMD_VALUES).empty());

    // Sage is not in the game: the mail waits in the store for its entry.
    ASSERT_TRUE(riderRaw.Send(mailTo("Sage", "see you", 0, 5, 1)));
    ASSERT_TRUE(riderRaw.WaitPacket([](const RawGameClient::Packet& p) {
        return p.group == AmzDataManager::kGroup && p.cmd == AmzDataManager::CMD_REMOVED;
    }));
    const std::vector<TestStore::Mail> stored = world->Store().Mails(sage.id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].itemCount[0], 5);
    EXPECT_EQ(world->Purse().Gold(rider.id), gold - rider.level * MP::kFeePerLevel);
    EnterRaw(sageRaw, "sage01", sage);
    EXPECT_TRUE(sageRaw.WaitPacket(exactly(PP::CMD_MAIL, mailRecord(stored[0]))));
}
