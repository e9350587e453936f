/*
 * Checks FortCenter from both ends: packets fed in must land in the right manor, standing, list
 * and window, and its request methods must send the right bytes. The builders write records field
 * by field, Feed passes them to the player's own center, and Sent returns what reached the test
 * server. State carries over within a test, since single-value updates work on a manor or standing
 * that an earlier packet stored. Windows are watched through their dirty marks, open flags and
 * effects, which the tests clear or note before the step they look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CenterFixture.h"
#include "state/AmzDataManager.h"
#include "state/FortCenter.h"
#include "state/ItemObj.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/ManorMenu.h"
#include "windows/activity/ManorRecordMenu.h"
#include "windows/activity/WarRankMenu.h"

namespace {

using FC = FortCenter;

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ASK_MANOR = 41;
constexpr uint8_t CMD_CHALLENGERS = 12;
constexpr uint8_t CMD_FIGHT = 26;
constexpr uint8_t CMD_FRIEND_MANOR = 39;
constexpr uint8_t CMD_HARVEST_ALL = 23;
constexpr uint8_t CMD_MANOR_VALUE = 16;
constexpr uint8_t CMD_OWN = 38;
constexpr uint8_t CMD_RECORDS = 36;
constexpr uint8_t CMD_SEED = 18;
constexpr uint8_t CMD_TOP_TEN = 33;
constexpr uint8_t CMD_UNLOCK = 19;
constexpr uint8_t CMD_WAR_RANK = 24;
// One arena entry: 4 + 2 + 16 + 1 + 1 + 1 + 4 + 2 + 2 = 33 bytes.
constexpr size_t kEntrySize = 33;
constexpr uint8_t kGroup = 52;
// One manor without the user id before it: 9 bytes of bought, exp and level, three arrays of ten
// 4-byte values (120), and two tables of 10 plots by 5 slots (400), 529 in all.
constexpr size_t kManorSize = 529;
// Three 4-byte values, again without the user id; the first is read as the rank and the second as
// the score.
constexpr size_t kWarRankSize = 12;
}  // namespace wire

// Appends a manor's 529 bytes; the caller writes the user id first. The values differ by position
// so that a shifted read shows up. The two tables run plot by plot with five slots each: index 7
// is 1 * 5 + 2, and index 49 is 9 * 5 + 4, the very last value.
Bytes& manor(Bytes& b, uint32_t bought, int32_t exp, uint8_t level, int32_t base) {
    b.u32(bought).i32(exp).u8(level);
    for (int k = 0; k < 10; k++) b.i32(base + k);           // planting times
    for (int k = 0; k < 10; k++) b.u32(k ? 0 : 20031);      // seeds
    for (int k = 0; k < 10; k++) b.i32(-k);                 // further values
    for (int i = 0; i < 50; i++) b.i32(i == 7 ? 555 : 0);   // waterers: plot 1, slot 2
    for (int i = 0; i < 50; i++) b.i32(i == 49 ? 666 : 0);  // robbers: plot 9, slot 4
    return b;
}

// Appends one 33-byte entry. Of the two closing numbers, the second, 1601, is read back as
// wWeaponSkin.
Bytes& entry(Bytes& b, uint32_t uin, uint16_t rank, const std::string& name, int32_t power) {
    return b.u32(uin).u16(rank).text(name, 16).u8(40).u8(2).u8(1).i32(power).u16(501).u16(1601);
}

class FortTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        center = player->fortCenter;
        player->uin = 7;
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) { return CenterFixture::Feed(center, wire::kGroup, cmd, payload); }
    // Sends one changed value as 10 bytes: kind, user id, plot and value. Kinds that concern the
    // whole manor are sent with plot 0.
    int Value(uint8_t kind, uint32_t uin, uint8_t plot, int32_t value) {
        return Feed(wire::CMD_MANOR_VALUE, Bytes().u8(kind).u32(uin).u8(plot).i32(value));
    }
    FC* center = nullptr;
};

TEST_F(FortTest, OwnManorAndStandingLayOutAsOnTheWire) {
    Bytes b;
    b.u32(7);
    // With base 1000 the ten planting times run from 1000 to 1009. The three numbers after the
    // manor are the standing: rank 4, score 880, and 9.
    manor(b, 5, 1200, 3, 1000).i32(4).i32(880).i32(9);
    ASSERT_EQ(b.size(), 4 + wire::kManorSize + wire::kWarRankSize);
    EXPECT_EQ(Feed(wire::CMD_OWN, b), 1);
    ManorDataEx* m = center->GetManorData(7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->dwBought, 5u);
    EXPECT_EQ(m->nExp, 1200);
    EXPECT_EQ(m->byLevel, 3);
    EXPECT_EQ(m->nPlantTime[9], 1009);
    EXPECT_EQ(m->dwSeed[0], 20031u);
    EXPECT_EQ(m->nValue[3], -3);
    EXPECT_EQ(m->nWaterer[1][2], 555);
    EXPECT_EQ(m->nRobber[9][4], 666);
    ASSERT_NE(center->GetWarRankData(7), nullptr);
    EXPECT_EQ(center->GetWarRankData(7)->nRank, 4);
    EXPECT_EQ(center->GetWarRankScore(7), 880);
    EXPECT_EQ(center->GetWarRankScore(8), 0);
    EXPECT_EQ(center->GetManorData(8), nullptr);
    // One byte short: nothing is stored.
    Bytes c;
    c.u32(8);
    // The full packet is 4 + 529 + 12 = 545 bytes, and this one is cut to 544. The manor itself is
    // complete, yet it is not stored either.
    manor(c, 0, 0, 0, 0).i32(0).i32(1).cut(4 + wire::kManorSize + wire::kWarRankSize - 1);
    Feed(wire::CMD_OWN, c);
    EXPECT_EQ(center->GetManorData(8), nullptr);
    // A standing packet creates the entry for a user without one, and needs no manor for that.
    Feed(wire::CMD_WAR_RANK, Bytes().u32(8).i32(-1).i32(50).i32(0));
    EXPECT_EQ(center->GetWarRankScore(8), 50);
    // 15 of the 16 bytes needed. The score 60 is fully present but must not replace 50.
    Feed(wire::CMD_WAR_RANK, Bytes().u32(8).i32(-1).i32(60).cut(15));
    EXPECT_EQ(center->GetWarRankScore(8), 50);
}

TEST_F(FortTest, OneValueChangesAHeldManorOnly) {
    Bytes b;
    b.u32(7);
    Feed(wire::CMD_OWN, manor(b, 0, 0, 1, 0).i32(0).i32(10).i32(0));
    ManorDataEx* m = center->GetManorData(7);
    Value(FC::VAL_LEVEL, 7, 0, 300);
    // 300 does not fit the one-byte level: 300 - 256 = 44.
    EXPECT_EQ(m->byLevel, 44);  // the low byte
    Value(FC::VAL_SEED, 7, 4, 20032);
    EXPECT_EQ(m->dwSeed[4], 20032u);
    Value(FC::VAL_WATERERS, 7, 2, 99);
    // This kind carries a single value, which goes into all five slots of the plot.
    for (int j = 0; j < 5; j++) EXPECT_EQ(m->nWaterer[2][j], 99);
    // A plot past the ten changes nothing.
    for (uint8_t kind : {FC::VAL_PLANT_TIME, FC::VAL_SEED, FC::VAL_PLOT_VALUE, FC::VAL_WATERERS}) Value(kind, 7, 10, 1);
    // Base 0 gave the last plot the time 9 and the value -9. Both still stand, so plot 10 was not
    // bent to the nearest valid plot.
    EXPECT_EQ(m->nPlantTime[9], 9);
    EXPECT_EQ(m->nValue[9], -9);
    Value(FC::VAL_BOUGHT, 7, 0, 3);
    Value(FC::VAL_EXP, 7, 0, 77);
    EXPECT_EQ(m->dwBought, 3u);
    EXPECT_EQ(m->nExp, 77);
    // The score goes to the user's standing, not to the manor.
    Value(FC::VAL_SCORE, 7, 0, 123);
    EXPECT_EQ(center->GetWarRankScore(7), 123);
    // An effect plays on that plot's picture in the manor window; a plot past the ten plays none.
    DComponent* plot = pMainMenu->pManorMenu->pPlot[3];
    ASSERT_NE(plot, nullptr);
    Value(FC::VAL_EFFECT, 7, 3, 263);
    ASSERT_EQ(plot->pListEffect->nCount, 1);
    EXPECT_EQ(static_cast<DCompEffect*>(plot->pListEffect->pItems[0])->nEffectID, 263);
    Value(FC::VAL_EFFECT, 7, 10, 263);
    pMainMenu->pManorMenu->byDirty = 0;
    // dwBought is already 3 here, so the window is marked even when the value stays the same.
    Value(FC::VAL_BOUGHT, 7, 0, 3);
    EXPECT_EQ(pMainMenu->pManorMenu->byDirty, 1);
    // Users not held change nothing; the arena window is marked in every case.
    pMainMenu->pWarRankMenu->byDirty = 0;
    Value(FC::VAL_EXP, 8, 0, 5);
    Value(FC::VAL_SCORE, 8, 0, 5);
    EXPECT_EQ(center->GetManorData(8), nullptr);
    EXPECT_EQ(center->GetWarRankData(8), nullptr);
    EXPECT_EQ(pMainMenu->pWarRankMenu->byDirty, 1);
    EXPECT_EQ(Feed(wire::CMD_MANOR_VALUE, Bytes().u8(5).u32(7).u8(0).u16(1)), 1);  // short
    // The short packet was taken, as the 1 shows, but it left the held manor's exp alone.
    EXPECT_EQ(m->nExp, 77);
}

TEST_F(FortTest, FriendManorsSwitchOnlyForTheOneAsked) {
    center->GetFriendManorData(30);
    EXPECT_EQ(center->dwFriendManorAsked, 30u);
    Bytes other;
    other.u32(31);
    Feed(wire::CMD_FRIEND_MANOR, manor(other, 0, 0, 2, 0));
    // A manor nobody asked for is still stored; it just does not end the wait for user 30.
    EXPECT_NE(center->GetManorData(31), nullptr);
    EXPECT_EQ(center->dwFriendManorAsked, 30u);
    EXPECT_EQ(pMainMenu->pManorMenu->dwShowUin, 0u);  // updated silently
    Bytes asked;
    asked.u32(30);
    Feed(wire::CMD_FRIEND_MANOR, manor(asked, 0, 0, 2, 0));
    EXPECT_EQ(center->dwFriendManorAsked, 0u);
    EXPECT_EQ(pMainMenu->pManorMenu->dwShowUin, 30u);  // the manor window switches to it
    EXPECT_EQ(pMainMenu->pManorMenu->byDirty, 1);
    // Friends seen longest ago go first, the player's own manor stays.
    Bytes own;
    own.u32(7);
    Feed(wire::CMD_OWN, manor(own, 0, 0, 1, 0).i32(0).i32(0).i32(0));
    // Together with the player's own manor these are one more than kMaxPlayers, so 31, 30 and then
    // the first of this batch have to go. That is why the check below looks for 101 and not 100.
    for (uint32_t uin = 100; uin < 100 + FC::kMaxPlayers; uin++) {
        Bytes f;
        f.u32(uin);
        Feed(wire::CMD_FRIEND_MANOR, manor(f, 0, 0, 1, 0));
    }
    EXPECT_EQ(int(center->mapManor.size()), FC::kMaxPlayers);
    EXPECT_NE(center->GetManorData(7), nullptr);
    EXPECT_EQ(center->GetManorData(31), nullptr);
    EXPECT_EQ(center->GetManorData(30), nullptr);
    EXPECT_NE(center->GetManorData(101), nullptr);
    const auto sent = Sent(wire::kGroup);
    // One request in the whole test: neither storing replies nor dropping old manors asks for
    // anything.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_ASK_MANOR);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{30, 0, 0, 0}));
}

TEST_F(FortTest, ListsAndRecordsTakeWholeEntries) {
    Bytes b;
    b.u8(3);
    entry(b, 1, 0, "robot", 100);
    entry(b, 2, 1, std::string(16, 'x'), 200);
    EXPECT_EQ(Feed(wire::CMD_CHALLENGERS, b), 1);  // count 3, two whole
    ASSERT_EQ(center->pListChallenger->nCount, 2);
    auto* second = static_cast<ArenaEntry*>(center->pListChallenger->pItems[1]);
    // The 16-letter name fills its field and leaves no room for a terminator, so the last letter
    // is given up.
    EXPECT_EQ(std::string(second->szName), std::string(15, 'x'));
    EXPECT_EQ(second->nPower, 200);
    EXPECT_EQ(second->wWeaponSkin, 1601);
    Bytes top;
    top.u8(1);
    entry(top, 5, 0, "best", 999);
    Feed(wire::CMD_TOP_TEN, top);
    // The count says 1 but the entry is one byte short of 33. The old list is cleared all the
    // same, not kept.
    Feed(wire::CMD_TOP_TEN, Bytes(top).cut(1 + wire::kEntrySize - 1));  // replaced by none
    EXPECT_EQ(center->pListTopTen->nCount, 0);

    Bytes r;
    // The count says 4 and three whole 26-byte records follow: user id, a 2-byte number and a
    // 20-byte name. They are keyed 1 to 3 in the order they arrive, and user 50 appears at 1 and
    // 3.
    r.u16(4).u32(50).u16(20031).text("Ann", 20).u32(51).u16(3).text(std::string(20, 'z'), 20).u32(50).u16(0)
        .text("Bob", 20);
    ASSERT_NE(pMainMenu->pManorRecordMenu->pForm, nullptr);
    EXPECT_FALSE(pMainMenu->pManorRecordMenu->pForm->bOpened);
    EXPECT_EQ(Feed(wire::CMD_RECORDS, r), 1);
    EXPECT_TRUE(pMainMenu->pManorRecordMenu->pForm->bOpened);  // the records window opens on them
    ASSERT_EQ(center->mapRecord.size(), 3u);
    EXPECT_EQ(center->mapRecord.begin()->first, 1);
    EXPECT_STREQ(center->GetManorRocordName(50), "Ann");  // the lower sequence number
    EXPECT_EQ(std::string(center->GetManorRocordName(51)), std::string(19, 'z'));
    EXPECT_STREQ(center->GetManorRocordName(52), "");
    Feed(wire::CMD_RECORDS, Bytes().u16(0));
    EXPECT_TRUE(center->mapRecord.empty());
}

TEST_F(FortTest, ArenaFightsAndTheFriendsCommands) {
    EXPECT_EQ(Feed(wire::CMD_FIGHT, Bytes().u8(FC::FIGHT_WON).i32(4)), 1);
    // The position is stored one higher than sent: 4 becomes 5.
    EXPECT_EQ(nTempPos, 5);
    EXPECT_EQ(pMainMenu->nPlayEffect, FC::kWinEffect);
    Feed(wire::CMD_FIGHT, Bytes().u8(FC::FIGHT_WON).i32(INT32_MAX));
    // Adding 1 here would overflow, so the largest value stays as it is.
    EXPECT_EQ(nTempPos, INT32_MAX);
    Feed(wire::CMD_FIGHT, Bytes().u8(FC::FIGHT_LOST));
    EXPECT_EQ(pMainMenu->nPlayEffect, FC::kLoseEffect);
    // Noted here to show further down that the short win, the unknown result 9 and the leaving
    // play no effect.
    const int effects = pMainMenu->nPlayEffectCnt;
    Feed(wire::CMD_FIGHT, Bytes().u8(FC::FIGHT_WON).u16(1));  // short: no effect
    pMainMenu->pFortMenu->pForm->Open(0);
    pMainMenu->pWarRankMenu->Open();
    Feed(wire::CMD_FIGHT, Bytes().u8(9));
    EXPECT_TRUE(pMainMenu->pFortMenu->pForm->bOpened);
    Feed(wire::CMD_FIGHT, Bytes().u8(FC::FIGHT_LEAVE));
    EXPECT_EQ(pMainMenu->nPlayEffectCnt, effects);
    EXPECT_FALSE(pMainMenu->pFortMenu->pForm->bOpened);  // leaving closes the hub and the arena
    EXPECT_FALSE(pMainMenu->pWarRankMenu->pForm->bOpened);
    // The friends window's commands pass through.
    for (uint8_t cmd : {0, 1, 2, 3, 4, 10, 29, 32, 34, 35}) EXPECT_EQ(Feed(cmd, Bytes().u32(1)), 0) << int(cmd);
}

TEST_F(FortTest, RequestsCarryTheirFieldsInOrder) {
    // No seed, no request: eight calls are made in this test and seven packets are expected.
    center->SeedManorPos(2, nullptr);
    AmzDataBase* record = new AmzDataBase(8, 1, 4321);
    record->SetVal(ItemObj::VAL_INDEX, 4321);
    ItemObj seed(record, nullptr, true);
    center->SeedManorPos(2, &seed);
    center->UnlockManorPos();
    center->GetManorReward(6);
    center->GetAllReward();
    center->WarRankPos(-1);
    center->GetManorReward(0x01020304ul, 3);
    center->FastManorPos(0x01020304ul, 3);
    const auto sent = Sent(wire::kGroup);
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_SEED);
    // Plot 2, then 4321, which is 0x10E1, as little-endian bytes E1 10 00 00.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0xE1, 0x10, 0, 0}));
    EXPECT_EQ(sent[1].cmd, wire::CMD_UNLOCK);
    EXPECT_EQ(sent[2].payload, std::vector<uint8_t>{6});
    EXPECT_EQ(sent[3].cmd, wire::CMD_HARVEST_ALL);
    // The position is sent as it is, even when negative: -1 is four bytes of 0xFF.
    EXPECT_EQ(sent[4].payload, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    // The same two arguments go out in opposite orders: this request puts the user id before the
    // plot, the next one the plot before the user id. The id's four different bytes make a mix-up
    // visible.
    EXPECT_EQ(sent[5].payload, (std::vector<uint8_t>{4, 3, 2, 1, 3}));
    EXPECT_EQ(sent[6].payload, (std::vector<uint8_t>{3, 4, 3, 2, 1}));
}

} // namespace
