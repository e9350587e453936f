/*
 * Packets of the ranking group are fed to a RankCenter, and the tests read the boards, the cached
 * character and equipment views, and the requests it sends. The first fixture uses a bare center,
 * the second adds an item table so that views can build real items, and the last test connects to
 * a fake server to see the outgoing bytes. The builders below write each packet field by field, so
 * their sizes and order are the layout being tested. The lists hold untyped pointers that the
 * center owns, so a pointer taken from one is good only until its entry is dropped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "StatePackets.h"
#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "engine/base/FileUtils.h"
#include "net/PacketCenter.h"
#include "state/ItemObj.h"
#include "state/RankCenter.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t kGroup = 204;
}  // namespace wire

namespace {

// One row is 120 bytes: 16 of leading numbers, four text columns of 20, four values 1 to 4, then
// position and board. It appends to b and returns it, so a row can follow a count or be passed on
// directly as a whole payload.
Bytes& Row(Bytes& b, uint32_t uin, int32_t pos, int32_t board, const std::string& text = "Ann") {
    b.u32(uin).i32(uin * 10).u32(0).u32(0);
    for (int c = 0; c < 4; c++) b.text(text, 20);
    for (int c = 0; c < 4; c++) b.i32(c + 1);
    return b.i32(pos).i32(board);
}

// A whole view is 1335 bytes: 45 of header, ten item slots of 128, and ten length bytes. The slot
// bytes count upward and wrap at 256, so slot 1 begins with 128, which shows whether the slots are
// split at the right place.
Bytes User(uint32_t uin, const std::string& name, uint8_t slot0Len) {
    Bytes b;
    b.u32(uin).text(name, 20).i32(0).u8(2).i32(900).i32(1200).i32(3001).i32(0);
    for (int i = 0; i < 1280; i++) b.u8(uint8_t(i));
    b.u8(slot0Len);
    for (int s = 1; s < 10; s++) b.u8(0);
    return b;
}

class RankCenterTest : public ::testing::Test {
protected:
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(wire::kGroup, cmd, payload);
        return rank.PacketProcess(p.packet);
    }
    // The index is not checked, so a test has to assert the row count first.
    const Rank_Data* RowAt(int board, int i) { return static_cast<Rank_Data*>(rank.boards[board].pListRows->pItems[i]); }
    RankCenter rank;
};

TEST_F(RankCenterTest, RowsGoToTheirBoardsAndOverwriteTheirPosition) {
    Bytes b;
    b.u32(4);
    Row(b, 1, 0, 2);
    Row(b, 2, 1, 2);
    // Replaces uin 1 at position 0 of board 2, so the count stays 2. The 25 letters end up as 19,
    // since a column of 20 keeps one byte for the terminator.
    Row(b, 3, 0, 2, std::string(25, 'x'));  // same position: overwrites; text cut to its column
    Row(b, 4, 0, 7);                       // no such board
    EXPECT_EQ(Feed(0, b), 1);
    ASSERT_EQ(rank.boards[2].pListRows->nCount, 2);
    EXPECT_EQ(RowAt(2, 0)->dwUin, 3u);
    EXPECT_EQ(std::strlen(RowAt(2, 0)->szText[3]), 19u);
    EXPECT_EQ(RowAt(2, 0)->nVal[3], 4);
    EXPECT_EQ(rank.byChanged[2], 1);
    EXPECT_EQ(rank.byChanged[0], 0);
    // A count past the payload stores the whole rows that came.
    Bytes lying;
    // Announces 50 rows but brings one and a single stray byte. The row has position 5 and still
    // becomes the only entry, so a position is not an index into the list.
    lying.u32(50);
    Row(lying, 9, 5, 0);
    lying.u8(1);
    Feed(0, lying);
    EXPECT_EQ(rank.boards[0].pListRows->nCount, 1);
    // Own rows and the damage row.
    Bytes mine;
    // Own rows and the damage row come without a leading count.
    Feed(2, Row(mine, 77, 120, 4));
    ASSERT_NE(rank.boards[4].pMine, nullptr);
    EXPECT_EQ(rank.boards[4].pMine->nPos, 120);
    Bytes bad;
    // Board -1 must not be used as an index, and the four-byte packet after it is too short for a
    // row yet still counts as handled.
    Feed(2, Row(bad, 77, 1, -1));
    EXPECT_EQ(Feed(2, Bytes().u32(1)), 1);
    Bytes dmg;
    // The row names board 6 but is kept apart from the boards, in pDamage, with a counter that
    // goes up.
    Feed(9, Row(dmg, 77, 3, 6));
    ASSERT_NE(rank.pDamage, nullptr);
    EXPECT_EQ(rank.pDamage->nPos, 3);
    EXPECT_EQ(rank.dwDamageCnt, 1u);
    EXPECT_EQ(Feed(1, {}), 1);
    // Command 3 is the one the client itself sends to ask for the boards, so as an incoming packet
    // it is not handled.
    EXPECT_EQ(Feed(3, {}), 0);
}

TEST_F(RankCenterTest, BoardRowsAreCappedDroppingTheOldest) {
    // The bound is inclusive, so one row more than the cap is sent. Position 0 came first and is
    // dropped, which leaves position 1 at the front.
    for (int pos = 0; pos <= RankCenter::kMaxRows; pos++) {
        Bytes b;
        b.u32(1);
        Feed(0, Row(b, uint32_t(pos + 1), pos, 1));
    }
    ASSERT_EQ(rank.boards[1].pListRows->nCount, RankCenter::kMaxRows);
    EXPECT_EQ(RowAt(1, 0)->nPos, 1);
}

TEST_F(RankCenterTest, ViewsAreCachedFirstComeAndBounded) {
    Feed(6, User(5, "First", 200));  // a length past the slot is cut to it
    Feed(6, User(5, "Second", 10));
    ASSERT_EQ(rank.pListUser->nCount, 1);
    // Points into the cached view of player 5, so it may be read only before the loop below pushes
    // that view out.
    const ClientUserInfo* v = static_cast<ClientUserInfo*>(rank.pListUser->pItems[0]);
    EXPECT_STREQ(v->szName, "First");
    EXPECT_EQ(v->byItemLen[0], 128);
    EXPECT_EQ(v->nPower, 900);
    EXPECT_EQ(v->nWeaponSkin, 3001);
    EXPECT_EQ(v->itemData[1][0], 128);
    // Twenty new players on top of player 5 make 21 views; the cap of 20 drops 5 and leaves 6 as
    // the oldest.
    for (uint32_t id = 6; id <= 25; id++) Feed(6, User(id, "P", 0));
    EXPECT_EQ(rank.pListUser->nCount, 20);
    EXPECT_EQ(static_cast<ClientUserInfo*>(rank.pListUser->pItems[0])->dwUin, 6u);
    // One byte short of a whole view, so nothing is stored for player 99.
    Feed(6, Bytes(User(99, "S", 0)).cut(1334));
    EXPECT_EQ(rank.pListUser->nCount, 20);

    // An equipment view: player, key, a refusal byte, one more byte, 128 bytes of data and a
    // length. The length 255 is more than the slot and must be cut to 128.
    auto equip = [&](uint32_t uin, int32_t key, uint8_t refused) {
        Bytes b;
        b.u32(uin).i32(key).u8(refused).u8(0);
        for (int i = 0; i < 128; i++) b.u8(uint8_t(i));
        return Feed(8, b.u8(255));
    };
    // The refused answer stores nothing. Of the three that follow, the repeated pair 5 and 1 is
    // kept once and key 2 gets its own entry, so views are told apart by player and key together.
    equip(5, 1, 1);
    EXPECT_EQ(rank.pListEquip->nCount, 0);
    equip(5, 1, 0);
    equip(5, 1, 0);
    equip(5, 2, 0);
    ASSERT_EQ(rank.pListEquip->nCount, 2);
    EXPECT_EQ(static_cast<RankEquipView*>(rank.pListEquip->pItems[0])->byItemLen, 128);
}

// Views whose slots carry real item data, built by the player's item center.
class RankItemTest : public StateFixture {
protected:
    // The table has to be loaded before a packet arrives, because the items are built while the
    // view is being stored.
    void SetUp() override {
        StateFixture::SetUp();
        std::ofstream(dir.file("items.txt"), std::ios::binary) << "[100]\ntype=2\n[101]\ntype=2\n";
        items = std::make_unique<ItemConfig>();
        LoadTable(*items, dir.path(), "items.txt");
    }
    // The center goes first, since its views own items; the item table and the base state must
    // outlive them.
    void TearDown() override {
        rank.reset();
        items.reset();
        StateFixture::TearDown();
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(wire::kGroup, cmd, payload);
        return rank->PacketProcess(p.packet);
    }
    // A character view with item data in slots 0 (star 2, claiming more than its slot) and 3,
    // an unreadable slot 5 and a slot 6 with data but no length.
    static Bytes UserWithItems(uint32_t uin) {
        Bytes b;
        b.u32(uin).text("Eve", 20).i32(0).u8(1).i32(5).i32(1200).i32(0).i32(0);
        std::vector<Bytes> slots(10);
        slots[0] = ItemDataBytes(0, 11, 100, {2});
        slots[3] = ItemDataBytes(0, 14, 101);
        slots[5] = Bytes().u8(9);
        slots[6] = ItemDataBytes(0, 17, 101);
        for (const Bytes& slot : slots) {
            const std::vector<uint8_t>& d = slot;
            // Short data is filled with zeros up to 128, so each slot starts at its fixed place.
            for (size_t i = 0; i < 128; i++) b.u8(i < d.size() ? d[i] : 0);
        }
        // Slot 0 claims 255 and is cut to its slot. Slot 5 has a length but only a 9 followed by
        // zeros, and slot 6 has good data with length 0; neither may yield an item.
        const uint8_t lens[10] = {255, 0, 0, 33, 0, 33, 0, 0, 0, 0};
        for (uint8_t len : lens) b.u8(len);
        return b;
    }
    TempDir dir;
    std::unique_ptr<ItemConfig> items;
    std::unique_ptr<RankCenter> rank = std::make_unique<RankCenter>();
};

TEST_F(RankItemTest, CachedViewsHoldTheItemsOfTheirSlots) {
    EXPECT_EQ(Feed(6, UserWithItems(5)), 1);
    ASSERT_EQ(rank->pListUser->nCount, 1);
    const ClientUserInfo* v = static_cast<ClientUserInfo*>(rank->pListUser->pItems[0]);
    ASSERT_NE(v->pItems[0], nullptr);
    EXPECT_EQ(v->pItems[0]->GetVal(ItemObj::VAL_INDEX), 11);
    EXPECT_EQ(v->pItems[0]->GetStarLv(), 2);
    ASSERT_NE(v->pItems[3], nullptr);
    EXPECT_EQ(v->pItems[3]->GetVal(ItemObj::VAL_BASE), 101);
    for (int s : {1, 2, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(v->pItems[s], nullptr) << s;
    // The first view stays: a second one for the player builds nothing new.
    Feed(6, UserWithItems(5));
    EXPECT_EQ(rank->pListUser->nCount, 1);
    EXPECT_EQ(static_cast<ClientUserInfo*>(rank->pListUser->pItems[0])->pItems[0], v->pItems[0]);
    // Dropping the oldest of 21 views deletes its items (the sanitizer sees any leak).
    for (uint32_t id = 6; id <= 25; id++) Feed(6, UserWithItems(id));
    EXPECT_EQ(rank->pListUser->nCount, 20);
    EXPECT_EQ(static_cast<ClientUserInfo*>(rank->pListUser->pItems[0])->dwUin, 6u);

    Bytes equip;
    equip.u32(5).i32(3).u8(0).u8(0);
    const Bytes data = ItemDataBytes(0, 21, 100, {4});
    const std::vector<uint8_t>& d = data;
    for (size_t i = 0; i < 128; i++) equip.u8(i < d.size() ? d[i] : 0);
    EXPECT_EQ(Feed(8, equip.u8(82)), 1);
    ASSERT_EQ(rank->pListEquip->nCount, 1);
    const RankEquipView* e = static_cast<RankEquipView*>(rank->pListEquip->pItems[0]);
    ASSERT_NE(e->pItem, nullptr);
    EXPECT_EQ(e->pItem->GetStarLv(), 4);
    // A cached pair returns the stored view itself, not a copy.
    EXPECT_EQ(rank->GetUserEquip(5, 3), e);
}

TEST(RankRequests, StampsAndViewsAreAskedInTheirLayout) {
    FakeGameServer server;
    ASSERT_TRUE(StartAndConnect(server));
    {
        RankCenter rank;
        Bytes stamps;
        // The seven stamps are 10 to 16, one for each board. The board request must send them back
        // as 28 bytes, with the low byte of the seventh, 16, at offset 24.
        for (int b = 0; b < 7; b++) stamps.i32(b + 10);
        PacketCopy p(204, 4, stamps);
        rank.PacketProcess(p.packet);
        rank.RequestRankInfo();
        // Nothing is cached for player 42, so both calls return null and send a request for the
        // view instead.
        EXPECT_EQ(rank.GetUserInfo(42), nullptr);
        EXPECT_EQ(rank.GetUserEquip(42, 7), nullptr);
        // The equipment request is the last one made, so once it has arrived the two before it are
        // there too.
        ASSERT_TRUE(server.WaitForRequest(204, 7));
        std::vector<FakeGameServer::Request> sent;
        // The server's list can hold requests of other groups, so only the ranking ones are kept,
        // in their order.
        for (auto& r : server.Requests())
            if (r.group == 204) sent.push_back(r);
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0].cmd, 3);
        ASSERT_EQ(sent[0].payload.size(), 28u);
        EXPECT_EQ(sent[0].payload[0], 10);
        EXPECT_EQ(sent[0].payload[24], 16);
        EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{42, 0, 0, 0}));
        EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{42, 0, 0, 0, 7, 0, 0, 0, 0}));
    }
    g_packetCenter.Stop();
    server.Stop();
    // These ticks are global, so they are cleared to keep this connection from showing in later
    // tests.
    g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
}

} // namespace
