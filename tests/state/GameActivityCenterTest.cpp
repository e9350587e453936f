#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CenterFixture.h"
#include "StateFixture.h"
#include "StatePackets.h"
#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "data/TransPointCfg.h"
#include "state/AmzDataManager.h"
#include "state/ClientFlagCenter.h"
#include "state/GameActivityCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/LoginAwardCenter.h"
#include "state/MounthAwardCenter.h"
#include "state/RechargeAwardCenter.h"
#include "support/FakeGameServer.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObj.h"
#include "world/MapObjManager.h"

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t kGroup = 203;
}  // namespace wire

namespace {

// Works on the table the whole program shares, so it adds its own activities in SetUp and takes
// exactly those out again in TearDown.
class GameActivityTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        table = GameActivityCfg::GetInstance();
        // Country 0 is open to everybody: 501 is kept for players of country 1 and of country 2,
        // while 502 and 503 are each seen by one side.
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
            // Out of the shared list before the delete, or the table would keep a pointer to freed
            // memory for the next test.
            table->pList->Remove(g);
            delete g;
        }
        StateFixture::TearDown();
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(wire::kGroup, cmd, payload);
        return player->activityCenter->PacketProcess(p.packet);
    }
    // Reduces a list to its ids in list order, so one comparison covers both content and order.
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
    // The payload is a changed flag, a stamp, a count and 2-byte ids. Of the four ids, 503 belongs
    // to the other country and 999 is not in the table, which leaves 501 and 502 in the order
    // sent.
    EXPECT_EQ(Feed(12, Bytes().u8(1).i32(77).i32(4).u16(501).u16(503).u16(999).u16(502)), 1);
    EXPECT_EQ(Ids(act->pListOpen), (std::vector<int>{501, 502}));
    EXPECT_EQ(act->dwListStamp, 77u);
    EXPECT_EQ(act->byOpenChanged, 1);
    // Unchanged: the old list, stamp and flag stay.
    act->byOpenChanged = 0;
    // With the changed flag at 0 the rest is ignored, although it carries a new stamp and an id.
    EXPECT_EQ(Feed(12, Bytes().u8(0).i32(5).i32(1).u16(503)), 1);
    EXPECT_EQ(act->dwListStamp, 77u);
    EXPECT_EQ(act->byOpenChanged, 0);
    EXPECT_EQ(act->pListOpen->nCount, 2);
    // A count past the payload reads the ids that came; the other country sees its own.
    player->country = 2;
    // The count says 1000, but two whole ids and one stray byte follow. The ids keep their wire
    // order, 503 before 501.
    Feed(12, Bytes().u8(1).i32(8).i32(1000).u16(503).u16(501).u8(7));
    EXPECT_EQ(Ids(act->pListOpen), (std::vector<int>{503, 501}));
    // The header takes 1 + 4 + 4 = 9 bytes and this one has 7, so the stamp stays 8.
    Feed(12, Bytes().u8(1).i32(9).u16(1));  // short header: nothing changes
    EXPECT_EQ(act->dwListStamp, 8u);
    PacketCopy other(203, 7, {});
    EXPECT_EQ(act->PacketProcess(other.packet), 0);
}

TEST_F(GameActivityTest, StartedListRaisesTheSignInReminder) {
    GameActivityCenter* act = player->activityCenter;
    Bytes month;
    // Sets the date the sign-in is judged by: 15 December 2026.
    month.i32(0).i32(2026).i32(12).i32(15);
    PacketCopy m(205, 4, month);
    player->monthAward->PacketProcess(m.packet);
    // No day is marked as signed yet, so the reminder comes up even though the started list is
    // empty.
    player->flagCenter->mapFlag[7] = 0;
    EXPECT_EQ(Feed(27, Bytes().i32(0)), 1);
    EXPECT_EQ(act->byWarn, 1);
    // Day 15 is bit 14, since the days count from bit 0.
    player->flagCenter->mapFlag[7] = 1 << 14;
    // 503 drops out by country, which leaves one started activity, and that is enough for the
    // invitations.
    Feed(27, Bytes().i32(2).u16(502).u16(503));
    EXPECT_EQ(Ids(act->pListStarted), (std::vector<int>{502}));
    EXPECT_EQ(act->byWarn, GameActivityCenter::WARN_INVITE);  // signed in: the invitations show
    // Signed in and nothing started: no reason for a reminder is left.
    Feed(27, Bytes().i32(0));
    EXPECT_EQ(act->byWarn, GameActivityCenter::WARN_NONE);
}

