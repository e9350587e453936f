/*
 * Drives a player's ItemCenter with server packets and direct calls, and compares the resulting
 * attributes, lists, tips, questions and outgoing bytes with worked values. The item fixture
 * writes small tables to a temporary directory, loads them and points the center's hooks at a
 * recorder, so a refusal can be read as a tip or question and an accepted request as packet bytes.
 * Items arrive as group 200 packets and reach the center when a frame runs the updates in order. A
 * second fixture puts real forms and menus on top, for tests of tooltips, question answers and the
 * cast bar. Both lean on global pointers, so the order of setup and teardown matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "data/MapViewConfig.h"
#include "data/QuestCfg.h"
#include "data/TransPointCfg.h"
#include "engine/base/FileUtils.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/EquipCenter.h"
#include "state/FortCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemDisplay.h"
#include "ui/DComponent.h"
#include "state/ItemObj.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/UserData.h"
#include "StateFixture.h"
#include "StatePackets.h"
#include "support/ClientResTree.h"
#include "support/GbkText.h"
#include "support/TempDir.h"
#include "core/DisplayGlobals.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/RankCenter.h"
#include "support/ScopedMainMenu.h"
#include "support/ScopedResourceRoot.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/CastMenu.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjInfoMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/trade/MallMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"

namespace {

// Records what the center says, asks and sends during one test. Questions are stored rather than
// answered: the test plays the user by calling lastAnswer with lastParam and a zero or nonzero
// answer.
struct Sink {
    std::vector<std::string> tips;
    std::vector<std::string> asks;
    std::vector<unsigned char> askStyles;
    void (*lastAnswer)(void*, int) = nullptr;
    void* lastParam = nullptr;
    std::vector<std::vector<uint8_t>> sent;  // group, cmd, payload
    // Assigning a fresh Sink also nulls lastAnswer and lastParam, so a recorded question has to be
    // answered before clearing.
    void clear() { *this = Sink(); }
};
// The hooks are plain function pointers and can't carry an object, so they find the running test's
// Sink here. It is set in SetUp and null again after TearDown, and the sink functions dereference
// it without a check.
Sink* g_sink = nullptr;

// Stores a std::string copy, so the caller's buffer may go away after the call.
void sinkTip(const char* text) { g_sink->tips.push_back(text); }
void sinkAsk(const char* text, void (*answer)(void*, int), void* param, unsigned char style) {
    g_sink->asks.push_back(text);
    g_sink->askStyles.push_back(style);
    g_sink->lastAnswer = answer;
    g_sink->lastParam = param;
}
// Flattens a packet to group, command and payload. TotalSize includes the head, which is why
// ZPACKET_HEAD_SIZE comes off; a packet without payload leaves two bytes. Using item 8, for
// example, is recorded as 53, 0, 8, 0, 0, 0.
void sinkSend(PacketListener*, ZPacket* packet) {
    std::vector<uint8_t> b{packet->byGroup, packet->byCmd};
    const uint8_t* p = packet->data;
    b.insert(b.end(), p, p + packet->TotalSize() - ZPACKET_HEAD_SIZE);
    g_sink->sent.push_back(b);
}

// Tiny tables: two equipment pieces, a stone, materials, a cake and a potion.
const char* kItems =
    "[100]\ntype=2\nslot=0\nquatity=1\njob=01000\nFlag=111111111111\nlife=100\nad=50\nskin=1200\n"
    "[101]\nspr=12\ntype=2\nslot=1\nquatity=2\njob=00110\nFlag=100000000000\nadDef=40\nlv=10\n"
    "[102]\ntype=2\nslot=2\nquatity=1\ndura=100\nFlag=111111111111\n"
    "[205]\ntype=5\nad=7\nhit=3\n"
    "[200]\ntype=5\nFlag=000000000000\n"
    "[20001]\ntype=6\nnum=99\n"
    "[20002]\ntype=6\nnum=99\n"
    "[20005]\ntype=6\nnum=99\n"
    "[60022]\ntype=6\nnum=20\n"
    "[300]\ntype=6\nnum=20\nusetype=4\n"
    "[301]\ntype=6\nnum=20\ncast=2000\n"
    "[30009]\ntype=6\nnum=20\ncast=3000\n"
    "[302]\ntype=6\nnum=20\nsexlimit=1\n"
    "[303]\ntype=6\nnum=20\nlv=60\n"
    "[304]\ntype=6\nnum=20\njob=10000\n"
    "[45015]\ntype=6\nnum=1\n"
    "[109]\ntype=2\nslot=9\nquatity=3\nskin=1600\n"
    "[110]\ntype=2\nslot=0\nskin=1000\n[111]\ntype=2\nslot=0\nskin=1001\n"
    "[112]\ntype=2\nslot=1\nskin=1000\n[113]\ntype=2\nslot=1\nskin=1001\n"
    "[114]\ntype=2\nslot=9\nskin=1000\n[115]\ntype=2\nslot=9\nskin=1001\n"
    "[30020]\ntype=6\nnum=20\ncast=1500\n[30021]\ntype=6\nnum=20\ncast=1500\n"
    "[30050]\ntype=6\nnum=20\ncast=1500\n[30051]\ntype=6\nnum=20\ncast=1500\n"
    // Weighted sums at the top of 32 bits: 2^31 - 2 (weights are even), 2^31, and far past.
    "[120]\ntype=2\njob=01000\nlife=536870910\nmagic=1\n"
    "[121]\ntype=2\njob=01000\nlife=536870912\n"
    "[122]\ntype=2\njob=01000\nlife=2147483647\nmagic=2147483647\nad=2147483647\nap=2147483647\n"
    "adDef=2147483647\napDef=2147483647\nhit=2147483647\ndodge=2147483647\ncrit=2147483647\n"
    "[123]\ntype=2\njob=01000\nlife=-2147483648\ncrit=-2147483648\n";
// The zero in second place separates "second nonzero value" from "second value": the second add of
// an extension must land on the 20, and the 30, a third nonzero value, must not show up anywhere.
const char* kAttach = "[7]\nbaseatr=10|0|20|30\n";
// Refining uses two of item 20002 and the gold of the level to be reached: 500 from star 0 to 1.
// The table ends at level 3, so a piece with three stars is refused. The exper values belong to
// the extra stars and add to per.
const char* kStar = "[header]\nitemID=20002\nitemCnt=2\n[1]\nper=1000\ngold=500\nexper=100\n[2]\nper=2000\ngold=800\nexper=200\n"
                    "[3]\nper=3000\ngold=900\n";
// Absorb levels 1 and 2. A piece in an attack slot gains damage on both attacks, one in a defence
// slot gains defense on both defences. Level 2 is the top, and a higher level finds no record.
const char* kEat = "[header]\nsort=010000000\n[1]\ndamage=5\ndefense=3\n[2]\ndamage=9\ndefense=6\n";

// Owns the four tables and the recorder; the center itself belongs to the player that StateFixture
// provides. Helpers feed packets in and build the expected bytes, so a test reads as a list of
// calls and results.
class ItemCenterTest : public StateFixture {
protected:
    // The base fixture goes first because it supplies the player. Each file is written before its
    // table is loaded, and the tables are complete before the first item is given, since an item
    // whose base is not in the table is not created.
    void SetUp() override {
        StateFixture::SetUp();
        write("items.txt", kItems);
        write("attach.txt", kAttach);
        write("star.txt", kStar);
        write("eat.txt", kEat);
        items.reset(new ItemConfig);
        LoadTable(*items, dir.path(), "items.txt");
        attach.reset(new EquipAttrConfig);
        LoadTable(*attach, dir.path(), "attach.txt");
        star.reset(new EquipStarConfig);
        LoadTable(*star, dir.path(), "star.txt");
        eat.reset(new EquipEatConfig);
        LoadTable(*eat, dir.path(), "eat.txt");
        // The hooks are static members shared by every center, and the functions behind them
        // follow g_sink, so the pointer is set before they are installed.
        g_sink = &sink;
        ItemCenter::pfnTip = &sinkTip;
        ItemCenter::pfnAsk = &sinkAsk;
        ItemCenter::pfnSend = &sinkSend;
        center = player->itemCenter;
        // Many expectations rest on these defaults. Job 1 matches the second digit of a job mask,
        // counted from 0, so the sword (01000) fits and item 304 (10000) does not; level 50 is
        // below the 60 of item 303.
        player->job = 1;
        player->sex = 1;
        player->level = 50;
        player->country = 1;
    }
    // Items and their records go while the tables they were built from still exist, and the player
    // is still needed for that, so the base fixture is torn down last.
    void TearDown() override {
        center->ClearItems();
        player->amzData->ClearData();
        eat.reset();
        star.reset();
        attach.reset();
        items.reset();
        g_sink = nullptr;
        StateFixture::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right away.
    void write(const char* name, const char* text) { std::ofstream(dir.file(name), std::ios::binary) << text; }

    // An item record through group 200 and one frame of the centers.
    ItemObj* Give(int index, int base, int count, int place, int pos = 0) {
        Bytes b;
        // Tag 1, the record's key and its size of 32, then eight 32-bit fields that make up those
        // 32 bytes: server, index, base, count, place, position and two zeros. For equipment the
        // count field is the durability left. Place 0 is the bag and place 31 + n is worn slot n.
        b.u8(1).i32(index).i32(32).i32(0).i32(index).i32(base).i32(count).i32(place).i32(pos).i32(0).i32(0);
        PacketCopy p(200, 0, b);
        player->amzData->PacketProcess(p.packet);
        Frame();
        // Null when the center made no item, as for a base missing from the table. The item
        // belongs to the center, so the pointer is good until the item is removed or the center
        // cleared.
        return center->GetItemByIndex(index);
    }
    // Sends an extension record: tag 2, its id, the size 48 and twelve 32-bit values, short lists
    // being filled up with zeros. Value 2 is the index of the item it belongs to, 3 the stars, 4
    // the set, 5 the set's adds, 8 the mask of open sockets, 9 the first two stones and 11 the
    // absorb level. Sending the same id again replaces the earlier values.
    void Extend(int id, const std::vector<int32_t>& values) {
        Bytes b;
        b.u8(2).i32(id).i32(48);
        for (int i = 0; i < 12; ++i) b.i32(i < int(values.size()) ? values[i] : 0);
        PacketCopy p(200, 0, b);
        player->amzData->PacketProcess(p.packet);
        Frame();
    }
    // Runs one frame in the order the data flows: the manager handles its received records, the
    // center updates its items from them, and the equip center then sees the result. A removal
    // likewise shows in the center after this, not when the packet arrives.
    void Frame() {
        player->amzData->Update();
        center->Update();
        player->equipCenter->Update();
    }
    // Builds the expected bytes in the layout sinkSend records. The group is fixed at 53, the one
    // the item requests here use.
    std::vector<uint8_t> Sent(uint8_t cmd, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> b{53, cmd};
        b.insert(b.end(), payload.begin(), payload.end());
        return b;
    }

    TempDir dir;
    std::unique_ptr<ItemConfig> items;
    std::unique_ptr<EquipAttrConfig> attach;
    std::unique_ptr<EquipStarConfig> star;
    std::unique_ptr<EquipEatConfig> eat;
    Sink sink;
    ItemCenter* center = nullptr;
};

} // namespace

// GetAllParam falls back on the table's values when a piece has no extension, while nParam stays
// at zero. Code that reads nParam directly gets nothing for such a piece.
TEST_F(ItemCenterTest, EquipmentWithoutExtensionHasItsBaseValues) {
    ItemObj* sword = Give(1, 100, 30, 31);
    ASSERT_NE(sword, nullptr);
    int all[9];
    sword->GetAllParam(all);
    EXPECT_EQ(all[ATTR_LIFE], 100);
    EXPECT_EQ(all[ATTR_AD], 50);
    EXPECT_EQ(sword->nParam[ATTR_LIFE], 0);  // nothing derived before an extension
    EXPECT_EQ(sword->GetTransferCost(), 0);
    EXPECT_FALSE(sword->CheckAddPer());
    EXPECT_EQ(sword->GetVal(8), 0);
    EXPECT_EQ(sword->GetStoneByPos(4), nullptr);
    // 100 * 4 + 50 * 12 = 1000 over job 1's 30.5.
    EXPECT_EQ(sword->GetScore(), 32);
}

// Fixes the order in which the bonuses stack: table value plus set, then the star factor, then
// stones and absorb. For ad that is 50 + 19 = 69, times 1.21 = 83, plus 7 and 9 = 99, so neither
// stones nor absorb are raised by the stars.
TEST_F(ItemCenterTest, ExtensionGivesAttachedSetsStarsStonesAndAbsorb) {
    ItemObj* sword = Give(1, 100, 30, 31);
    ASSERT_NE(sword, nullptr);
    // Star 2 with extra star 0 reached, set 7 with adds +5 / -1, stones 205 and 200, absorb 2.
    Extend(9, {0, 0, 1, 0x102, 7, int32_t(0xFFFF0005u), 0, 0, 3, (200 << 16) | 205, 0, 2});
    // Several extension values are packed. 0x102 holds star level 2 in its low byte and the flag
    // of extra star 0 above it; 0xFFFF0005 holds two signed 16-bit adds, 5 in the low half and -1
    // in the high half; (200 << 16) | 205 puts stone 205 in socket 0 and stone 200 in socket 1.
    ASSERT_NE(sword->pExData[0], nullptr);
    EXPECT_EQ(sword->GetStarLv(), 2);
    EXPECT_EQ(sword->GetStarLvEx(), 0x100);
    // Level 2 gives 2000 and extra star 0 gives the 100 of the first record: 2100 parts in 10000,
    // a factor of 1.21.
    EXPECT_EQ(sword->GetStarPer(2), 2100);
    // Set 7: life 10 + 5, then ad (the second nonzero) 20 - 1; the third value is ignored.
    int base[9];
    sword->GetBaseData(base);
    EXPECT_EQ(base[ATTR_LIFE], 115);
    EXPECT_EQ(base[ATTR_AD], 69);
    EXPECT_EQ(base[ATTR_AP], 0);
    // Star: times 12100 / 10000, truncated.
    EXPECT_EQ(sword->nParam[ATTR_LIFE], 139);
    // 69 x 1.21 is 83.49 and 115 x 1.21 is 139.15; each attribute is truncated on its own.
    EXPECT_EQ(sword->nParam[ATTR_AD], 83);
    int all[9];
    sword->GetAllParam(all);
    EXPECT_EQ(all[ATTR_LIFE], 139);
    // Stone 205 adds 7 ad and 3 hit; absorb level 2 in the attack slot 0 adds 9 to both attacks.
    EXPECT_EQ(all[ATTR_AD], 83 + 7 + 9);
    // The piece has no ap of its own, so this is the bare absorb value. Had it been added before
    // the star factor, 9 x 1.21 would give 10.
    EXPECT_EQ(all[ATTR_AP], 9);
    EXPECT_EQ(all[ATTR_HIT], 3);
    EXPECT_TRUE(sword->CheckAddPer());
    // Star 2: 0; stone 205 (digit 5): 3; stone 200: 0; absorb 2: 1.
    EXPECT_EQ(sword->GetTransferCost(), 4);
}

// The job mask 00110 names jobs 2 and 3, and the lower one picks the divisor: 600 / 29.2 is 20.55,
// truncated to 20. The same piece then shows that a defence slot turns absorb into defence.
TEST_F(ItemCenterTest, ScoreDividesByTheLowestJobAndAbsorbInDefenceSlots) {
    // Jobs 2 and 3: 40 adDef * 15 = 600 / 29.2.
    ItemObj* cloth = Give(2, 101, 30, 32);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->GetScore(), 20);
    Extend(10, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 11});
    int all[9];
    cloth->GetAllParam(all);
    EXPECT_EQ(all[ATTR_ADDEF], 40);  // level 11 has no absorb record: nothing added
    // The cost follows from the level number alone, so level 11 is charged 2 although it adds no
    // attributes.
    EXPECT_EQ(cloth->GetTransferCost(), 2);
    // The id is the same as before, so level 1 takes the place of level 11 and the values are
    // worked out afresh: 40 + 3 on adDef, 0 + 3 on apDef.
    Extend(10, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    cloth->GetAllParam(all);
    EXPECT_EQ(all[ATTR_ADDEF], 43);
    EXPECT_EQ(all[ATTR_APDEF], 3);
}

// The weighted sum has to be formed in more than 32 bits, and the quotient is then limited to the
// range of an int. Base 121 shows the first part: 536870912 x 4 is 2147483648, which would turn
// negative in 32 bits. Bases 122 and 123 show the limits at both ends.
TEST_F(ItemCenterTest, ScoreOfHugeAttributesNeitherWrapsNorOverflows) {
    const struct {
        int base;
        int score;
    } cases[] = {
        {120, 70409299},   // 2147483646 / 30.5
        {121, 70409299},   // 2147483648 / 30.5: one step past 32 bits, not negative
        {122, INT32_MAX},  // 154 x (2^31 - 1) / 30.5 is past an int
        {123, INT32_MIN},
    };
    // Items of earlier cases stay in the bag, so each case takes an index of its own.
    int index = 40;
    for (const auto& c : cases) {
        ItemObj* item = Give(index++, c.base, 1, 0);
        ASSERT_NE(item, nullptr) << c.base;
        EXPECT_EQ(item->GetScore(), c.score) << c.base;
    }
}

TEST_F(ItemCenterTest, ItemsAreListedByPlaceAndCounted) {
    Give(1, 20001, 5, 0, 1);
    Give(2, 20001, 7, 0, 3);
    Give(3, 20001, 9, 1, 0);
    Give(4, 100, 30, 31);
    Give(5, 999, 1, 0);  // not in the table: no item
    EXPECT_EQ(center->GetItemByIndex(5), nullptr);
    // The caller creates and frees the list, which only borrows the items: the counts below still
    // find them after Free.
    xnList* bag = xnList::Create();
    center->GetItemInBagByPos(bag);
    ASSERT_EQ(bag->nCount, 2);
    EXPECT_EQ(static_cast<ItemObj*>(bag->pItems[0])->GetVal(1), 2);  // highest position first
    bag->Free();
    // The second argument is a mask in which bit n selects place n. Bit 0 gives 5 + 7 = 12, bit 1
    // adds the 9 lying in place 1 for 21, and bit 31 reaches worn slot 0. Counts are summed, not
    // pieces, so the sword adds its 30 points of durability.
    EXPECT_EQ(center->GetItemCountByID(20001, 1), 12);
    EXPECT_EQ(center->GetItemCountByID(20001, 3), 21);
    EXPECT_EQ(center->GetItemCountByID(100, 1), 0);
    EXPECT_EQ(center->GetItemCountByID(100, 1 | (1 << 31)), 30);
    // Counts occupied bag cells, so the two stacks make 2 whatever their sizes.
    EXPECT_EQ(center->GetBagCurCount(), 2);
    EXPECT_EQ(center->GetWeaponSkin(), 1200);  // a male player: the skin unchanged
    player->sex = 0;
    EXPECT_EQ(center->GetWeaponSkin(), 1201);
    // No cloth is worn, so the default applies: job x 2, plus 1 for sex 0, plus 999, here 1002.
    EXPECT_EQ(center->GetClothSkin(), 1 * 2 + 1 + 999);
    // The server removes an item: it leaves at the next frame.
    PacketCopy removed(200, 2, Bytes().u8(1).i32(2));
    player->amzData->PacketProcess(removed.packet);
    Frame();
    EXPECT_EQ(center->GetItemByIndex(2), nullptr);
    EXPECT_EQ(center->GetItemCountByID(20001, 1), 5);
}

// The worn skins: a piece counts from skin 1001 on; a costume (slot 9) goes before the cloth
// (slot 1) and is never moved by sex; without a piece the job and sex pick the default.
TEST_F(ItemCenterTest, WornSkinsBySlotSexAndDefault) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> worn;   // base, slot
        uint8_t sex;
        int weapon, cloth;
    } cases[] = {
        {"nothing, sex 1", {}, 1, 3 * 2 + 2999, 3 * 2 + 999},
        {"nothing, sex 0", {}, 0, 3 * 2 + 1 + 2999, 3 * 2 + 1 + 999},
        {"skins at 1000", {{110, 0}, {112, 1}, {114, 9}}, 0, 3 * 2 + 1 + 2999, 3 * 2 + 1 + 999},
        {"skins at 1001, sex 0", {{111, 0}, {113, 1}}, 0, 1002, 1002},
        {"skins at 1001, sex 1", {{111, 0}, {113, 1}}, 1, 1001, 1001},
        {"costume over cloth", {{113, 1}, {115, 9}}, 0, 3 * 2 + 1 + 2999, 1001},
        {"costume at 1000 leaves the cloth", {{113, 1}, {114, 9}}, 0, 3 * 2 + 1 + 2999, 1002},
    };
    // With job 3 the defaults are 1005 or 1006 for cloth and 3005 or 3006 for weapons. None of
    // them equals a worn skin of 1001 or 1002, so a wrong fallback can't pass by chance.
    player->job = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The items live in the center and their records in amzData; both are emptied so that a
        // case starts with nothing worn.
        center->ClearItems();
        player->amzData->ClearData();
        player->sex = c.sex;
        int index = 0;
        // Place 31 is worn slot 0, so a costume in slot 9 goes to place 40.
        for (const auto& [base, slot] : c.worn) ASSERT_NE(Give(++index, base, 1, 31 + slot), nullptr);
        EXPECT_EQ(center->GetWeaponSkin(), c.weapon);
        EXPECT_EQ(center->GetClothSkin(), c.cloth);
    }
}

// The slot comes from the place, not from the table: both pieces are base 101, listed for slot 1.
// Place 40 is slot 9 and lies outside the mark's range, while place 39 is slot 8, the last one in
// it.
TEST_F(ItemCenterTest, RepairMarkCoversSlotsZeroToEight) {
    Give(1, 101, 0, 40);  // broken, slot 9
    EXPECT_EQ(center->byRepair, 0);
    Give(2, 101, 0, 39);  // broken, slot 8
    EXPECT_EQ(center->byRepair, 1);
}

// The price is 75 gold for each missing point of the pieces at 1 or less. One piece at 1 of 100
// lacks 99 points and costs 7425; pieces at 0 and 1 lack 100 + 99 and cost 14925. Having exactly
// the price is enough.
TEST_F(ItemCenterTest, RepairIsDueForPiecesAtOneOrLessWhenTheGoldPays75APoint) {
    const struct {
        std::vector<int> dura;  // worn pieces of base 102 (100 points), slots 0, 1, ...
        uint32_t money;
        bool due;
    } cases[] = {
        {{2, 2}, 1000000, false},  // nothing at 1 or less, however rich
        {{1}, 75 * 99, true},
        {{1}, 75 * 99 - 1, false},  // one short
        {{0, 1, 50}, 75 * 199, true},  // the piece at 50 does not count
        {{0, 1, 50}, 75 * 199 - 1, false},
        {{}, 1000000, false},
    };
    for (const auto& c : cases) {
        center->ClearItems();
        player->amzData->ClearData();
        // The count argument is the durability left, and the place alone spreads copies of one
        // base over the slots.
        for (size_t i = 0; i < c.dura.size(); i++) Give(int(i) + 1, 102, c.dura[i], 31 + int(i));
        player->money = c.money;
        EXPECT_EQ(player->CheckFixEquip(), c.due) << c.dura.size() << " pieces, " << c.money;
    }
}

// A result of 1 means the command belongs to this center, even when its payload is too short to
// use; 0 leaves the packet to others. Group and command both have to match.
TEST_F(ItemCenterTest, Group53Packets) {
    // 18: the bag size; short payload ignored.
    PacketCopy size(53, 18, Bytes().i32(60));
    EXPECT_EQ(center->PacketProcess(size.packet), 1);
    EXPECT_EQ(center->nBagSize, 60);
    PacketCopy shortSize(53, 18, Bytes().u8(1).u8(2));
    EXPECT_EQ(center->PacketProcess(shortSize.packet), 1);
    EXPECT_EQ(center->nBagSize, 60);
    // 19: the bag-full tip.
    PacketCopy full(53, 19);
    EXPECT_EQ(center->PacketProcess(full.packet), 1);
    ASSERT_EQ(sink.tips.size(), 1u);
    EXPECT_EQ(sink.tips[0], std::string("\xB1\xB3\xB0\xFC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3\xA3\xA1"));
    // 20: a count of 5 with two whole records and part of a third, each record's fields at
    // their own offsets: item 0, price 4, discount 8, limit flag 12, limit 16, type 20.
    const std::vector<uint8_t> goods = {
        5, 0, 0, 0,                                                  // n
        0x64, 0, 0, 0, 10, 0, 0, 0, 80, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 2,  // 100
        0x65, 0, 0, 0, 0x2C, 0x01, 0, 0, 100, 0, 0, 0, 0x09, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 6,  // 101
        7, 0, 0, 0, 7, 0, 0, 0,                                      // part of a third
    };
    // A record is 21 bytes: five 32-bit fields and one byte for the page. The payload has 54
    // bytes, so after the 4 of the count there is room for two records and 8 bytes over. The count
    // of 5 is an upper bound and the real length decides.
    PacketCopy mall(53, 20, goods);
    EXPECT_EQ(center->PacketProcess(mall.packet), 1);
    ASSERT_EQ(center->mallGoods->nCount, 2);
    EXPECT_EQ(center->byMenuFlag[ItemCenter::MENU_MALL], 1);
    const auto* first = static_cast<const MallGoods*>(center->mallGoods->pItems[0]);
    const auto* second = static_cast<const MallGoods*>(center->mallGoods->pItems[1]);
    EXPECT_EQ(first->itemId, 100u);
    EXPECT_EQ(first->price, 10u);
    EXPECT_EQ(first->discount, 80u);
    EXPECT_EQ(first->limitCounter, -1);
    EXPECT_EQ(first->limit, 0);
    EXPECT_EQ(first->page, 2);
    EXPECT_EQ(second->itemId, 101u);
    EXPECT_EQ(second->price, 300u);
    // The value needs more than 16 bits, so reading the field too narrow would yield 9 instead.
    EXPECT_EQ(second->limitCounter, 0x10009);
    EXPECT_EQ(second->limit, -1);
    EXPECT_EQ(second->page, 6);
    xnList* page6 = xnList::Create();
    center->GetMallItemByType(page6, 6);
    ASSERT_EQ(page6->nCount, 1);
    // The page list borrows its entries from mallGoods. They are good until the next 53/20 packet
    // empties that list.
    EXPECT_EQ(page6->pItems[0], second);
    page6->Free();
    // One byte short of its only record, the list is emptied and takes none.
    std::vector<uint8_t> cut(goods.begin(), goods.begin() + 4 + 20);
    // 24 bytes remain where one record needs 4 + 21 = 25. The count is lowered to 1 so that
    // nothing but the length can refuse the record.
    cut[0] = 1;
    PacketCopy shortMall(53, 20, cut);
    center->PacketProcess(shortMall.packet);
    EXPECT_EQ(center->mallGoods->nCount, 0);
    // Fills the list again first, so that the zero below proves the short packet emptied it.
    center->PacketProcess(mall.packet);
    PacketCopy headless(53, 20, std::vector<uint8_t>{5, 0, 0});
    center->PacketProcess(headless.packet);
    EXPECT_EQ(center->mallGoods->nCount, 0) << "a payload shorter than its count takes none";
    PacketCopy empty(53, 20, Bytes().i32(0));
    center->PacketProcess(empty.packet);
    EXPECT_EQ(center->mallGoods->nCount, 0);
    // Commands the center does not take.
    PacketCopy other(53, 99);
    EXPECT_EQ(center->PacketProcess(other.packet), 0);
    PacketCopy group(54, 18, Bytes().i32(1));
    EXPECT_EQ(center->PacketProcess(group.packet), 0);
}

namespace {
// The answer callback is a plain function taking just the item, so it leaves its result here; the
// test resets it before asking.
ItemObj* g_gotItem = nullptr;
void gotItem(ItemObj* item) { g_gotItem = item; }

// Builds item data as the info answers carry it: tag 1 with 32 bytes, then tag 2 with 48 bytes for
// each extension, 33 + 49 x extensions in all. Extension k has star 1 + k, so the star level of
// the finished item tells which extension was read last.
Bytes itemData(int server, int index, int base, int extensions) {
    Bytes b;
    b.u8(1).i32(server).i32(index).i32(base).i32(1).i32(0).i32(0).i32(0).i32(0);
    for (int k = 0; k < extensions; ++k) {
        b.u8(2);
        for (int i = 0; i < 12; ++i) b.i32(i == 3 ? 1 + k : 0);
    }
    return b;
}
} // namespace

// The center sends a request with a serial and keeps it in pListRequest. The answer bearing that
// serial ends the request, builds an item and hands it to the callback. Such items stay in
// pListTemp, looked up by server and index, apart from the player's own.
TEST_F(ItemCenterTest, ItemInfoAnswersBuildTemporaryItems) {
    g_gotItem = nullptr;
    center->GetItemInfoFormServer(0, 77, &gotItem);
    ASSERT_EQ(sink.sent.size(), 1u);
    // Group and command take two bytes, server and index four each, which puts the serial at
    // offset 10. One byte is enough as long as the serial is below 256; otherwise the comparison
    // below fails.
    const int serial = sink.sent[0][10];  // low byte of the serial
    EXPECT_EQ(sink.sent[0], Sent(16, Bytes().i32(0).i32(77).i32(serial)));
    // The answer claims 1000 bytes but carries the item and one and a half extensions.
    Bytes data = itemData(0, 77, 100, 2);
    const std::vector<uint8_t>& raw = data;
    Bytes answer;
    answer.i32(1000).i32(serial);
    // The data is 33 + 2 x 49 = 131 bytes, of which 107 are sent: the item, the first extension
    // and 25 bytes of the second. The claimed 1000 has to be cut down to what the packet really
    // holds.
    for (size_t i = 0; i < raw.size() - 24; ++i) answer.u8(raw[i]);
    PacketCopy p(53, 15, answer);
    EXPECT_EQ(center->PacketProcess(p.packet), 1);
    ASSERT_NE(g_gotItem, nullptr);
    EXPECT_EQ(center->GetTempItem(0, 77), g_gotItem);
    EXPECT_EQ(g_gotItem->GetStarLv(), 1);  // only the whole first extension is read
    EXPECT_EQ(center->pListRequest->nCount, 0);
    // A second answer for the same item replaces the first; no request left, it is only stored.
    Bytes second = itemData(0, 77, 101, 0);
    const std::vector<uint8_t>& secondRaw = second;
    Bytes again;
    again.i32(int32_t(secondRaw.size())).i32(serial);
    for (uint8_t c : secondRaw) again.u8(c);
    PacketCopy p2(53, 15, again);
    center->PacketProcess(p2.packet);
    EXPECT_EQ(center->pListTemp->nCount, 1);
    // The item is looked up again instead of going through g_gotItem, because the entry that
    // pointer came from has been replaced.
    EXPECT_EQ(center->GetTempItem(0, 77)->pBase->id, 101);
    // Data without tag 1 or with an unknown base builds nothing.
    PacketCopy bad(53, 15, Bytes().i32(33).i32(5).u8(2).cut(41));
    center->PacketProcess(bad.packet);
    EXPECT_EQ(center->pListTemp->nCount, 1);
}

// ---- requests: each first failing check, then the packet when all pass

TEST_F(ItemCenterTest, UseItemChecksInOrder) {
    // Four items that each fail a different check. The player fits all the other limits, so each
    // refusal can be traced to one rule.
    ItemObj* stamina = Give(1, 300, 1, 0);
    ItemObj* sex = Give(2, 302, 1, 0);
    ItemObj* level = Give(3, 303, 1, 0);
    ItemObj* job = Give(4, 304, 1, 0);
    player->bans[5] = 1;
    EXPECT_EQ(center->UseItem(stamina, true), 0);
    player->bans[5] = 0;
    // At 50 stamina counts as full and the item is refused; at 49, further down, the same item
    // goes through.
    player->stamina = 50;
    EXPECT_EQ(center->UseItem(stamina, true), 0);
    EXPECT_EQ(center->UseItem(job, true), 0);
    EXPECT_EQ(center->UseItem(sex, true), 0);  // a male player, the item is for sex 0
    EXPECT_EQ(center->UseItem(level, true), 0);
    // A null item is refused without a word: six calls fail here, but five tips are expected.
    EXPECT_EQ(center->UseItem(nullptr, true), 0);
    const std::vector<std::string> tips = {std::string("\xB5\xB1\xC7\xB0\xD7\xB4\xCC\xAC\xB2\xBB\xC4\xDC\xCA\xB9\xD3\xC3\xCE\xEF\xC6\xB7"), std::string("\xCC\xE5\xC1\xA6\xD6\xB5\xD2\xD1\xC2\xFA\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xCA\xB9\xD3\xC3"), std::string("\xD6\xB0\xD2\xB5\xB2\xBB\xB7\xFB\xBA\xCF"),
                                           std::string("\xD0\xD4\xB1\xF0\xB2\xBB\xB7\xFB\xBA\xCF"), std::string("\xB5\xC8\xBC\xB6\xB2\xBB\xB7\xFB\xBA\xCF")};
    EXPECT_EQ(sink.tips, tips);
    EXPECT_TRUE(sink.sent.empty());
    player->stamina = 49;
    EXPECT_EQ(center->UseItem(stamina, true), 1);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], Sent(0, Bytes().i32(1)));
}

// For the cake UseItem returns 1 once the question is asked, and the packet waits for a nonzero
// answer. What the question keeps is the item's index, not a pointer, so an answer that comes
// after the cake has gone looks it up, finds nothing and sends nothing.
TEST_F(ItemCenterTest, CakeQuestionKeepsTheIndex) {
    ItemObj* cake = Give(8, 60022, 3, 0);
    player->flagCenter->mapFlag[63] = 20;
    EXPECT_EQ(center->UseItem(cake, true), 0);
    // The counter in mapFlag[63] is checked before the gold: 20 refuses, 10 lets the call get as
    // far as the gold.
    player->flagCenter->mapFlag[63] = 10;
    player->money = 20000;
    EXPECT_EQ(center->UseItem(cake, true), 0);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xC3\xBF\xC8\xD5\xD6\xBB\xBF\xC9\xBF\xAA\xC6\xF4\x32\x30\xB8\xF6"), std::string("\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3\xA3\xA1")}));
    // The gold must exceed 20000; exactly 20000 was refused above.
    player->money = 20001;
    EXPECT_EQ(center->UseItem(cake, true), 1);
    ASSERT_EQ(sink.asks.size(), 1u);
    EXPECT_EQ(sink.asks[0], std::string("\xCA\xC7\xB7\xF1\xBB\xA8\xB7\xD1\x32\x30\x30\x30\x30\xBF\xAA\xC6\xF4\xB5\xB0\xB8\xE2\xA3\xBF"));
    EXPECT_TRUE(sink.sent.empty());
    sink.lastAnswer(sink.lastParam, 0);
    EXPECT_TRUE(sink.sent.empty());
    sink.lastAnswer(sink.lastParam, 1);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], Sent(0, Bytes().i32(8)));
    // The cake used up meanwhile: the answer finds nothing and sends nothing.
    PacketCopy removed(200, 2, Bytes().u8(1).i32(8));
    player->amzData->PacketProcess(removed.packet);
    Frame();
    sink.lastAnswer(sink.lastParam, 1);
    EXPECT_EQ(sink.sent.size(), 1u);
}

// Takes each enhancement through its refusals and then one success. Refusals for the piece or for
// gold are tips, while missing materials raise a question, so both lists have to be checked.
// Extension 20 is sent again and again to put the sword in the state each step needs.
TEST_F(ItemCenterTest, EnhancementRequestsCheckInOrder) {
    ItemObj* sword = Give(1, 100, 30, 31);
    ItemObj* cloth = Give(2, 101, 30, 32);
    ItemObj* stone = Give(3, 205, 1, 0);
    // Star refining.
    EXPECT_EQ(center->EquipStarUp(stone), 0);
    EXPECT_EQ(center->EquipStarUp(sword), 0);  // no material
    Give(4, 20002, 2, 0);
    player->money = 499;
    EXPECT_EQ(center->EquipStarUp(cloth), 0);   // flag 6 clear
    EXPECT_EQ(center->EquipStarUp(sword), 0);   // 500 gold for level 1
    // The first two tips belong to the stone and the cloth, the third to the missing gold. The
    // lack of material between them shows up in asks instead.
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xC1\xB6\xD0\xC7"), std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xC1\xB6\xD0\xC7"), std::string("\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3")}));
    EXPECT_EQ(sink.asks, (std::vector<std::string>{std::string("\xC1\xB6\xD0\xC7\xCA\xAF\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xBB\xF2\xD5\xDF\xB2\xCE\xBC\xD3\xBB\xEE\xB6\xAF\xA1\xB0\xB8\xB1\xB1\xBE\xD0\xFC\xC9\xCD\xA1\xB1\xBB\xF1\xB5\xC3\xA1\xA3")}));
    // Exactly the listed gold is enough for refining, unlike boring below, where 100000 is refused
    // and 100001 accepted.
    player->money = 500;
    EXPECT_EQ(center->EquipStarUp(sword), 1);
    EXPECT_EQ(sink.sent.back(), Sent(4, Bytes().i32(1)));
    // Star 3 is the last level in the table, so there is no next record to refine to.
    Extend(20, {0, 0, 1, 3});
    sink.clear();
    EXPECT_EQ(center->EquipStarUp(sword), 0);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xC1\xB6\xD0\xC7\xD2\xD1\xB5\xBD\xD7\xEE\xB4\xF3\xD6\xB5")}));

    // Boring: sockets 0 and 1 open, so socket 2 costs 100000 gold and 3 stones.
    sink.clear();
    Extend(20, {0, 0, 1, 0, 0, 0, 0, 0, 3});
    player->money = 100000;
    EXPECT_EQ(center->EquipBore(cloth), 0);
    EXPECT_EQ(center->EquipBore(sword), 0);
    player->money = 100001;
    Give(5, 20001, 2, 0);
    EXPECT_EQ(center->EquipBore(sword), 0);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xD7"), std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3")}));
    EXPECT_EQ(sink.asks.size(), 1u);
    // Stones are counted over all stacks: 2 and 1 together make the 3 that are needed.
    Give(6, 20001, 1, 0);
    EXPECT_EQ(center->EquipBore(sword), 1);
    EXPECT_EQ(sink.sent.back(), Sent(5, Bytes().i32(1)));
    // A mask of 15 means that all four sockets are open, which is the most a piece can have.
    Extend(20, {0, 0, 1, 0, 0, 0, 0, 0, 15});
    sink.clear();
    EXPECT_EQ(center->EquipBore(sword), 0);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xD2\xD1\xB5\xBD\xD7\xEE\xB4\xF3\xBF\xD7\xCA\xFD")}));

    // Inlay: every open socket full, then one free.
    sink.clear();
    // The mask of 1 opens socket 0 alone and stone 205 fills it. With a mask of 3 and the same
    // stone, socket 1 is free and the inlay goes through.
    Extend(20, {0, 0, 1, 0, 0, 0, 0, 0, 1, 205});
    EXPECT_EQ(center->EquipInlay(sword, sword), 0);
    EXPECT_EQ(center->EquipInlay(sword, stone), 0);
    Extend(20, {0, 0, 1, 0, 0, 0, 0, 0, 3, 205});
    EXPECT_EQ(center->EquipInlay(sword, stone), 1);
    EXPECT_EQ(sink.sent.back(), Sent(6, Bytes().i32(1).i32(3)));
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xD2\xD1\xBE\xAD\xCE\xDE\xB7\xA8\xCF\xE2\xC7\xB6")}));
    // Socket 1 is open but empty, so there is nothing to remove; socket 0 holds stone 205. The
    // request names the socket in a single byte after the item's index.
    EXPECT_EQ(center->EquipRemoveStone(sword, 1), 0);
    EXPECT_EQ(center->EquipRemoveStone(sword, 0), 1);
    EXPECT_EQ(sink.sent.back(), Sent(7, Bytes().i32(1).u8(0)));

    // Absorb refining and transfer.
    sink.clear();
    EXPECT_EQ(center->EquipEat(sword, nullptr), 0);
    EXPECT_EQ(center->EquipEat(sword, stone), 0);
    // Absorb level 2 is the table's last, so even a suitable piece to absorb is refused.
    Extend(20, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    EXPECT_EQ(center->EquipEat(sword, cloth), 0);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xCE\xEF\xC6\xB7\xCA\xA7\xD0\xA7"), std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xBE\xAB\xC1\xB6"), std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xD2\xD1\xBE\xAD\xBE\xAB\xC1\xB6\xB5\xBD\xD7\xEE\xB4\xF3\xD6\xB5")}));
    Extend(20, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(center->EquipEat(sword, cloth), 1);
    EXPECT_EQ(sink.sent.back(), Sent(9, Bytes().i32(1).i32(2)));

    sink.clear();
    player->money = 99999;
    // The first argument receives and the second gives. The giver's GetTransferCost sets the
    // number of 20005 stones: the sword's absorb level 1 costs one. Gold is checked first, and
    // 100000 is just enough.
    EXPECT_EQ(center->EquipTransfer(cloth, sword), 0);
    player->money = 100000;
    EXPECT_EQ(center->EquipTransfer(cloth, sword), 0);  // cost 1 (absorb 1), no transfer stone
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3")}));
    EXPECT_EQ(sink.asks, (std::vector<std::string>{std::string("\xCE\xEF\xC6\xB7\xB2\xBB\xD7\xE3\xA3\xAC\xCA\xC7\xB7\xF1\xC7\xB0\xCD\xF9\xC9\xCC\xB3\xC7\xB9\xBA\xC2\xF2\xA3\xBF")}));
    Give(7, 20005, 1, 0);
    EXPECT_EQ(center->EquipTransfer(cloth, sword), 1);
    EXPECT_EQ(sink.sent.back(), Sent(10, Bytes().i32(2).i32(1)));
}

// Composing two takes 20000 gold. The first call fails on gold although there are no stones
// either, so the gold check comes first. Success also gives a tip, so a tip alone does not mean
// refusal.
TEST_F(ItemCenterTest, ComposeSellBankAndSort) {
    player->money = 19999;
    EXPECT_EQ(center->ComposeStone(205, 2), 0);
    player->money = 20000;
    EXPECT_EQ(center->ComposeStone(205, 0), 0);  // count 0: the question, not a tip
    EXPECT_EQ(center->ComposeStone(205, 2), 0);
    Give(1, 205, 4, 0);
    EXPECT_EQ(center->ComposeStone(205, 2), 1);
    EXPECT_EQ(sink.sent.back(), Sent(8, Bytes().i32(205).i32(2)));
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xCB\xF9\xD0\xE8\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3"), std::string("\x20\x20\x20\x20\x20\x20\x20\x20\xBA\xCF\xB3\xC9\xB1\xA6\xCA\xAF\xB3\xC9\xB9\xA6\xA3\xA1")}));
    EXPECT_EQ(sink.asks.size(), 2u);

    sink.clear();
    ItemObj* cloth = Give(2, 101, 30, 0);   // may be sold, not destroyed or banked
    ItemObj* stone = Give(3, 200, 1, 0);    // nothing allowed
    EXPECT_EQ(center->SellItem(stone), 0);
    EXPECT_EQ(center->SellItem(cloth), 0);
    EXPECT_EQ(center->SetItemBank(cloth), 0);
    EXPECT_EQ(center->DestroyItem(cloth), 0);
    // Four calls were refused but three tips are expected, so one of the refusals is silent.
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xB3\xF6\xCA\xDB"), std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xCF\xFA\xBB\xD9"), std::string("\xB8\xC3\xCE\xEF\xC6\xB7\xCE\xDE\xB7\xA8\xB4\xE6\xC8\xEB\xB2\xD6\xBF\xE2")}));
    ItemObj* sword = Give(4, 100, 30, 0);
    EXPECT_EQ(center->SellItem(sword), 1);
    EXPECT_EQ(center->SetItemBank(sword), 1);
    EXPECT_EQ(center->DestroyItem(sword), 1);
    // A value of 0 selects nothing and sends nothing; any other value used here goes into the
    // packet as it is.
    EXPECT_EQ(center->FastSell(0), 0);
    EXPECT_EQ(center->FastSell(5), 1);
    ASSERT_EQ(sink.sent.size(), 4u);
    EXPECT_EQ(sink.sent[0], Sent(13, Bytes().i32(4)));
    EXPECT_EQ(sink.sent[1], Sent(3, Bytes().i32(4)));
    EXPECT_EQ(sink.sent[2], Sent(1, Bytes().i32(4)));
    EXPECT_EQ(sink.sent[3], Sent(14, Bytes().i32(5)));
}

// The page decides which money pays: page 2 takes rmb and page 6 takes bindRmb. Too little rmb
// raises a question, too little bindRmb a tip. The goods must be listed on the page that is asked
// for, so item 20001 is not found on page 3.
TEST_F(ItemCenterTest, MallAndShopPurchasesCheckMoneyAndSpace) {
    Bytes goods;
    goods.i32(2).i32(20001).i32(10).i32(50).i32(-1).i32(0).u8(2).i32(100).i32(30).i32(100).i32(-1).i32(0).u8(6);
    PacketCopy mall(53, 20, goods);
    center->PacketProcess(mall.packet);
    EXPECT_EQ(center->BuyMallItem(3, 20001, 1), 0);
    player->rmb = 224;  // 45 * 10 * 50 / 100 = 225
    EXPECT_EQ(center->BuyMallItem(2, 20001, 45), 0);
    player->bindRmb = 59;
    // Two at 30 with discount 100 cost 60, one more than the player has.
    EXPECT_EQ(center->BuyMallItem(6, 100, 2), 0);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3"), std::string("\xB0\xF3\xD7\xEA\xB2\xBB\xD7\xE3")}));
    EXPECT_EQ(sink.asks, (std::vector<std::string>{std::string("\xD7\xEA\xCA\xAF\xB2\xBB\xD7\xE3\xA3\xAC\xCA\xC7\xB7\xF1\xC7\xB0\xCD\xF9\xB3\xE4\xD6\xB5\x3F")}));
    // 45 of a stack of 99 need one cell; two pieces of equipment need two.
    player->rmb = 225;
    player->bindRmb = 60;
    center->nBagSize = 1;
    sink.clear();
    EXPECT_EQ(center->BuyMallItem(6, 100, 2), 0);
    EXPECT_EQ(center->BuyMallItem(2, 20001, 45), 1);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3\xA3\xAC\xB9\xBA\xC2\xF2\xCA\xA7\xB0\xDC\xA3\xA1"), std::string("\x20\x20\x20\x20\x20\x20\x20\xB9\xBA\xC2\xF2\xB3\xC9\xB9\xA6\xA3\xA1")}));
    EXPECT_EQ(sink.sent.back(), Sent(11, Bytes().u8(2).i32(20001).i32(45)));
    // The shop: an item missing from the table sends nothing and says nothing.
    sink.clear();
    EXPECT_EQ(center->BuyShopItem(1, 999, 1), 0);
    EXPECT_TRUE(sink.tips.empty());
    EXPECT_EQ(center->BuyShopItem(1, 20001, 1), 1);
    EXPECT_EQ(sink.sent.back(), Sent(12, Bytes().i32(1).i32(20001).i32(1)));
}

// The price is count x price x discount in 32 bits, as the server computes it: a product past
// 32 bits wraps (without undefined behaviour), then divides by 100 toward zero.
TEST_F(ItemCenterTest, AMallPriceWrapsAtThirtyTwoBits) {
    Bytes goods;
    goods.i32(2).i32(20001).u32(1000000000u).i32(100).i32(-1).i32(0).u8(2);
    goods.i32(100).u32(3000000000u).i32(1).i32(-1).i32(0).u8(2);
    PacketCopy mall(53, 20, goods);
    center->PacketProcess(mall.packet);
    // Leaves plenty of free cells, so that the price alone can refuse a purchase.
    center->nBagSize = 40;
    const struct {
        int item, count;
        // The negative quotient is carried over to unsigned: -647710720 / 100 is -6477107, which
        // as a uint32_t is 4288490189. That amount must buy the goods and one less must not.
        uint32_t price;  // 3e11 wraps to -647710720; 3e9 to -1294967296
    } cases[] = {{20001, 3, uint32_t(-647710720 / 100)}, {100, 1, uint32_t(-1294967296 / 100)}};
    for (const auto& c : cases) {
        sink.clear();
        player->rmb = c.price - 1;
        EXPECT_EQ(center->BuyMallItem(2, c.item, c.count), 0) << c.item;
        EXPECT_EQ(sink.asks.size(), 1u) << c.item;
        player->rmb = c.price;
        EXPECT_EQ(center->BuyMallItem(2, c.item, c.count), 1) << c.item;
    }
}

// Sorting can be repeated after 60000 ms. The refused call at 59999 ms does not start the wait
// again, or the call one millisecond later would fail too.
TEST_F(ItemCenterTest, SortLifeSkillAndCraftingResults) {
    EXPECT_EQ(center->SortBag(), 1);
    EXPECT_EQ(sink.sent.back(), Sent(17, {}));
    clock.advanceMs(59999);
    EXPECT_EQ(center->SortBag(), 0);
    EXPECT_EQ(sink.tips.back(), std::string("\xC3\xBF\x36\x30\xC3\xEB\xB2\xC5\xC4\xDC\xD5\xFB\xC0\xED\xD2\xBB\xB4\xCE\xB1\xB3\xB0\xFC"));
    clock.advanceMs(1);
    EXPECT_EQ(center->SortBag(), 1);

    sink.clear();
    // The checks run in this order: a life skill already learned, then level 35, then the price.
    player->lifeSkill = 2;
    EXPECT_EQ(center->LearnMakeSkill(1), 0);
    player->lifeSkill = 0;
    player->level = 34;
    EXPECT_EQ(center->LearnMakeSkill(1), 0);
    player->level = 35;
    player->money = 9999;
    EXPECT_EQ(center->LearnMakeSkill(1), 0);
    // With this flag at 2 the price is taken in rmb, 50 of it. The gold is still the 9999 that was
    // refused just before and no longer matters.
    player->flagCenter->mapFlag[32] = 2;
    player->rmb = 49;
    EXPECT_EQ(center->LearnMakeSkill(1), 0);
    player->rmb = 50;
    EXPECT_EQ(center->LearnMakeSkill(1), 1);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{std::string("\xD2\xD1\xBE\xAD\xD1\xA7\xCF\xB0\xC1\xCB\xD2\xBB\xCF\xEE\xC9\xFA\xBB\xEE\xBC\xBC\xC4\xDC"), std::string("\xD0\xE8\xD2\xAA\xC8\xCB\xCE\xEF\xB5\xC8\xBC\xB6\xB4\xEF\xB5\xBD\x33\x35"), std::string("\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3"),
                                                   std::string("\xD7\xEA\xCA\xAF\xB2\xBB\xD7\xE3"), std::string("\xD1\xA7\xCF\xB0\xB3\xC9\xB9\xA6\xA3\xA1")}));
    EXPECT_EQ(sink.sent.back(), Sent(26, {1}));
    // A result of 0 is reported to the server like any other and adds a tip as well, so the call
    // returns 1.
    EXPECT_EQ(center->MakeSkillResult(0), 1);
    EXPECT_EQ(sink.sent.back(), Sent(24, {0}));
    EXPECT_EQ(sink.tips.back(), std::string("\xC3\xBB\xD3\xD0\xBF\xC9\xCF\xFB\xB3\xFD\xB5\xC4\xCE\xEF\xCC\xE5\x2C\xD6\xC6\xD7\xF7\xCA\xA7\xB0\xDC"));
    // 53/23 and 53/26 reach the crafting window.
    PacketCopy learn(53, 26, Bytes().u8(3));
    // Command 26 runs both ways: outgoing it carries the skill to learn, incoming it sets
    // byMakeKind.
    EXPECT_EQ(center->PacketProcess(learn.packet), 1);
    EXPECT_EQ(center->byMakeKind, 3);
}

// Goods without an itemcost are paid in gold, those with itemcost 1 in war-rank points: 3 x 10 =
// 30 gold, 3 x 7 = 21 points. In both cases the exact amount is enough.
TEST_F(ItemCenterTest, ShopGoodsCostGoldOrWarRankPoints) {
    write("shop.txt", "[5]\nitemcount=2\nitemid1=20001\nitemprice1=10\nitemid2=20002\nitemprice2=7\nitemcost2=1\n");
    ShopConfig shops;
    LoadTable(shops, dir.path(), "shop.txt");
    const std::string noGold = "\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3\xA3\xAC\xB9\xBA\xC2\xF2\xCA\xA7\xB0\xDC\xA3\xA1";
    const std::string noPoints = "\xBB\xFD\xB7\xD6\xB2\xBB\xD7\xE3\xA3\xAC\xB9\xBA\xC2\xF2\xCA\xA7\xB0\xDC\xA3\xA1";
    player->money = 29;
    EXPECT_EQ(center->BuyShopItem(5, 20001, 3), 0);  // 30 gold
    EXPECT_EQ(sink.tips.back(), noGold);
    player->money = 30;
    EXPECT_EQ(center->BuyShopItem(5, 20001, 3), 1);
    EXPECT_EQ(sink.sent.back(), Sent(12, Bytes().i32(5).i32(20001).i32(3)));
    // 21 arena points, counted from the player's own war-rank record; gold does not pay.
    sink.clear();
    player->money = 1000;
    // The player has no war-rank record yet, and that is refused just like a record with too few
    // points.
    EXPECT_EQ(center->BuyShopItem(5, 20002, 3), 0);
    player->fortCenter->mapWarRank[player->uin] = WarRankData{0, 20, 0};
    // Another player's 500 points must not pay. Only the record under the player's own uin counts.
    player->fortCenter->mapWarRank[player->uin + 1] = WarRankData{0, 500, 0};
    EXPECT_EQ(center->BuyShopItem(5, 20002, 3), 0);
    EXPECT_EQ(sink.tips, (std::vector<std::string>{noPoints, noPoints}));
    EXPECT_TRUE(sink.sent.empty());
    player->fortCenter->mapWarRank[player->uin].nScore = 21;
    EXPECT_EQ(center->BuyShopItem(5, 20002, 3), 1);
    EXPECT_EQ(sink.sent.back(), Sent(12, Bytes().i32(5).i32(20002).i32(3)));
    player->fortCenter->mapWarRank.clear();
}

// All four bonds are set up together and then removed one at a time. Exactly one tip at each step
// shows that the check stops at the first bond it meets, in the order spouse, mentoring, legion,
// team.
TEST_F(ItemCenterTest, CountryChangeNeedsNoSpouseMentorLegionOrTeam) {
    EXPECT_EQ(center->JudgeChangeCountryItem(100), 1);
    ItemObj* card = Give(9, 45015, 1, 0);
    ASSERT_NE(card, nullptr);
    player->marryClient->pListMarry->Add(new ClientMarryData{});
    player->mentoring->pListRelation->Add(new MCData{});
    player->homeID = 5;
    // One uin in a later slot is enough to count as being in a team.
    player->team.slots[2].dwUin = 77;
    // Each bond in turn is the first to refuse; using the card sends nothing until none is left.
    const std::vector<std::string> refusals = {
        "\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xC0\xEB\xBB\xE9\xBA\xF3\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA\xA1\xA3",
        "\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xCD\xD1\xC0\xEB\xCA\xA6\xCD\xBD\xB9\xD8\xCF\xB5\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA\xA1\xA3",
        "\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xCD\xCB\xB3\xF6\xBE\xFC\xCD\xC5\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA",
        "\xC4\xFA\xB1\xD8\xD0\xEB\xCF\xC8\xCD\xCB\xB3\xF6\xB6\xD3\xCE\xE9\xB2\xC5\xC4\xDC\xD7\xAA\xB9\xFA"};
    for (size_t step = 0; step < refusals.size(); ++step) {
        sink.clear();
        EXPECT_EQ(center->UseItem(card, true), 0) << step;
        EXPECT_EQ(sink.tips, std::vector<std::string>{refusals[step]}) << step;
        EXPECT_TRUE(sink.sent.empty()) << step;
        // Delete takes the entry out of the list and hands it back as an untyped pointer, so the
        // test has to cast it to its real type and free it.
        if (step == 0) delete static_cast<ClientMarryData*>(player->marryClient->pListMarry->Delete(0));
        if (step == 1) delete static_cast<MCData*>(player->mentoring->pListRelation->Delete(0));
        if (step == 2) player->homeID = 0;
        if (step == 3) player->team.Clear();
    }
    sink.clear();
    EXPECT_EQ(center->UseItem(card, true), 1);
    EXPECT_EQ(sink.sent.back(), Sent(0, Bytes().i32(9)));
    EXPECT_EQ(center->JudgeChangeCountryItem(45015), 1);
}

// The search covers the current map first and then the capital of the player's own country, map
// 101 for country 1 and 201 for country 2. Repairs are offered by shops 0 to 999, and among
// several on a map the first listed wins: npc 3 before npc 4.
TEST_F(ItemCenterTest, RepairAndShopWalksPickThisMapsNpcBeforeTheCapitals) {
    // Views of maps 40 and 41 and of both capitals (101 for country 1, 201 for country 2).
    write("views.ini", "[40]\n[41]\n[101]\n[201]\n");
    write("npc.txt", "[1]\nmap=40\n[2]\nmap=40\nshop=1500\n[3]\nmap=101\nshop=7\n[4]\nmap=101\nshop=3\n"
                     "[5]\nmap=41\nshop=0\n[6]\nmap=201\nshop=8\n");
    MapViewConfig views;
    LoadTable(views, dir.path(), "views.ini");
    NpcPathLeadCfg npcs;
    LoadTable(npcs, dir.path(), "npc.txt");
    // The global map center is swapped for a local one and put back at the end, as other code
    // reads it through the pointer.
    MapControl* prevMap = g_pMapCenter;
    MapControl map;
    g_pMapCenter = &map;
    map.mapIndex = 40;
    g_pMapCommand->Reset(false);

    EXPECT_EQ(center->GoForFix(), 1);  // shop 1500 does not repair: the capital's first shop
    EXPECT_EQ(g_pMapCommand->guidePoint, npcs.GetNpcPath(3));
    EXPECT_EQ(center->GoForBuy(3), 1);
    EXPECT_EQ(g_pMapCommand->guidePoint, npcs.GetNpcPath(4));
    EXPECT_EQ(center->GoForBuy(1500), 1);
    EXPECT_EQ(g_pMapCommand->guidePoint, npcs.GetNpcPath(2));
    EXPECT_EQ(center->GoForBuy(99), 0);  // nobody keeps it: the last walk stands
    EXPECT_EQ(g_pMapCommand->guidePoint, npcs.GetNpcPath(2));
    // Shop 8 is kept on map 201 alone, and the player still belongs to country 1.
    EXPECT_EQ(center->GoForBuy(8), 0);   // the other country's capital is not searched
    player->country = 2;
    EXPECT_EQ(center->GoForFix(), 1);
    EXPECT_EQ(g_pMapCommand->guidePoint, npcs.GetNpcPath(6));
    player->country = 1;
    // On map 41 its own shop 0 comes before the capital's.
    map.mapIndex = 41;
    EXPECT_EQ(center->GoForFix(), 1);
    // Shop 0 is a real shop and repairs, so a test for "nonzero" would pass it by and lead to the
    // capital.
    EXPECT_EQ(g_pMapCommand->guidePoint, npcs.GetNpcPath(5));
    // Shop -1 (talk only) and ids past 999 never repair.
    map.mapIndex = 40;
    // Edits the loaded entries in place. 1000 is the first id past the repairing range and -1 lies
    // just below it, which leaves the capital without anyone to repair.
    npcs.GetNpcPath(3)->nShop = 1000;
    npcs.GetNpcPath(4)->nShop = -1;
    g_pMapCommand->Reset(false);
    EXPECT_EQ(center->GoForFix(), 0);
    EXPECT_EQ(g_pMapCommand->guidePoint, nullptr);
    // guidePoint refers to an entry of the local npcs table, so the walk is dropped before that
    // table is destroyed.
    g_pMapCommand->Reset(false);
    g_pMapCenter = prevMap;
}

// CheckQuestCanAccept returns 0 when the quest may be taken and a reason otherwise: 2 for the
// level, 6 for the required item, 3 for the country, 1 for a quest already running. At level 9
// without the item the answer is 2, so the level is checked before the item.
TEST_F(ItemCenterTest, QuestsNeedTheirItemInTheBag) {
    TempDir qdir;
    std::ofstream(qdir.file("q.txt"), std::ios::binary)
        << "[1]\nname=a\nline=1\nstep=0\ntype=1\nlvneed=10\nitemsrc=20001\nitemtype=3\n"
           "destcnt=2\ndesttype1=3\ndestid1=205\ndestnum1=2\ndesttype2=1\ndestid2=9\ndestnum2=4\n";
    QuestCfg quests;
    LoadTable(quests, qdir.path(), "q.txt");
    QuestObj* quest = quests.GetQuestByID(1);
    ASSERT_NE(quest, nullptr);
    ClientQuestCenter* qc = player->questCenter;
    player->level = 9;
    EXPECT_EQ(qc->CheckQuestCanAccept(quest), 2);
    player->level = 10;
    EXPECT_EQ(qc->CheckQuestCanAccept(quest), 6);
    Give(1, 20001, 2, 0);
    EXPECT_EQ(qc->CheckQuestCanAccept(quest), 6);
    // The second stack brings the total to 3, so the requirement is summed over stacks.
    Give(2, 20001, 1, 0);
    EXPECT_EQ(qc->CheckQuestCanAccept(quest), 0);
    player->country = 3;
    EXPECT_EQ(qc->CheckQuestCanAccept(quest), 3);
    player->country = 1;
    // Targets: two stones in the bag, then progress[0] of 4.
    const unsigned short progress[1] = {4};
    // The first target counts stones in the bag and takes no entry from the server's list; the
    // single value 4 therefore goes to the second target and already meets it. Whether everything
    // is met now depends on the two stones alone.
    qc->RecvQuestInfo(1, progress, 1);
    EXPECT_EQ(qc->CheckQuestCanAccept(quest), 1);
    qc->Update();
    EXPECT_EQ(qc->GetCurQuest(1)->byAllMet, 0);
    Give(3, 205, 2, 0);
    // Cleared so that the 1 afterwards comes from this update noticing the new stones.
    qc->byChanged = 0;
    qc->Update();
    EXPECT_EQ(qc->GetCurQuest(1)->byAllMet, 1);
    EXPECT_EQ(qc->byChanged, 1);
    // The quest table is local to this test, so the running quest is dropped before the table
    // goes.
    qc->ClearQuest();
}

TEST_F(ItemCenterTest, ItemsShowOnComponents) {
    DComponent comp("icon");
    ShowItemInfoOnComp(&comp, 101, 3);
    EXPECT_STREQ(comp.szSprName, "item/12.png");
    EXPECT_STREQ(comp.szCaption, "3");
    ASSERT_EQ(comp.pListTagSpr->nCount, 1);
    EXPECT_STREQ(static_cast<DCompTagSpr*>(comp.pListTagSpr->pItems[0])->szName, "MB_PZ3.png");
    ASSERT_GE(comp.pListEffect->nCount, 1);
    EXPECT_EQ(static_cast<DCompEffect*>(comp.pListEffect->pItems[comp.pListEffect->nCount - 1])->nEffectID, 174);
    ASSERT_EQ(comp.pfnEvent, &ClickShowCompEvent);
    // The parameter is the item id itself stored in a pointer, so there is no object to free and
    // it must be read back as a number.
    EXPECT_EQ(intptr_t(comp.pEventParam), 101);
    // An unknown id clears the component.
    ShowItemInfoOnComp(&comp, 999, 3);
    // Effects and caption have to go as well, or a reused cell would keep showing the previous
    // item.
    EXPECT_EQ(comp.pListEffect->nCount, 0);
    EXPECT_TRUE(comp.szCaption == nullptr || comp.szCaption[0] == 0);

    // A page of 20 cells from entry 20 of 25 items fills five.
    xnList* list = xnList::Create();
    int values[25];
    for (int& v : values) list->Add(&v);
    std::vector<std::unique_ptr<DComponent>> cells;
    DComponent* ptrs[20];
    for (int i = 0; i < 20; ++i) {
        cells.emplace_back(new DComponent("bag"));
        ptrs[i] = cells.back().get();
    }
    SetBagItem(ptrs, 20, list, &ClickShowCompEvent, 20);
    // Cell i takes entry 20 + i, so cell 4 holds the last one, 24. Cell 5 is past the end of the
    // list and has its tag cleared.
    EXPECT_EQ(ptrs[4]->GetTag(), &values[24]);
    EXPECT_EQ(ptrs[5]->GetTag(), nullptr);
    list->Free();
}

namespace {

// The item center with the main menu's windows over the client's own forms.
class ItemWindowsTest : public ItemCenterTest {
protected:
    // The interface must exist before the menus, because the windows look up their forms by name.
    // Missing forms are added as empty ones in between, and the menus are created last.
    void SetUp() override {
        ItemCenterTest::SetUp();
        res = std::make_unique<ClientResTree>();
        // The client's own forms, not the fixture tree's.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        // With no search paths left, files of the same name in the base fixture's tree can't be
        // picked up in place of the client's.
        engine::FileUtils::getInstance()->setSearchPaths({});
        g_nDFScreenPix = 1;
        ui = std::make_unique<DInterface>("ui/Interface.IFP");
        pMainInterface = ui.get();
        // Forms of the windows these tests open, where the client's interface lacks them.
        for (const char* name : {"zb1", "zbduibi", "zb2", "mall", "mall2", "chongzhi", "chakan", "tip", "tips", "fuben"})
            if (!ui->GetDForm(name)) ui->pListForm->Add(new DForm(name));
        menus.emplace();
    }
    // Runs against the order of SetUp. Items and chat entries go first, while the tooltips that
    // may still show them exist and can be closed; then the menus, the interface they use, and the
    // resource tree. The base fixture clears the items once more, which does nothing on an empty
    // center.
    void TearDown() override {
        center->ClearItems();
        player->chatCenter->ClearList();
        menus.reset();
        pMainInterface = nullptr;
        ui.reset();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        res.reset();
        ItemCenterTest::TearDown();
    }
    // A missing form counts as closed, so tests that expect a closed window first assert that the
    // form exists.
    static bool Opened(DForm* form) { return form && form->bOpened; }
    std::unique_ptr<ClientResTree> res;
    std::unique_ptr<DInterface> ui;
    std::vector<std::string> savedPaths;
    // Optional so that it can be built after the interface and destroyed before it, at points the
    // test chooses rather than with the fixture object.
    std::optional<ScopedMainMenu> menus;
};

} // namespace

// Calls the static answer handlers directly, as the question box would. For GoMallAndFubenEvent 0
// opens the dungeon list and 1 the mall; for RechargeReturnEvent 0 does nothing. The mall is
// closed between steps so that each opening is seen on its own.
TEST_F(ItemWindowsTest, QuestionAnswersOpenTheMallTheDungeonListAndRecharge) {
    MallMenu* mall = pMainMenu->pMallMenu;
    ASSERT_TRUE(mall && mall->pForm && pMainMenu->pMapCopyMenu->pForm && pMainMenu->pRechargeMenu->pForm);
    ItemCenter::GoMallAndFubenEvent(nullptr, 0);
    EXPECT_TRUE(Opened(pMainMenu->pMapCopyMenu->pForm));
    EXPECT_FALSE(Opened(mall->pForm));
    ItemCenter::RechargeReturnEvent(nullptr, 0);
    EXPECT_FALSE(Opened(pMainMenu->pRechargeMenu->pForm));
    ItemCenter::RechargeReturnEvent(nullptr, 1);
    EXPECT_TRUE(Opened(pMainMenu->pRechargeMenu->pForm));
    ItemCenter::GoMallAndHuodongEvent(nullptr, 1);
    EXPECT_TRUE(Opened(mall->pForm));
    mall->Close();
    ItemCenter::GoMallAndFubenEvent(nullptr, 1);
    EXPECT_TRUE(Opened(mall->pForm));
    mall->Close();
    // The transfer question: a nonzero answer leads to the mall.
    player->money = 100000;
    ItemObj* target = Give(1, 100, 30, 0);
    ItemObj* source = Give(2, 101, 30, 0);
    // The third value ties the extension to item 2, the source. The cost is taken from the piece
    // that gives its enhancements, not from the target.
    Extend(5, {0, 0, 2, 9});  // star 9 on the source costs a transfer stone
    EXPECT_EQ(center->EquipTransfer(target, source), 0);
    ASSERT_NE(sink.lastAnswer, nullptr);
    sink.lastAnswer(sink.lastParam, 0);
    EXPECT_FALSE(Opened(mall->pForm));
    sink.lastAnswer(sink.lastParam, 1);
    EXPECT_TRUE(Opened(mall->pForm));
}

// A tooltip keeps a bare pointer to its item, so it must close and forget that pointer when the
// item goes. Removing one item must leave the other's tooltip open, while ClearItems closes what
// is left. ShowItemTip picks the window by the item's kind.
TEST_F(ItemWindowsTest, TooltipsCloseWhenTheirItemGoes) {
    ItemObj* potion = Give(3, 300, 5, 0);
    ItemObj* sword = Give(4, 100, 30, 0);
    ItemInfoMenu* itemTip = pMainMenu->pItemInfoMenu;
    EquipInfoMenu* equipTip = pMainMenu->pEquipInfoMenu;
    ItemCenter::ShowItemTip(potion, 0);
    ItemCenter::ShowItemTip(sword, 0);
    ASSERT_TRUE(Opened(itemTip->pForm));
    ASSERT_TRUE(Opened(equipTip->pForm));
    EXPECT_EQ(itemTip->pItem, potion);
    EXPECT_EQ(equipTip->pItem, sword);
    // The server removes the potion: its tooltip closes, the sword's stays.
    PacketCopy removed(200, 2, Bytes().u8(1).i32(3));
    player->amzData->PacketProcess(removed.packet);
    Frame();
    EXPECT_FALSE(Opened(itemTip->pForm));
    EXPECT_EQ(itemTip->pItem, nullptr);
    EXPECT_TRUE(Opened(equipTip->pForm));
    center->ClearItems();
    EXPECT_FALSE(Opened(equipTip->pForm));
    EXPECT_EQ(equipTip->pItem, nullptr);
}

// The clock is read when the extension arrives, not the item. Item 7 is given at 9999 ms, still
// inside the quiet time, but its extension comes one millisecond later and it is offered. Item 5
// gets its extension at 9999 ms and is not.
TEST_F(ItemWindowsTest, EquipmentArrivingTenSecondsAfterEntryIsOfferedForQuickEquip) {
    FastEquipMenu* quick = pMainMenu->pFastEquipMenu;
    player->enterTick = clock.tickMs();
    Give(5, 100, 30, 0);
    clock.advanceMs(EquipCenter::kOfferAfterEnterMs);  // 9999 ms: restored with the entry
    Extend(6, {0, 0, 5});
    EXPECT_EQ(quick->CandidateCount(), 0);
    Give(7, 100, 30, 0);
    clock.advanceMs(1);
    Extend(8, {0, 0, 7});
    ASSERT_EQ(quick->CandidateCount(), 1);
    EXPECT_EQ(quick->Candidate(0), 7);
    player->enterTick = 0;
}

TEST_F(ItemWindowsTest, ShownItemsAndOtherPlayersViewsOpenTheirWindows) {
    Bytes shown;
    // 82 is the length of the item data: 33 bytes for the item and 49 for one extension. The
    // buffer after it has a fixed 256 bytes, filled up with zeros, and one more byte ends the
    // packet.
    shown.u32(1).u32(0).u32(82);
    const Bytes data = ItemDataBytes(0, 61, 100, {1});
    const std::vector<uint8_t>& d = data;
    for (size_t i = 0; i < 256; i++) shown.u8(i < d.size() ? d[i] : 0);
    PacketCopy show(202, 3, shown.u8(1));
    player->chatCenter->PacketProcess(show.packet);
    ShowItemObj* kept = player->chatCenter->GetShowInfo(1);
    ASSERT_TRUE(kept && kept->pItem);
    EXPECT_TRUE(Opened(pMainMenu->pEquipInfoMenu->pForm));
    EXPECT_EQ(pMainMenu->pEquipInfoMenu->pItem, kept->pItem);
    // Shown items pushed out of the list take their open tooltip with them.
    for (uint32_t id = 2; id <= 30; id++) {
        Bytes other;
        // A length of 0 carries no item, yet the entry still takes a place in the list; 29 of
        // these push out entry 1.
        other.u32(id).u32(0).u32(0);
        for (int i = 0; i < 256; i++) other.u8(0);
        PacketCopy p(202, 3, other.u8(1));
        player->chatCenter->PacketProcess(p.packet);
    }
    EXPECT_EQ(player->chatCenter->GetShowInfo(1), nullptr);
    EXPECT_EQ(pMainMenu->pEquipInfoMenu->pItem, nullptr);
    EXPECT_FALSE(Opened(pMainMenu->pEquipInfoMenu->pForm));

    // A character view opens the view window on the cached record; dropping it closes it.
    Bytes view;
    view.u32(9).text("Eve", 20).i32(0).u8(1).i32(5).i32(1200).i32(0).i32(0);
    for (int i = 0; i < 1280; i++) view.u8(0);
    for (int s = 0; s < 10; s++) view.u8(0);
    PacketCopy user(204, 6, view);
    player->rankCenter->PacketProcess(user.packet);
    ASSERT_GT(player->rankCenter->pListUser->nCount, 0);
    auto* cached = static_cast<ClientUserInfo*>(player->rankCenter->pListUser->pItems[player->rankCenter->pListUser->nCount - 1]);
    EXPECT_EQ(pMainMenu->pSelObjInfoMenu->pInfo, cached);
    EXPECT_TRUE(Opened(pMainMenu->pSelObjInfoMenu->pForm));
    for (uint32_t id = 100; id < 100 + RankCenter::kMaxViews; id++) {
        Bytes other = view;
        std::vector<uint8_t> b = other;
        // Replaces just the low byte of the id, so the views stay distinct as long as 100 +
        // kMaxViews does not go past 256.
        b[0] = uint8_t(id);
        PacketCopy p(204, 6, b);
        player->rankCenter->PacketProcess(p.packet);
    }
    // The first view has been pushed out of the cache, so the pointer serves as an address to
    // compare and is not read through.
    EXPECT_NE(pMainMenu->pSelObjInfoMenu->pInfo, cached);
}

// A costume sits in slot 9, apart from the ordinary pieces, and still has to open the equipment
// tooltip. Three ways lead there: a component showing an item by id, an item shown in chat, and a
// record on the equipment board.
TEST_F(ItemWindowsTest, LinksBoardsAndShownItemsOpenTheEquipmentTooltipForCostumesToo) {
    EquipInfoMenu* equipTip = pMainMenu->pEquipInfoMenu;
    ItemInfoMenu* itemTip = pMainMenu->pItemInfoMenu;
    const auto closeBoth = [&] {
        equipTip->Close();
        itemTip->Close();
    };
    // A component showing an item by id: a press or a drag opens nothing, a click opens the
    // view-only tooltip of the entry.
    struct Case {
        int id;
        bool equip;
    } cases[] = {{101, true}, {109, true}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DComponent comp("icon");
        ShowItemInfoOnComp(&comp, c.id, 1);
        // The handler receives more than clicks, so it has to look at the event type; reacting to
        // the press would open the tooltip too early.
        InterfaceEvent drag{0, 0, INTERFACE_EVENT_DOWN, &comp};
        comp.pfnEvent(&drag, comp.pEventParam);
        EXPECT_FALSE(Opened(equipTip->pForm) || Opened(itemTip->pForm));
        InterfaceEvent click{0, 0, INTERFACE_EVENT_CLICK, &comp};
        comp.pfnEvent(&click, comp.pEventParam);
        EXPECT_EQ(Opened(equipTip->pForm), c.equip);
        EXPECT_EQ(Opened(itemTip->pForm), !c.equip);
        // Both windows use mode 6 for an entry that can only be looked at.
        EXPECT_EQ(c.equip ? equipTip->nMode : itemTip->nMode, 6);
        closeBoth();
    }
    // A costume shown in chat.
    Bytes shown;
    shown.u32(41).u32(0).u32(33);
    const std::vector<uint8_t> costume = ItemDataBytes(0, 62, 109);
    for (size_t i = 0; i < 256; i++) shown.u8(i < costume.size() ? costume[i] : 0);
    PacketCopy show(202, 3, shown.u8(1));
    player->chatCenter->PacketProcess(show.packet);
    EXPECT_TRUE(Opened(equipTip->pForm));
    EXPECT_FALSE(Opened(itemTip->pForm));
    EXPECT_EQ(equipTip->pItem, player->chatCenter->GetShowInfo(41)->pItem);
    closeBoth();
    // A costume on the equipment board.
    Bytes board;
    board.u32(77).i32(5).u8(0).u8(0);
    for (size_t i = 0; i < 128; i++) board.u8(i < costume.size() ? costume[i] : 0);
    // Here the length follows the 128-byte buffer as a single byte, whereas the chat packet
    // carries it as 32 bits in front of its buffer.
    PacketCopy watched(204, 8, board.u8(uint8_t(costume.size())));
    player->rankCenter->PacketProcess(watched.packet);
    EXPECT_TRUE(Opened(equipTip->pForm));
    EXPECT_FALSE(Opened(itemTip->pForm));
    ASSERT_NE(equipTip->pItem, nullptr);
    EXPECT_EQ(equipTip->pItem->GetVal(ItemObj::VAL_BASE), 109);
    closeBoth();
}

namespace {

// An item with a cast time runs the cast bar first, with the text of its kind, and is used
// when the bar has run its time.
TEST_F(ItemWindowsTest, CastItemsShowTheirKindsTextAndAreUsedWhenTheBarEnds) {
    struct Case {
        int id;
        uint32_t cast;
        const char* text;
    } cases[] = {
        {30009, 3000, "正在回城中．．．"}, {30020, 1500, "正在使用中．．．"}, {30021, 1500, "正在传送中．．．"},
        {30050, 1500, "正在传送中．．．"}, {30051, 1500, "正在使用中．．．"}, {301, 2000, "正在使用中．．．"},
    };
    CastMenu* bar = pMainMenu->pCastMenu;
    // The items are not removed after use, as that is up to the server, so each case takes a new
    // index from 21 on.
    int index = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ItemObj* item = Give(++index, c.id, 1, 0);
        ASSERT_NE(item, nullptr);
        sink.clear();
        // Returns 1 because the bar has started. The request is sent by the bar's own Update once
        // the time has run.
        EXPECT_EQ(center->UseItem(item, true), 1);
        EXPECT_TRUE(sink.sent.empty()) << "nothing goes before the bar ends";
        ASSERT_NE(bar->dwStartTick, 0u);
        EXPECT_EQ(bar->dwTime, c.cast);
        // The expected text in this source is converted to GBK first, the encoding the bar's text
        // uses.
        EXPECT_EQ(std::string(bar->szText), GbkText(c.text));
        // One millisecond before the end the bar must still hold the request back; at exactly the
        // cast time it sends it, once.
        clock.advanceMs(c.cast - 1);
        bar->Update();
        EXPECT_TRUE(sink.sent.empty());
        clock.advanceMs(1);
        bar->Update();
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(sink.sent[0], Sent(0, Bytes().i32(index)));
    }
}

} // namespace
