#include <gtest/gtest.h>

#include <vector>

#include "StateFixture.h"
#include "StatePackets.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/GameAwardConfig.h"
#include "net/PacketCenter.h"
#include "state/AwardPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/LoginAwardCenter.h"
#include "state/LvupAwardCenter.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/RechargeAwardCenter.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"

namespace AP = AwardPacket;

namespace {

// The reward tables a test needs, put in place of whatever the fixture tree loaded.
class AwardTables {
public:
    // The configuration is a shared instance, so its entries are set aside here and put back by
    // the destructor. As a local of the test body, this object also restores them when an ASSERT
    // returns early.
    AwardTables() {
        table = GameAwardConfig::GetInstance();
        for (xnList* l : Lists()) saved.push_back(Take(l));
    }
    ~AwardTables() {
        int i = 0;
        for (xnList* l : Lists()) {
            // Clear must drop the pointers without freeing them, as the saved objects go back in.
            // The lists let go of the test's entries before those are deleted below, so the table
            // is not left pointing at freed memory.
            l->Clear();
            for (void* p : saved[i++]) l->Add(p);
        }
        for (void* p : online) delete static_cast<OnlineAward*>(p);
        for (void* p : signs) delete static_cast<SignAward*>(p);
        for (void* p : tiers) delete static_cast<TieredAward*>(p);
    }
    void Online(int minutes) { online.push_back(new OnlineAward{minutes, 0, 0}); table->pListOnline->Add(online.back()); }
    void Sign(int days) { signs.push_back(new SignAward{days, 0, 0}); table->pListMonthly->Add(signs.back()); }
    void Tier(xnList* list, int value) {
        TieredAward* t = new TieredAward();
        t->value = value;
        tiers.push_back(t);
        list->Add(t);
    }
    GameAwardConfig* table;

private:
    // The constructor and destructor both walk this order, and saved is matched to it by position.
    std::vector<xnList*> Lists() {
        return {table->pListOnline, table->pListMonthly, table->pListLevelUp, table->pListLoginDays, table->pListExtra};
    }
    static std::vector<void*> Take(xnList* l) {
        // The pointers are copied first, because Clear empties the list they are read from.
        std::vector<void*> items(l->pItems, l->pItems + l->nCount);
        l->Clear();
        return items;
    }
    std::vector<std::vector<void*>> saved;
    std::vector<void*> online, signs, tiers;
};

class AwardCenterTest : public StateFixture {
protected:
    // Taking unsigned bits lets a test set bit 31 plainly, although the map holds signed values.
    void SetFlag(unsigned short id, uint32_t bits) { player->flagCenter->mapFlag[id] = int32_t(bits); }
    int Feed(PacketListener* l, uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(AP::kGroup, cmd, payload);
        return l->PacketProcess(p.packet);
    }
};

TEST_F(AwardCenterTest, OnlineGiftCountsDownWithTheClock) {
    AwardTables t;
    t.Online(1);
    t.Online(5);
    OnlineAwardCenter& online = *player->onlineAward;
    EXPECT_EQ(Feed(&online, AP::CMD_ONLINE_STATE, Bytes().u8(1).i32(60)), 1);  // 4 of 5 minutes already counted
    // Step 1 selects the second entry: 5 * 60 = 300 seconds, less the 60 in the packet, leaves
    // 240.
    EXPECT_EQ(online.nRemain, 240);
    EXPECT_EQ(online.byCanGet, 0);
    EXPECT_EQ(online.RequestForGift(1), 0);
    clock.advanceMs(239000);
    online.UpdateSec();
    EXPECT_EQ(online.nRemain, 1);
    clock.advanceMs(1000);
    online.UpdateSec();
    EXPECT_EQ(online.nRemain, 0);
    EXPECT_EQ(online.byCanGet, 1);
    EXPECT_EQ(online.RequestForGift(2), 0);  // past the step
    // No gift at the step: no countdown; step 5 is never claimable.
    Feed(&online, AP::CMD_ONLINE_STATE, Bytes().u8(2).i32(0));
    EXPECT_EQ(online.nDueSec, 0);
    EXPECT_EQ(online.byCanGet, 1);
    // RefreshFlag takes the same pair as the packet, the step and the seconds counted.
    online.RefreshFlag(5, 0);
    online.UpdateSec();
    EXPECT_EQ(online.byCanGet, 0);
    // Short, and another command of the group for the next listener.
    EXPECT_EQ(Feed(&online, AP::CMD_ONLINE_STATE, Bytes().u8(1).u16(0)), 1);
    // Three bytes are fewer than the five the state needs, so the packet is taken but step 5
    // stays.
    EXPECT_EQ(online.byStep, 5);
    EXPECT_EQ(Feed(&online, AP::CMD_MONTH, {}), 0);
}

// The group's numbers and the 5-byte online state and 16-byte month written out as bytes, not
// through the layout constants the test server shares.
TEST_F(AwardCenterTest, TheWireMatchesTheGroupsOwnBytes) {
    AwardTables t;
    t.Online(1);
    t.Online(5);
    auto feed = [&](PacketListener* l, uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(205, cmd, payload);
        return l->PacketProcess(p.packet);
    };
    OnlineAwardCenter& online = *player->onlineAward;
    EXPECT_EQ(feed(&online, 0, {1, 60, 0, 0, 0}), 1);  // step 1 with 60 s counted
    EXPECT_EQ(online.byStep, 1);
    EXPECT_EQ(online.nRemain, 240);
    MounthAwardCenter& month = *player->monthAward;
    // Four little-endian 32-bit values: first cell, year, month and today. The bytes EA 07 read as
    // 0x07EA, which is 2026.
    EXPECT_EQ(feed(&month, 4, {3, 0, 0, 0, 0xEA, 0x07, 0, 0, 12, 0, 0, 0, 15, 0, 0, 0}), 1);
    EXPECT_EQ(month.nFirstCell, 3);
    EXPECT_EQ(month.nYear, 2026);
    EXPECT_EQ(month.nMonth, 12);
    EXPECT_EQ(month.nToday, 15);
}

TEST_F(AwardCenterTest, MonthCalendarFromTheFlags) {
    AwardTables t;
    t.Sign(2);
    t.Sign(10);
    MounthAwardCenter& month = *player->monthAward;
    // Bit d - 1 stands for day d, so days 1, 3 and 15 are signed. With today at 15 that gives 3
    // signed and 15 - 3 = 12 missed.
    SetFlag(AP::kFlagSigned, (1u << 0) | (1u << 2) | (1u << 14));
    SetFlag(AP::kFlagMonthGifts, 1u);
    EXPECT_EQ(Feed(&month, AP::CMD_MONTH, Bytes().i32(3).i32(2026).i32(12).i32(15)), 1);
    EXPECT_EQ(month.nYear, 2026);
    EXPECT_EQ(month.nSignedCnt, 3);
    EXPECT_EQ(month.nMissed, 12);
    EXPECT_EQ(month.CheckTodaySign(), 0);
    EXPECT_EQ(month.byGiftTaken[0], 1);
    EXPECT_EQ(month.byGiftReady, 0);  // gift 1 needs 10
    SetFlag(AP::kFlagSigned, (1u << 0) | (1u << 2));
    SetFlag(AP::kFlagMonthGifts, 0);
    month.UpdateSec();
    EXPECT_EQ(month.CheckTodaySign(), 1);
    // Two signed days meet the first gift's need of 2, and its taken bit is now clear.
    EXPECT_EQ(month.byGiftReady, 1);
    Feed(&month, AP::CMD_MONTH, Bytes().i32(0).i32(0).i32(0).i32(40));
    // Day 40 is in no month, so there is nothing to sign.
    EXPECT_EQ(month.CheckTodaySign(), 0);
    Feed(&month, AP::CMD_MONTH, Bytes().i32(9).cut(15));
    EXPECT_EQ(month.nToday, 40);
}

TEST_F(AwardCenterTest, LevelLoginAndRechargeMarks) {
    AwardTables t;
    t.Tier(t.table->pListLevelUp, 10);
    t.Tier(t.table->pListLevelUp, 30);
    player->level = 12;
    SetFlag(AP::kFlagLevelGifts, 0);
    player->lvupAward->RefreshFlag();
    EXPECT_EQ(player->lvupAward->byCanGet, 1);
    SetFlag(AP::kFlagLevelGifts, 1);
    player->lvupAward->RefreshFlag();
    // The first tier (10) is claimed and the second (30) is above level 12, so nothing is left to
    // take.
    EXPECT_EQ(player->lvupAward->byCanGet, 0);
    EXPECT_EQ(player->lvupAward->RequestGift(0), 0);
    EXPECT_EQ(player->lvupAward->RequestGift(10), 0);
    EXPECT_EQ(player->lvupAward->RequestGift(-1), 0);

    t.Tier(t.table->pListLoginDays, 1);
    t.Tier(t.table->pListLoginDays, 7);
    t.Tier(t.table->pListExtra, 2);
    t.Tier(t.table->pListExtra, 3);
    t.Tier(t.table->pListExtra, 4);
    LoginAwardCenter& login = *player->loginAward;
    player->loginDays = 7;
    SetFlag(AP::kFlagLoginGifts, 0);
    login.RefreshFlag();
    EXPECT_EQ(login.byRefreshed, 1);
    EXPECT_EQ(login.nLastDue, 7);
    player->loginDays = 1003;  // the second cycle, day 3
    SetFlag(AP::kFlagLoginGifts, 1);
    login.RefreshFlag();
    EXPECT_EQ(login.byCanGet, 1);
    // Days past 1000 count against the extra list: 1003 is day 3, whose entry is due, while bit 0
    // marks only the day 2 entry as claimed.
    EXPECT_EQ(login.nLastDue, 3);
    EXPECT_EQ(login.byClaimed[0], 1);
    EXPECT_EQ(login.RequestGift(30), 0);

    RechargeAwardCenter& recharge = *player->rechargeAward;
    // Bit 31 says that a recharge happened; without it the reached bits are ignored.
    SetFlag(AP::kFlagRecharge, 0x7);  // reached bits without bit 31
    recharge.RefreshFlag();
    EXPECT_EQ(recharge.byRecharged, 0);
    EXPECT_EQ(recharge.byReached[0], 0);
    EXPECT_EQ(recharge.RequestGift(0), 0);
    // Bit 30 marks gift 0 as claimed and the low bits 0 and 1 are reached marks, which leaves gift
    // 1 unclaimed.
    SetFlag(AP::kFlagRecharge, 0x80000000u | (1u << 30) | 0x3);
    recharge.RefreshFlag();
    EXPECT_EQ(recharge.byClaimed[0], 1);
    EXPECT_EQ(recharge.byReached[1], 1);
    EXPECT_EQ(recharge.byUnclaimed, 1);
    EXPECT_EQ(recharge.RequestGift(0), 0);
    EXPECT_EQ(recharge.RequestGift(3), 0);
}

TEST_F(AwardCenterTest, ClaimsGoOutOnlyWhenAllowed) {
    FakeGameServer server;
    ASSERT_TRUE(StartAndConnect(server));
    AwardTables t;
    t.Online(1);
    player->onlineAward->RefreshFlag(0, 60);
    player->onlineAward->UpdateSec();
    EXPECT_EQ(player->onlineAward->RequestForGift(0), 1);
    SetFlag(AP::kFlagRecharge, 0x80000001u);
    player->rechargeAward->RefreshFlag();
    EXPECT_EQ(player->rechargeAward->RequestGift(2), 1);
    player->monthAward->RequestSign(false);
    player->monthAward->RequestGift(4);
    // The group's numbers written out, not through the layout the test server shares.
    ASSERT_TRUE(server.WaitForRequest(205, 6));
    std::vector<FakeGameServer::Request> sent;
    for (auto& r : server.Requests())
        if (r.group == 205) sent.push_back(r);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].cmd, 1);  // online gift
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{0});
    EXPECT_EQ(sent[1].cmd, 8);  // recharge gift
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(sent[2].cmd, 5);  // sign: 0 signs a missed day
    EXPECT_EQ(sent[2].payload, std::vector<uint8_t>{0});
    EXPECT_EQ(sent[3].cmd, 6);  // month gift
    EXPECT_EQ(sent[3].payload, (std::vector<uint8_t>{4, 0, 0, 0}));
    g_packetCenter.Stop();
    server.Stop();
    g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
}

} // namespace
