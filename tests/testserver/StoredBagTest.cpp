#include <map>
#include <vector>

#include "RolePurse.h"
#include "StoredRoles.h"
#include "data/ItemConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/AmzDataManager.h"
#include "state/AwardPacket.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"

namespace {

namespace PP = PlayerPacket;
using Bytes = std::vector<uint8_t>;
using Records = std::map<int32_t, Bytes>;  // by item index

constexpr int32_t kGiftBox = 30100, kSword = 10001, kArmour = 10002, kPotion = 1001;
constexpr int32_t kSwordIndex = 2, kPotionIndex = 4;
constexpr int32_t kFirstNew = 207;  // after the pet and mount materials (201 to 206)

// A kind-1 record (200/0) of an item, as the client's synced records read it.
Bytes itemRecord(int32_t index, int32_t base, int32_t count, int32_t place, int32_t pos) {
    PacketWriter w(AmzDataManager::kGroup, AmzDataManager::CMD_RECORD,
                   uint16_t(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_MAX));
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    w.PutU32(5, 4 * ItemObj::VAL_MAX);
    const size_t at = AmzDataManager::kRecordHead;
    w.PutU32(at + 4 * ItemObj::VAL_INDEX, uint32_t(index));
    w.PutU32(at + 4 * ItemObj::VAL_BASE, uint32_t(base));
    w.PutU32(at + 4 * ItemObj::VAL_COUNT, uint32_t(count));
    w.PutU32(at + 4 * ItemObj::VAL_PLACE, uint32_t(place));
    w.PutU32(at + 4 * ItemObj::VAL_POS, uint32_t(pos));
    return payloadOf(w);
}

// The kind-2 record of a piece whose only extension is its bored sockets.
Bytes boredRecord(int32_t index, uint32_t sockets) {
    PacketWriter w(AmzDataManager::kGroup, AmzDataManager::CMD_RECORD,
                   uint16_t(AmzDataManager::kRecordHead + 4 * ItemObj::EX_MAX));
    w.PutU8(0, 2);
    w.PutU32(1, uint32_t(index));
    w.PutU32(5, 4 * ItemObj::EX_MAX);
    const size_t at = AmzDataManager::kRecordHead;
    w.PutU32(at + 4 * ItemObj::VAL_INDEX, uint32_t(index));
    w.PutU32(at + 4 * ItemObj::EX_ITEM, uint32_t(index));
    w.PutU32(at + 4 * ItemObj::EX_BORED, sockets);
    return payloadOf(w);
}

// What a new role's bag holds.
Records startingBag() {
    Records bag = {
        {1, itemRecord(1, kGiftBox, 5, ItemObj::PLACE_BAG, 0)},
        {kSwordIndex, itemRecord(kSwordIndex, kSword, 1, ItemObj::PLACE_BAG, 1)},
        {3, itemRecord(3, kArmour, 80, ItemObj::PLACE_EQUIP + 1, 0)},
        {kPotionIndex, itemRecord(kPotionIndex, kPotion, 9, ItemObj::PLACE_BAG, 8)},
    };
    const int32_t materials[][2] = {{20002, 50}, {20003, 20}, {20004, 20}, {20006, 80}, {30017, 5}, {40001, 1}};
    for (int32_t i = 0; i < 6; ++i)
        bag[201 + i] = itemRecord(201 + i, materials[i][0], materials[i][1], ItemObj::PLACE_BAG, 2 + i);
    // The health, mana and pet potions in the first page's last three cells.
    const int32_t drugs[] = {30001, 30004, 30012};
    for (int32_t i = 0; i < 3; ++i) bag[5 + i] = itemRecord(5 + i, drugs[i], 20, ItemObj::PLACE_BAG, 17 + i);
    return bag;
}

// The records of one kind a client was sent, the last of each index.
Records recordsOf(RawGameClient& client, uint8_t kind) {
    Records out;
    for (const RawGameClient::Packet& p : client.ReceivedOf(AmzDataManager::kGroup, AmzDataManager::CMD_RECORD)) {
        PacketReader in(p.payload.data(), p.payload.size());
        if (in.U8(0) == kind) out[in.I32(1)] = p.payload;
    }
    return out;
}

// The values of a kind a client was told (50/23), in order.
std::vector<uint32_t> valuesOf(RawGameClient& client, uint8_t kind) {
    std::vector<uint32_t> out;
    for (const RawGameClient::Packet& p : client.ReceivedOf(PP::kGroup, PP::CMD_VALUE)) {
        PacketReader in(p.payload.data(), p.payload.size());
        if (in.U8(0) == kind) out.push_back(in.U32(1));
    }
    return out;
}

// The gold the entry announced.
uint32_t entryGold(RawGameClient& client) {
    const std::vector<uint32_t> gold = valuesOf(client, PP::VAL_MONEY);
    return gold.empty() ? 0 : gold[0];
}

Bytes i32s(std::initializer_list<int32_t> values) {
    Bytes out;
    for (int32_t v : values)
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    return out;
}

}  // namespace

class StoredBagTest : public StoredRoles {};