TEST_F(GameActivityTest, NoticesOfKnownActivitiesQueueCappedDroppingTheOldest) {
    GameActivityCenter* act = player->activityCenter;
    Feed(28, Bytes().u16(999));
    // One byte cannot hold the 2-byte id, so nothing is queued, as with the unknown id before it.
    Feed(28, Bytes().u8(1));
    EXPECT_EQ(act->pListNotice->nCount, 0);
    // The ids alternate, starting with 501, so the oldest two can be told apart once one is
    // dropped.
    for (int i = 0; i < GameActivityCenter::kMaxNotices; i++) Feed(28, Bytes().u16(i % 2 ? 502 : 501));
    EXPECT_EQ(act->pListNotice->nCount, GameActivityCenter::kMaxNotices);
    EXPECT_EQ(xnListGetInt(act->pListNotice, 0), 501);
    // 503 belongs to the other country and is queued all the same: notices are checked against the
    // table, not against the player's country. The leading 501 makes way, which leaves 502 in
    // front.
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

// Guidance to NPCs, bosses and activity dungeons: small tables of its own and a map with
// the player's object, over the shared center fixture (question box, tips, server).
class ActivityGuideTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        write("npc.txt", "[601]\nmap=40\nposx=1000\nposy=1000\n");
        write("mon.txt", "[77]\nmap=40\nposx=300\nposy=400\n");
        write("boss.txt", "[a]\nid=77\n[b]\nid=78\n");
        write("copy.txt", "[12]\nname=Cave\n");
        write("item.txt", "[30009]\nname=Scroll\ntype=6\nnum=20\n");
        {
            ScopedResourceRoot at(dir.path());
            npcs = std::make_unique<NpcPathLeadCfg>();
            npcs->LoadFile("npc.txt");
            monsters = std::make_unique<MonsterPathLeadCfg>();
            monsters->LoadFile("mon.txt");
            bosses = std::make_unique<ACBossCfg>();
            bosses->LoadFile("boss.txt");
            copies = std::make_unique<MCopyConfig>();
            copies->LoadFile("copy.txt");
            items = std::make_unique<ItemConfig>();
            items->LoadFile("item.txt");
        }
        prevMap = g_pMapCenter;
        g_pMapCenter = &map;
        map.mapId = 140;
        map.mapIndex = 40;
        map.myObj = static_cast<MapAIObj*>(map.players->AddMapObj(1, MAPOBJ_PLAYER));
        g_pMapCommand->Reset(false);
    }
    void TearDown() override {
        player->itemCenter->ClearItems();
        g_pMapCommand->Reset(false);
        map.myObj = nullptr;
        g_pMapCenter = prevMap;
        items.reset();
        copies.reset();
        bosses.reset();
        monsters.reset();
        npcs.reset();
        CenterFixture::TearDown();
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        return CenterFixture::Feed(player->activityCenter, wire::kGroup, cmd, payload);
    }
    void write(const char* name, const char* text) { std::ofstream(dir.file(name), std::ios::binary) << text; }
    void GiveTeleportItem() {
        const int32_t values[8] = {0, 5, GameActivityCenter::kTeleportItem, 1, ItemObj::PLACE_BAG, 0, 0, 0};
        ItemObj* item = ItemObj::Create(AmzDataManager::CreateAmzData(8, 1, reinterpret_cast<const char*>(values)), true);
        ASSERT_NE(item, nullptr);
        player->itemCenter->pListItems->Add(item);
    }
    // The question waiting for an answer, "" when none waits.
    std::string AskText() const { return pMainMenu->pMessageBox->pfnCallback ? Asked() : ""; }
    // Whether the tip line shows the text; the tips start afresh after each look.
    bool Tipped(const std::string& text) {
        xnList* tips = pMainToopTip->pListTip;
        bool found = false;
        for (int i = 0; i < tips->nCount; i++) {
            auto* tip = static_cast<ToopTip9Spr*>(tips->pItems[i]);
            found = found || (tip->szText && text == tip->szText);
        }
        delete pMainToopTip;
        pMainToopTip = new DToopTipCenter();
        return found;
    }
    void Place(int x, int y) {
        map.myObj->x = x;
        map.myObj->y = y;
    }

    TempDir dir;
    std::unique_ptr<NpcPathLeadCfg> npcs;
    std::unique_ptr<MonsterPathLeadCfg> monsters;
    std::unique_ptr<ACBossCfg> bosses;
    std::unique_ptr<MCopyConfig> copies;
    std::unique_ptr<ItemConfig> items;
    MapControl map;
    MapControl* prevMap = nullptr;
};

