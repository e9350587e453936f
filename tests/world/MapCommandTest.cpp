#include <gtest/gtest.h>

#include "core/IosThirdPlat.h"
#include "core/xnList.h"
#include "data/TransPointCfg.h"
#include "net/PacketWriter.h"
#include "state/HorseCCenter.h"
#include "state/SlavePacket.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "data/StateConfig.h"
#include "state/StateCenter.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/FishMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/ShopMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "world/CommandFixture.h"
#include "world/MapEventCenter.h"
#include "world/MapFindPath.h"
#include "world/MapPacket.h"
#include "world/MapSprObj.h"

namespace {

class MapCommandTest : public CommandFixture {
protected:
    // Frames until the own object stands and no waypoint is left (at most `limit` frames).
    void WalkOut(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (own->actState == 0 && g_pMapCommand->waypoints->nCount == 0) return;
        }
        ADD_FAILURE() << "the walk did not end";
    }
};

TEST_F(MapCommandTest, TapWalksThePathFindersWaypointsOneRequestEach) {
    // The path around the wall as the finder gives it on the same grid.
    xnList* expected = xnList::Create();
    ASSERT_TRUE(map->pathFinder->RequestFindPath(200, 300, 500, 300, expected));
    ASSERT_GT(expected->nCount, 1);
    Walk want;
    for (int i = 0; i < expected->nCount; ++i) {
        auto* p = static_cast<MapPathPoint*>(expected->pItems[i]);
        want.emplace_back(p->x, p->y);
    }
    MapFindPath::FreePoints(expected);
    expected->Free();

    MapEventCenter touch;
    EXPECT_EQ(touch.MapEventDown(500, 300), 1);
    WalkOut();
    EXPECT_EQ(Walks(Sent()), want);
    // The last leg ends on the target's cell centre.
    EXPECT_EQ(own->x, want.back().first);
    EXPECT_EQ(own->y, want.back().second);
}

TEST_F(MapCommandTest, BlockedTargetWalksToTheLastFreePointOnTheLine) {
    // x 320 is the wall's first pixel; the last multiple of 10 before it is 310.
    MapEventCenter touch;
    touch.MapEventDown(325, 300);
    EXPECT_EQ(g_pMapCommand->goalX, 310);
    EXPECT_EQ(g_pMapCommand->goalY, 300);
    WalkOut();
    EXPECT_EQ(Walks(Sent()), (Walk{{310, 300}}));
    // A point outside the map is refused at once; the map's corner passes the bounds test.
    EXPECT_FALSE(g_pMapCommand->CmdPoint(4001, 0, true, false));
}

TEST_F(MapCommandTest, ArrivalCountsWithinFourPixelsOnEachAxis) {
    MapCommand& cmd = *g_pMapCommand;
    cmd.Reset(false);
    cmd.fresh = 0;
    cmd.pathMap = map->mapId;
    for (auto xy : {std::pair<int, int>{400, 300}, {500, 300}}) cmd.waypoints->Add(new MapPathPoint{xy.first, xy.second});
    int x = 395, y = 300;
    EXPECT_FALSE(cmd.PopNextPoint(map->mapId, x, y)) << "5 pixels away";
    x = 396;
    ASSERT_TRUE(cmd.PopNextPoint(map->mapId, x, y));
    EXPECT_EQ(x, 500);
    x = 504;
    y = 296;
    EXPECT_FALSE(cmd.PopNextPoint(map->mapId, x, y)) << "the last waypoint reached: nothing left";
}