TEST_F(StoredBagTest, TheBagAndPurseComeBackAsStoredAtTheNextEntryAndAfterARestart) {
    EnterRaw(riderRaw, "rider01", rider);
    EXPECT_EQ(recordsOf(riderRaw, 1), startingBag());
    EXPECT_TRUE(recordsOf(riderRaw, 2).empty());
    EXPECT_EQ(entryGold(riderRaw), RolePurse::kStartGold);

    // A potion and a gift box used, a second sword bought (300) and sold (100), a boring
    // stone bought (60) and spent on the first sword's first socket.
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_USE, i32s({kPotionIndex})));
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_USE, i32s({1})));
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_BUY_SHOP, i32s({1, kSword, 1})));
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_SELL, i32s({kFirstNew})));
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_BUY_SHOP, i32s({1, ItemCenter::kBoreStone, 1})));
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_BORE, i32s({kSwordIndex})));
    Settled(riderRaw);
    ASSERT_EQ(recordsOf(riderRaw, 2)[kSwordIndex], boredRecord(kSwordIndex, 1));
    const uint32_t gold = RolePurse::kStartGold - 300 + 100 - 60;
    EXPECT_EQ(world->Purse().Gold(rider.id), gold);

    Records kept = startingBag();
    kept[1] = itemRecord(1, kGiftBox, 4, ItemObj::PLACE_BAG, 0);
    kept[kPotionIndex] = itemRecord(kPotionIndex, kPotion, 8, ItemObj::PLACE_BAG, 8);
    const Records bored = {{kSwordIndex, boredRecord(kSwordIndex, 1)}};
    // The next entry and the first after a restart give back what was kept, never the
    // starting bag again.
    for (const char* when : {"next entry", "after a restart"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart")
            Restart();
        else
            Leave(riderRaw, rider);
        EnterRaw(riderRaw, "rider01", rider);
        EXPECT_EQ(recordsOf(riderRaw, 1), kept);
        EXPECT_EQ(recordsOf(riderRaw, 2), bored);
        EXPECT_EQ(entryGold(riderRaw), gold);
    }
}

TEST_F(StoredBagTest, AnEmptiedBagStaysEmptyAndEveryRoleKeepsItsOwn) {
    EnterRaw(riderRaw, "rider01", rider);
    const Records bag = recordsOf(riderRaw, 1);
    for (const auto& item : bag) {
        PacketReader in(item.second.data(), item.second.size());
        if (in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_PLACE) != ItemObj::PLACE_BAG) continue;
        const ItemExBase* base = ItemConfig::GetInstance()->GetItemBase(
            uint16_t(in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_BASE)));
        // Equipment used would be worn: it is sold. The test world's use takes one piece of
        // anything else.
        if (base && base->type == 2) {
            ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_SELL, i32s({item.first})));
            continue;
        }
        for (int32_t n = in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_COUNT); n > 0; --n)
            ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_USE, i32s({item.first})));
    }
    Settled(riderRaw);
    Leave(riderRaw, rider);
    EnterRaw(riderRaw, "rider01", rider);
    const Records worn = {{3, startingBag()[3]}};
    EXPECT_EQ(recordsOf(riderRaw, 1), worn);
    // Sage was never in the game: its bag is dealt at its first entry, its own.
    EnterRaw(sageRaw, "sage01", sage);
    EXPECT_EQ(recordsOf(sageRaw, 1), startingBag());
}

TEST_F(StoredBagTest, TheBoundDiamondsOfAGiftAreThereAtTheNextEntry) {
    const TestStore::Role veteran = AddRole("veteran01", "Veteran", 40, 2);
    RawGameClient client;
    EnterRaw(client, "veteran01", veteran);
    EXPECT_TRUE(valuesOf(client, PP::VAL_BIND_RMB).empty());
    // The level-40 gift (row 3) holds 30 bound diamonds among its prizes.
    ASSERT_TRUE(client.Send(AwardPacket::kGroup, AwardPacket::CMD_LEVEL_GIFT, i32s({3})));
    Settled(client);
    EXPECT_EQ(valuesOf(client, PP::VAL_BIND_RMB), std::vector<uint32_t>{30});
    Leave(client, veteran);
    EnterRaw(client, "veteran01", veteran);
    EXPECT_EQ(valuesOf(client, PP::VAL_BIND_RMB), std::vector<uint32_t>{30});
}

TEST_F(StoredBagTest, APieceOfEquipmentGivenInPlayComesWithItsEquipmentRecord) {
    EnterRaw(riderRaw, "rider01", rider);
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_BUY_SHOP, i32s({1, kSword, 1})));
    ASSERT_TRUE(riderRaw.Send(ItemCenter::kGroup, ItemCenter::CMD_BUY_SHOP, i32s({1, ItemCenter::kBoreStone, 1})));
    Settled(riderRaw);
    const Records ex = recordsOf(riderRaw, 2);
    const Records expected = {{kFirstNew, boredRecord(kFirstNew, 0)}};
    EXPECT_EQ(ex, expected);  // the sword's, plain; none for the stone
    EXPECT_EQ(recordsOf(riderRaw, 1).count(kFirstNew + 1), 1u);
}