TEST_F(ActivityGuideTest, NpcGuidanceWalksWhenNearAndOtherwiseOffersTheTeleportItem) {
    PathObj* npc = npcs->GetNpcPath(601);
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(pMainMenu->pMessageBox->pText, nullptr);
    // Distance 999 on the NPC's map (map id 140 is map 40): straight there.
    Place(1000, 1999);
    EXPECT_EQ(Feed(17, Bytes().i32(601)), 1);
    // Compares the pointer itself: the guide point is the table's own entry, not a copy.
    EXPECT_EQ(g_pMapCommand->guidePoint, npc);
    EXPECT_EQ(AskText(), "");
    // Distance 1000 without the teleport item: the tip, and the walk all the same.
    g_pMapCommand->Reset(false);
    // One step further than before: the walk without a question ends below 1000, and 1000 itself
    // already counts as far.
    Place(1000, 2000);
    Feed(17, Bytes().i32(601));
    EXPECT_TRUE(Tipped("\xc8\xb1\xc9\xd9Scroll\xa3\xac\xbd\xab\xd7\xd4\xb6\xaf\xd1\xb0\xc2\xb7\xc7\xb0\xcd\xf9"));
    EXPECT_EQ(g_pMapCommand->guidePoint, npc);
    // Near, but on another map (141): with the item the question, and no walk before it.
    g_pMapCommand->Reset(false);
    GiveTeleportItem();
    // The distance is now 0, so the different map alone must bring up the question.
    map.mapId = 141;
    Place(1000, 1000);
    Feed(17, Bytes().i32(601));
    EXPECT_EQ(AskText(), "\xca\xc7\xb7\xf1\xcf\xfb\xba\xc4Scroll\xa3\xac\xd6\xb1\xbd\xd3\xb4\xab\xcb\xcd\xd6\xc1NPC");
    EXPECT_EQ(g_pMapCommand->guidePoint, nullptr);
    ASSERT_TRUE(Answer(0));  // no: walk
    EXPECT_EQ(g_pMapCommand->guidePoint, npc);
    // Declining is settled on the client, with nothing sent.
    EXPECT_TRUE(Sent(203).empty());
    g_pMapCommand->Reset(false);
    Feed(17, Bytes().i32(601));
    ASSERT_TRUE(Answer(1));  // yes: 203/24 with the NPC id, no walk
    EXPECT_EQ(g_pMapCommand->guidePoint, nullptr);
    const std::vector<FakeGameServer::Request> sent = Sent(203);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 24);
    // 601 is 0x0259, sent as four little-endian bytes 59 02 00 00.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x59, 0x02, 0, 0}));
    // An NPC the table lacks, or a short payload: no walk, no question.
    Feed(17, Bytes().i32(602));
    // Two bytes where the id needs four, although the number itself is a known NPC.
    Feed(17, Bytes().u16(601));
    EXPECT_EQ(AskText(), "");
    EXPECT_EQ(g_pMapCommand->guidePoint, nullptr);
}

TEST_F(ActivityGuideTest, RequestFindWalksToTheBossesMonsterPoint) {
    GameActivityCenter* act = player->activityCenter;
    act->RequestFind(1);  // boss 78 has no monster point
    // The boss table has two rows, so 2 is just past the end and -1 just before the start.
    act->RequestFind(2);
    act->RequestFind(-1);
    EXPECT_EQ(g_pMapCommand->guidePoint, nullptr);
    act->RequestFind(0);
    // The argument is a position in the boss table, not an id: 0 is the first row, whose id 77
    // leads to the monster's point.
    EXPECT_EQ(g_pMapCommand->guidePoint, monsters->GetPathObj(77));
}