TEST_F(MapCommandTest, WalkAcrossTwoMapsFollowsTheGateChain) {
    EXPECT_EQ(g_pMapCommand->CmdMapPoint(61, 100, 300, nullptr), 1);
    ASSERT_EQ(g_pMapCommand->route->nCount, 1);
    Frame(200);   // outside every gate: the arrival lock lifts
    WalkOut();
    auto sent = Sent();
    EXPECT_EQ(Walks(sent), (Walk{{300, 400}}));
    // Standing in gate 701 asks to pass it.
    bool gate = false;
    for (const auto& r : sent)
        gate |= r.group == 50 && r.cmd == 16 && r.payload == std::vector<uint8_t>{0xBD, 0x02, 0, 0};
    EXPECT_TRUE(gate);

    // The server moves the player to map 61 (its entry and the own object): the route is kept
    // and the goal walked to.
    namespace MP = MapPacket;
    PacketWriter entry(MP::kGroup, MP::CMD_ENTER_MAP, uint16_t(MP::EnterMap::kSkills));
    entry.PutU32(MP::EnterMap::kMapId, 61);
    entry.PutU16(MP::EnterMap::kMapIndex, 61);
    entry.PutU8(MP::EnterMap::kKind, MAPOBJ_PLAYER);
    entry.PutU32(MP::EnterMap::kId, 1);
    entry.PutU16(MP::EnterMap::kAtkRange, 120);
    PacketWriter self(MP::kGroup, MP::CMD_PLAYER_IN, uint16_t(MP::PlayerIn::kStates));
    self.PutU32(MP::PlayerIn::kId, 1);
    self.PutU16(MP::PlayerIn::kX, 700);
    self.PutU16(MP::PlayerIn::kY, 320);
    self.PutU32(MP::PlayerIn::kHp, 100);
    self.PutU32(MP::PlayerIn::kMaxHp, 100);
    self.PutU16(MP::PlayerIn::kSpeed, 200);
    self.PutU16(MP::PlayerIn::kCamp, 1);
    for (const PacketWriter* w : {&entry, &self})
        ASSERT_TRUE(server.SendBytes(std::vector<uint8_t>(w->Bytes(), w->Bytes() + w->TotalSize())));
    ASSERT_TRUE(PumpUntil([&] {
        map->Update();
        return map->mapId == 61 && map->myObj != nullptr;
    }));
    own = map->myObj;
    EXPECT_EQ(own->x, 700);
    EXPECT_EQ(player->gateFirstTick, 0u) << "the entry lifts the gate hold";
    Frame(200);
    WalkOut();
    EXPECT_EQ(Walks(Sent()), (Walk{{100, 300}}));
    EXPECT_EQ(own->x, 100);
}

TEST_F(MapCommandTest, PlayerBelowLevel40IsNotAttackedOutsideMap50) {
    MapAIObj* p = AddObj(MAPOBJ_PLAYER, 9);
    p->camp = 2;
    p->level = 39;
    p->x = 250;
    p->y = 300;
    EXPECT_FALSE(g_pMapCommand->CmdNormalAtk(p, true));
    EXPECT_FALSE(g_pMapCommand->CmdSkillAtk(p, 1));
    p->level = 40;
    p->camp = 1;
    EXPECT_FALSE(g_pMapCommand->CmdSkillAtk(p, 1)) << "own camp";
    EXPECT_TRUE(g_pMapCommand->CmdNormalAtk(p, true));
}

// A target standing on a blocked cell (the wall at x 320..335) counts as in sight from less
// than 200 pixels away; from 200 on the player walks towards it instead.
TEST_F(MapCommandTest, ABlockedTargetCloserThan200PixelsIsAttackedWhereItStands) {
    MapAIObj* m = AddObj(MAPOBJ_MONSTER, 78);
    m->camp = 2;
    m->hp = 100;
    m->x = 330;
    m->y = 300;
    for (const int gap : {199, 200}) {
        own->x = m->x - gap;
        const bool attacked = gap < 200;
        EXPECT_EQ(g_pMapCommand->CmdNormalAtk(m, true), attacked) << gap;
        EXPECT_EQ(g_pMapCommand->target, attacked ? m : nullptr) << gap;
        EXPECT_EQ(g_pMapCommand->waypoints->nCount > 0, !attacked) << gap;
        EXPECT_EQ(map->CheckLineBlock(own->x, own->y, m->x, m->y, false), true) << "without the rule";
    }
    // Near but with its own cell free, a wall in between still blocks.
    m->x = 340;
    own->x = 250;
    EXPECT_FALSE(g_pMapCommand->CmdNormalAtk(m, true));
}

