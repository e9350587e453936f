#include <gtest/gtest.h>

#include <vector>

#include "StateFixture.h"
#include "StatePackets.h"
#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/GameActivityCenter.h"
#include "state/MounthAwardCenter.h"

namespace {

class GameActivityTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        table = GameActivityCfg::GetInstance();
        const struct { int id; uint8_t country; } acts[] = {{501, 0}, {502, 1}, {503, 2}};
        for (const auto& a : acts) {
            GameActivity* g = new GameActivity();
            g->nID = a.id;
            g->byCountry = a.country;
            added.push_back(g);
            table->pList->Insert(0, g);
        }
        player->country = 1;
    }
    void TearDown() override {
        for (GameActivity* g : added) {
            table->pList->Remove(g);
            delete g;
        }
        StateFixture::TearDown();
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(GameActivityCenter::kGroup, cmd, payload);
        return player->activityCenter->PacketProcess(p.packet);
    }
    static std::vector<int> Ids(xnList* list) {
        std::vector<int> ids;
        for (int i = 0; i < list->nCount; i++) ids.push_back(static_cast<GameActivity*>(list->pItems[i])->nID);
        return ids;
    }
    GameActivityCfg* table = nullptr;
    std::vector<GameActivity*> added;
};

TEST_F(GameActivityTest, OpenListKeepsThePlayersCountryAndItsStamp) {
    GameActivityCenter* act = player->activityCenter;
    EXPECT_EQ(Feed(12, Bytes().u8(1).i32(77).i32(4).u16(501).u16(503).u16(999).u16(502)), 1);
    EXPECT_EQ(Ids(act->pListOpen), (std::vector<int>{501, 502}));
    EXPECT_EQ(act->dwListStamp, 77u);
    EXPECT_EQ(act->byOpenChanged, 1);
    // Unchanged: the old list, stamp and flag stay.
    act->byOpenChanged = 0;
    EXPECT_EQ(Feed(12, Bytes().u8(0).i32(5).i32(1).u16(503)), 1);
    EXPECT_EQ(act->dwListStamp, 77u);
    EXPECT_EQ(act->byOpenChanged, 0);
    EXPECT_EQ(act->pListOpen->nCount, 2);
    // A count past the payload reads the ids that came; the other country sees its own.
    player->country = 2;
    Feed(12, Bytes().u8(1).i32(8).i32(1000).u16(503).u16(501).u8(7));
    EXPECT_EQ(Ids(act->pListOpen), (std::vector<int>{503, 501}));
    Feed(12, Bytes().u8(1).i32(9).u16(1));  // short header: nothing changes
    EXPECT_EQ(act->dwListStamp, 8u);
    PacketCopy other(203, 7, {});
    EXPECT_EQ(act->PacketProcess(other.packet), 0);
}

TEST_F(GameActivityTest, StartedListRaisesTheSignInReminder) {
    GameActivityCenter* act = player->activityCenter;
    Bytes month;
    month.i32(0).i32(2026).i32(12).i32(15);
    PacketCopy m(205, 4, month);
    player->monthAward->PacketProcess(m.packet);
    player->flagCenter->mapFlag[7] = 0;
    EXPECT_EQ(Feed(27, Bytes().i32(0)), 1);
    EXPECT_EQ(act->byWarn, 1);
    player->flagCenter->mapFlag[7] = 1 << 14;
    Feed(27, Bytes().i32(2).u16(502).u16(503));
    EXPECT_EQ(Ids(act->pListStarted), (std::vector<int>{502}));
    EXPECT_EQ(act->byWarn, 0);
}

TEST_F(GameActivityTest, NoticesOfKnownActivitiesQueueCappedDroppingTheOldest) {
    GameActivityCenter* act = player->activityCenter;
    Feed(28, Bytes().u16(999));
    Feed(28, Bytes().u8(1));
    EXPECT_EQ(act->pListNotice->nCount, 0);
    for (int i = 0; i < GameActivityCenter::kMaxNotices; i++) Feed(28, Bytes().u16(i % 2 ? 502 : 501));
    EXPECT_EQ(act->pListNotice->nCount, GameActivityCenter::kMaxNotices);
    EXPECT_EQ(xnListGetInt(act->pListNotice, 0), 501);
    Feed(28, Bytes().u16(503));
    EXPECT_EQ(act->pListNotice->nCount, GameActivityCenter::kMaxNotices);
    EXPECT_EQ(xnListGetInt(act->pListNotice, 0), 502);
    EXPECT_EQ(xnListGetInt(act->pListNotice, GameActivityCenter::kMaxNotices - 1), 503);
}

TEST_F(GameActivityTest, TheReminderWaitsForTheHudAndTheRewardCenters) {
    GameActivityCenter* act = player->activityCenter;
    act->byWarn = 1;
    act->OpenActWarnMenu();  // no HUD form: kept
    EXPECT_EQ(act->byWarn, 1);
}

} // namespace