TEST_F(ActivityGuideTest, DungeonQuestionNamesTheCostInTensOfThousands) {
    // The question is put together from these parts, so the expected texts below differ just in
    // the cost: spend, the number, gold, then enter.
    const std::string enter = "\xbd\xf8\xc8\xeb\xbb\xee\xb6\xaf\xb8\xb1\xb1\xbe Cave ?";
    const std::string spend = "\xca\xc7\xb7\xf1\xcf\xfb\xba\xc4";
    const std::string gold = "W\xbd\xf0\xb1\xd2\xa3\xac";
    Feed(31, Bytes().u16(12).i32(25000));
    // 25000 / 10000 is cut to 2, not rounded up.
    EXPECT_EQ(AskText(), spend + "2" + gold + enter);
    ASSERT_TRUE(Answer(0));
    EXPECT_TRUE(Sent(203).empty());
    Feed(31, Bytes().u16(12).i32(9999));
    // The same division gives 0 for 9999. The cost is still named, because the question goes by
    // the amount and not by the number shown.
    EXPECT_EQ(AskText(), spend + "0" + gold + enter);
    ASSERT_TRUE(Answer(1));
    std::vector<FakeGameServer::Request> sent = Sent(203);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 32);
    // Dungeon 12 as a 2-byte id; the cost is not sent back.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{12, 0}));
    Feed(31, Bytes().u16(12).i32(0));
    // A free dungeon leaves out the spending part altogether.
    EXPECT_EQ(AskText(), "\xca\xc7\xb7\xf1" + enter);
    ASSERT_TRUE(Answer(2));  // anything but 1 enters nothing
    // The request from the earlier yes is not reported again, so an empty result here speaks for
    // this answer alone.
    EXPECT_TRUE(Sent(203).empty());
    // A copy the table lacks asks nothing.
    Feed(31, Bytes().u16(13).i32(0));
    EXPECT_EQ(AskText(), "");
}

// The reminder's window and the HUD it opens over: a reconnection enters the game anew while
// the scene being replaced still shows its HUD.
class ActivityReminderTest : public CenterFixture {
protected:
    void TearDown() override {
        // The director is a singleton, and this test gives it scenes. They are dropped before the
        // base fixture takes down its own state.
        engine::Director::getInstance()->reset();
        CenterFixture::TearDown();
    }
};

TEST_F(ActivityReminderTest, TheReminderWaitsWhileTheSceneIsReplaced) {
    GameActivityCenter* act = player->activityCenter;
    DForm* hud = pMainInterface->GetDForm("main4");
    DForm* sign = pMainInterface->GetDForm("jiangli2");
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(sign, nullptr);
    // Both reward centers count as refreshed, the HUD is open and a reminder is set, so the scene
    // change is the one thing left that can hold the window back.
    player->rechargeAward->byRefreshed = 1;
    player->loginAward->byRefreshed = 1;
    act->byWarn = GameActivityCenter::WARN_SIGN;
    hud->Open(1);
    engine::Director* d = engine::Director::getInstance();
    d->runWithScene(engine::Scene::create());
    // The first step makes this scene the running one, so that the next call is a real
    // replacement.
    d->stepFrame();
    // The new scene is queued and takes over at the next step, so the update that follows falls
    // into the gap between the two.
    d->replaceScene(engine::Scene::create());  // the game scene of the new entry
    pMainMenu->Update();
    EXPECT_FALSE(sign->bOpened);
    // The reminder must survive the wait, or it would be lost with the old scene.
    EXPECT_EQ(act->byWarn, GameActivityCenter::WARN_SIGN);
    d->stepFrame();
    pMainMenu->Update();
    EXPECT_TRUE(sign->bOpened);  // the monthly sign-in, after the HUD it opens over
    // Opening the window uses the reminder up, so it does not open again on later updates.
    EXPECT_EQ(act->byWarn, GameActivityCenter::WARN_NONE);
}

} // namespace