TEST_F(MapCommandTest, AGuideToAListedDungeonOpensItsListInsteadOfWalking) {
    Hud hud(tree.path());
    MainMenu* menu = hud.menu.get();
    ASSERT_NE(menu->pMapCopyMenu, nullptr);
    ASSERT_NE(menu->pMapCopyMenu->pForm, nullptr);
    WriteText("cfg/mapcopycfg.txt", "[7]\nname=d\nbasemap=12\ntype=1\n");
    copies->LoadFile("cfg/mapcopycfg.txt");
    PathObj guide;
    guide.byKind = GUIDEPT_MONSTER;
    guide.nID = 301;
    guide.nMap = 1012;
    guide.nX = own->x + 200;
    guide.nY = own->y;
    EXPECT_EQ(g_pMapCommand->CmdPathObj(&guide), 1);
    EXPECT_TRUE(menu->pMapCopyMenu->pForm->bOpened);
    EXPECT_EQ(menu->pMapCopyMenu->byPage, 1) << "the list opens on the dungeon's own page";
    Frame(200);
    EXPECT_EQ(Walks(Sent()), Walk{}) << "a listed dungeon is entered from its list, not walked to";
}

TEST_F(MapCommandTest, ATapOnTheGroundFoldsTheMainPanelIntoTheChosenLeftPanel) {
    Hud hud(tree.path());
    MainMenu* menu = hud.menu.get();
    DInterface& ui = *hud.ui;
    DForm* main = ui.GetDForm("main");
    DForm* tracker = ui.GetDForm("main7");
    DForm* folded = ui.GetDForm("renwuxs");
    ASSERT_TRUE(main && tracker && folded);
    MapEventCenter touch;
    for (uint8_t choice : {uint8_t(1), uint8_t(0)}) {
        tracker->Close();
        folded->Close();
        main->Open(1);
        menu->byLeftPanel = choice;
        EXPECT_EQ(touch.MapEventDown(260, 300), 1);
        EXPECT_FALSE(main->bOpened);
        EXPECT_EQ(tracker->bOpened, choice == 1) << int(choice);
        EXPECT_EQ(folded->bOpened, choice == 0) << int(choice);
    }
}

TEST_F(MapCommandTest, HeldFingerReordersAfter500MsOr120Pixels) {
    MapEventCenter touch;
    touch.MapEventDown(260, 300);
    const uint32_t first = touch.lastTick;
    clock.advanceMs(100);
    touch.MapEventMove(260 + 120, 300);
    EXPECT_EQ(touch.lastTick, first) << "120 pixels within 500 ms: no new order";
    touch.MapEventMove(260 + 121, 300);
    EXPECT_EQ(touch.lastX, 381);
    const uint32_t second = touch.lastTick;
    clock.advanceMs(500);
    touch.MapEventMove(381, 300);
    EXPECT_EQ(touch.lastTick, second) << "the same point 500 ms later: not yet";
    clock.advanceMs(1);
    touch.MapEventMove(381, 300);
    EXPECT_EQ(touch.lastTick, clock.tickMs()) << "the same point after 500 ms";
    touch.MapEventUp(0, 0);
    touch.MapEventMove(381, 300);
    EXPECT_EQ(touch.lastTick, clock.tickMs()) << "after a release at once";
}

// A walk to a point anywhere (a quest's or the mini-map's) asks to mount first; nothing
// when already riding or without a mount.
TEST_F(MapCommandTest, AWalkAnywhereMountsUpFirst) {
    EXPECT_EQ(g_pMapCommand->CmdMapPoint(60, 250, 300, nullptr), 1);
    EXPECT_EQ(Count(Sent(), HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE), 0u) << "no mount";
    HorseCData* horse = new HorseCData();
    horse->id = 7;
    player->horseCenter->pList->Add(horse);
    player->horseCenter->pEquip = horse;
    for (const int mapTo : {60, 61}) {
        player->horseCenter->byRide = 0;
        EXPECT_EQ(g_pMapCommand->CmdMapPoint(mapTo, 250, 300, nullptr), 1);
        std::vector<FakeGameServer::Request> sent = Sent();
        ASSERT_EQ(Count(sent, HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE), 1u) << mapTo;
        for (const auto& r : sent)
            if (r.cmd == SlavePacket::CMD_HORSE_RIDE) EXPECT_EQ(r.payload, std::vector<uint8_t>{1});
        EXPECT_EQ(g_pMapCommand->CmdMapPoint(mapTo, 250, 300, nullptr), 1);
        EXPECT_EQ(Count(Sent(), HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE), 0u) << "riding already";
    }
    // A walk on this map by a tap stays on foot.
    player->horseCenter->byRide = 0;
    g_pMapCommand->CmdPoint(250, 300, true, false);
    EXPECT_EQ(Count(Sent(), HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE), 0u);
}

} // namespace
