/*
 * Drives the map controller through map entry, the per-frame update, weather and particles, and
 * the small effect rules, and checks the public fields each call leaves behind. Most tests first
 * enter map 60, place the own player object and run one update, because the camera and the in-view
 * lists are worked out in the update from that object's position. Time comes from the fixture's
 * clock and moves only when a test advances it, so tick limits are hit to the millisecond. The
 * particle tests extend the same fixture with a particle centre of their own behind the global
 * pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "world/BarrierFixture.h"
#include "world/MapBarrier.h"
#include "world/MapFindPath.h"
#include "world/ParticleCenter.h"
#include "state/SkillCenter.h"
#include "state/UserData.h"
#include "support/GbkText.h"

namespace {

class MapControlTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // 480 x 320 at scale 2 gives a view of 960 x 640 map pixels. The expected camera, effect
        // and particle positions below are built on that size.
        UseScreen(480, 320, 2);
    }
    // The own player object at a point, found by the next update.
    MapAIObj* Me(int x, int y) {
        // Clearing myObj makes the next Update look the object up again by myKind and myId; until
        // then the controller has no own object. Call it once per test and move the returned
        // object, as it adds a new one each time.
        MapAIObj* me = AddObj(MAPOBJ_PLAYER, 1);
        me->x = x;
        me->y = y;
        map->myId = 1;
        map->myKind = MAPOBJ_PLAYER;
        map->myObj = nullptr;
        return me;
    }
    // Ids come back sorted, so comparisons do not depend on list order. A null list reads as
    // empty.
    static std::vector<int> EffIds(xnList* list) {
        std::vector<int> v;
        for (int i = 0; list && i < list->nCount; i++) v.push_back(static_cast<MapEffectObj*>(list->pItems[i])->nEffID);
        std::sort(v.begin(), v.end());
        return v;
    }

private:
};

TEST_F(MapControlTest, ConstructionState) {
    EXPECT_EQ(map->viewLeft, 2000);
    EXPECT_EQ(map->viewBottom, 1500);
    EXPECT_EQ(map->enterTick, clock.tickMs());
    EXPECT_EQ(map->tileData, nullptr);
    // No map is entered yet, so the size getters have to answer 0 while tileData is null.
    EXPECT_EQ(map->GetMapWidth(), 0);
    EXPECT_EQ(map->GetMapHeight(), 0);
    EXPECT_EQ(MapControl::GetDefault(), map);
    // The view table came from "Map/mapconfig.ini" of the tree.
    EXPECT_NE(view->GetMapTileData(60), nullptr);
}

TEST_F(MapControlTest, EnterMapLoadsTheMapAndPlacesItsNpcs) {
    // The id is set by hand so that the objects and the link effect belong to a map other than the
    // one entered next.
    map->mapId = 12;
    AddObj(MAPOBJ_MONSTER, 5);
    AddObj(MAPOBJ_PET, 6);
    MapAIObj* leaving = AddObj(MAPOBJ_PLAYER, 7);
    leaving->x = 50;
    leaving->y = 60;
    map->AddMapEff(9, 1, 2, 0);
    clock.advanceMs(5000);

    ASSERT_EQ(map->EnterMap(60, 60), 1);
    EXPECT_EQ(map->mapId, 60);
    EXPECT_EQ(map->mapIndex, 60);
    EXPECT_EQ(map->enterTick, clock.tickMs());
    ASSERT_NE(map->tileData, nullptr);
    EXPECT_EQ(map->GetMapWidth(), 4000);
    EXPECT_EQ(map->GetMapHeight(), 3000);
    EXPECT_STREQ(map->tileData->szName, GbkText("试炼谷").c_str());

    // Map effects of the resource folder 65, and the gate's effect at its source point.
    EXPECT_EQ(EffIds(map->mapEffects), (std::vector<int>{31, 32, 45}));
    ASSERT_NE(map->gates, nullptr);
    ASSERT_EQ(map->gates->nCount, 1);
    // EffIds sorted only a copy, so index 2 is the list's own order: the folder's two effects come
    // first and the gate's is appended after them.
    const MapEffectObj* gate = static_cast<MapEffectObj*>(map->mapEffects->pItems[2]);
    EXPECT_EQ(gate->nX, 300);
    EXPECT_EQ(gate->nY, 400);
    EXPECT_EQ(gate->nTick, 0);

    EXPECT_EQ(map->linkEffects->nCount, 0);   // none of the old map's, not even players' vanishing
    EXPECT_EQ(map->GetMapObj(MAPOBJ_MONSTER, 5), nullptr);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_PET, 6), nullptr);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_PLAYER, 7), nullptr);

    ASSERT_EQ(map->npcs->objList->nCount, 2);
    MapAIObj* fisher = map->GetMapObj(MAPOBJ_NPC, 501);
    ASSERT_NE(fisher, nullptr);
    EXPECT_EQ(fisher->x, 1200);
    EXPECT_EQ(fisher->y, 900);
    EXPECT_EQ(fisher->speed, 0);
    EXPECT_EQ(fisher->skins[MSKIN_BODY], 1203);
    EXPECT_EQ(fisher->direction, 4);
    EXPECT_EQ(fisher->hp, 99999);
    EXPECT_EQ(fisher->maxHp, 99999);
    EXPECT_EQ(fisher->level, 30);
    EXPECT_EQ(fisher->mapStamp, 60);
    EXPECT_STREQ(fisher->name, GbkText("渔夫老周").c_str());
    EXPECT_EQ(fisher->guidePoint, npcTable->GetNpcPath(501));
    ASSERT_EQ(fisher->effects->nCount, 1);
    EXPECT_EQ(static_cast<MapObjEff*>(fisher->effects->pItems[0])->effId, 262);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_NPC, 502)->effects->nCount, 0);

    // Another map: its own NPCs only, its own effects (none) and gate.
    ASSERT_EQ(map->EnterMap(1005, 61), 1);
    // The id, 1005, differs from the index, 61, in this entry, so the two arguments need not
    // match.
    EXPECT_EQ(map->GetMapObj(MAPOBJ_NPC, 501), nullptr);
    EXPECT_NE(map->GetMapObj(MAPOBJ_NPC, 503), nullptr);
    EXPECT_EQ(EffIds(map->mapEffects), (std::vector<int>{46}));
}

// Binary mode keeps the grid bytes unchanged on every platform. The stream does not create
// directories, so the target folder must already exist in the tree.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(MapControlTest, EnterMapLoadsBothGridsOfTheResourceFolder) {
    // Map 60 keeps its files in folder 65: a wall in cell column 3, one translucent cell.
    WriteFile(tree.file("Map/65/Barrier.bar"), barrierFile({"...#....", "...#....", "...#....", "...#...."}));
    WriteFile(tree.file("Map/65/alphabar.bar"), barrierFile({"#...", "....", "....", "...."}));
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    // Each cell is 16 pixels: 8 columns by 4 rows make 128 x 64.
    EXPECT_EQ(map->blockBarrier->width, 128);
    EXPECT_EQ(map->blockBarrier->height, 64);
    EXPECT_TRUE(map->blockBarrier->GetBlock(3 * 16 + 1, 5));
    EXPECT_FALSE(map->blockBarrier->GetBlock(2 * 16, 5));
    EXPECT_EQ(map->alphaBarrier->width, 64);
    EXPECT_TRUE(map->alphaBarrier->GetBlock(1, 1));
    // The finder must share the block grid itself, not hold an earlier one, or paths and sight
    // lines would disagree.
    EXPECT_EQ(map->pathFinder->barrier, map->blockBarrier);

    // The wall covers x 48 to 63 and the lines start at x 8. With near set, a blocked goal less
    // than 200 pixels away counts as clear: 207 lies outside the 128 pixel grid, hence blocked,
    // but is 199 away and passes, while 208 is 200 away and does not. At 120 the goal cell is
    // free, so the near rule does not apply and the wall decides.
    const struct { int x2; bool near, blocked; } lines[] = {
        {40, false, false},   // stops before the wall
        {50, false, true},
        {50, true, false},    // a blocked goal close by counts as clear
        {8 + 199, true, false},
        {8 + 200, true, true},
        {120, true, true},    // the goal behind the wall is free: the wall blocks
    };
    for (const auto& l : lines) EXPECT_EQ(map->CheckLineBlock(8, 8, l.x2, 8, l.near), l.blocked) << l.x2 << " " << l.near;

    // A map without files has empty grids: everything walkable and in sight.
    ASSERT_EQ(map->EnterMap(61, 61), 1);
    // Both grids of map 60 have to be dropped here; a kept one would block this line at its old
    // wall or outside its old bounds.
    EXPECT_EQ(map->blockBarrier->width, 0);
    EXPECT_EQ(map->alphaBarrier->width, 0);
    EXPECT_FALSE(map->CheckLineBlock(8, 8, 700, 600, false));
}

TEST_F(MapControlTest, EnterMapResetsThePlayersMapState) {
    UserData* prev = pChar;
    {
        UserData player;
        pChar = &player;
        player.bans[3] = 1;
        player.rideBanPending = 1;
        player.noReconnect = 1;
        player.gateTipShown = 0;
        // The failing entry runs first, with the same preset record, to show that nothing in it is
        // touched before the view entry is found.
        EXPECT_EQ(map->EnterMap(77, 99), 0);   // no view entry: the record is left alone
        EXPECT_EQ(player.bans[3], 1);
        EXPECT_EQ(player.noReconnect, 1);
        ASSERT_EQ(map->EnterMap(60, 60), 1);
        EXPECT_EQ(player.bans[3], 0);
        // Entry does not simply zero the ban array: slot 3 is cleared while slot 6 ends up set.
        EXPECT_EQ(player.bans[6], 1);
        EXPECT_EQ(player.noReconnect, 0);
        EXPECT_EQ(player.gateTipShown, 1);   // the gate under the arriving player waits
        // The global must stop pointing at the local record before the scope ends and destroys it.
        pChar = prev;
    }
}

class MapParticleTest : public MapControlTest {
protected:
    void SetUp() override {
        MapControlTest::SetUp();
        m_prev = pParticleCenter;
        // The swap follows the base SetUp and is undone before the base TearDown, so the base
        // cleans up with the pointer it knows and the global never outlives the member.
        pParticleCenter = &particles;
    }
    void TearDown() override {
        pParticleCenter = m_prev;
        MapControlTest::TearDown();
    }
    // The newest request is the last item. It is null on an empty list, so check the count before
    // dereferencing.
    ParticleObj* Last() {
        xnList* l = particles.pListRequest;
        return l->nCount ? static_cast<ParticleObj*>(l->pItems[l->nCount - 1]) : nullptr;
    }
    ParticleCenter particles;

private:
    ParticleCenter* m_prev = nullptr;
};

TEST_F(MapParticleTest, WeatherStartsAndStopsItsSystems) {
    map->SetWeather(11);
    ASSERT_EQ(particles.pListRequest->nCount, 2);
    // Weather 11 runs two systems with consecutive ids, and weatherParticle keeps only the first.
    // Stopping has to reach the second one too.
    const int first = map->weatherParticle;
    EXPECT_EQ(particles.GetParticle(first)->file, "other/weather11.plist");
    EXPECT_EQ(particles.GetParticle(first + 1)->file, "other/weather12.plist");
    EXPECT_EQ(particles.GetParticle(first)->x, 480);
    EXPECT_EQ(particles.GetParticle(first)->y, 0);
    map->SetWeather(0);
    EXPECT_EQ(map->weatherKind, 0);
    EXPECT_EQ(map->weatherParticle, 0);
    EXPECT_EQ(particles.GetParticle(first)->stop, 1);
    EXPECT_EQ(particles.GetParticle(first + 1)->stop, 1);
    // A stopped system is only flagged and stays in the list, so the count does not fall.
    EXPECT_EQ(particles.pListRequest->nCount, 2);   // weather 0 runs nothing

    map->SetWeather(3);
    EXPECT_EQ(Last()->file, "other/weather3.plist");
    EXPECT_EQ(Last()->y, 320);   // the design height, not map pixels
    EXPECT_EQ(map->weatherParticle, Last()->id);
    map->SetWeather(7);
    // Ids run on by one, so the id before the newest is weather 3's system, which the change must
    // have stopped.
    EXPECT_EQ(particles.GetParticle(Last()->id - 1)->stop, 1);
    EXPECT_EQ(Last()->file, "other/weather7.plist");
    EXPECT_EQ(Last()->y, 0);
    EXPECT_EQ(Last()->lifetime, 0u);
    const int seven = Last()->id;

    // A new map stops every particle.
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    EXPECT_EQ(particles.GetParticle(seven)->stop, 1);
    EXPECT_EQ(map->weatherKind, 0);
}

TEST_F(MapParticleTest, FuryFlameAndParticlesAtScreenPositions) {
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    Me(2000, 1500);
    map->Update();   // L 1520, B 1820
    map->PlayFuryEff(1600, 1700);
    EXPECT_EQ(particles.pListRequest->nCount, 0);   // no player record: no fury bar

    UserData* prev = pChar;
    {
        UserData player;
        pChar = &player;
        map->PlayFuryEff(1600, 1700);
        EXPECT_EQ(particles.pListRequest->nCount, 0);   // no fury skill learned
        player.skillCenter->pListRage->Add(&player);    // stands in for a learned fury skill
        map->PlayFuryEff(1600, 1700);
        player.skillCenter->pListRage->Clear();
        pChar = prev;
    }
    ASSERT_EQ(particles.pListRequest->nCount, 1);
    EXPECT_EQ(Last()->file, "other/fire.plist");
    // Screen x is map x minus viewLeft, 1600 - 1520 = 80. Screen y is map y minus the view's top
    // edge, which is viewBottom - 640.
    EXPECT_EQ(Last()->x, 80);
    EXPECT_EQ(Last()->y, 1700 + 640 - 1820);
    EXPECT_EQ(Last()->lifetime, 2000u);
    EXPECT_EQ(Last()->motion, 1);

    const int id = map->PlayerParticle(33, 44, 1500, 2);
    EXPECT_EQ(id, Last()->id);
    EXPECT_EQ(Last()->x, 33);   // not converted
    EXPECT_EQ(Last()->y, 44);
    // SetParticle does convert from map pixels: 1620 - 1520 = 100 and 1800 - 1180 = 620. It also
    // changes the motion, to 5.
    map->SetParticle(id, 1620, 1800);
    EXPECT_EQ(Last()->x, 100);
    EXPECT_EQ(Last()->y, 620);
    EXPECT_EQ(Last()->motion, 5);
}

TEST_F(MapControlTest, UnknownMapIndexChangesNothingButTheViewEntry) {
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    MapAIObj* me = Me(500, 500);
    map->Update();
    const int left = map->viewLeft, bottom = map->viewBottom;
    const uint32_t entered = map->enterTick;
    clock.advanceMs(100);

    EXPECT_EQ(map->EnterMap(77, 99), 0);
    // The failed lookup still replaces tileData with null, which is why the map size reads 0 below
    // although id, index and objects stay.
    EXPECT_EQ(map->tileData, nullptr);
    EXPECT_EQ(map->mapId, 60);
    EXPECT_EQ(map->mapIndex, 60);
    EXPECT_EQ(map->enterTick, entered);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_PLAYER, 1), me);
    EXPECT_EQ(map->GetMapWidth(), 0);
    // With a valid view entry this move would put viewLeft at 3000 - 480 = 2520.
    me->x = 3000;
    map->Update();   // objects still run, the camera stays
    EXPECT_EQ(map->viewLeft, left);
    EXPECT_EQ(map->viewBottom, bottom);
}

TEST_F(MapControlTest, CameraFollowsAndClampsByTheMap) {
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    // Left is x - 480 held within 0 to 4000 - 960 = 3040; bottom is y + 320 held within 640 to
    // 3000. The player at (481, 321) is the first to move the camera off the corner, and (3519,
    // 2679) is the last before the far limits.
    const struct { int x, y, left, bottom; } cases[] = {
        {100, 100, 0, 640},        // top-left corner
        {3950, 2990, 3040, 3000},  // bottom-right corner
        {2000, 1500, 1520, 1820},  // in the middle: the player is centred
        {480, 320, 0, 640},        // exactly half a screen from the corner
        {481, 321, 1, 641},
        {3520, 2680, 3040, 3000},
        {3519, 2679, 3039, 2999},
    };
    MapAIObj* me = Me(0, 0);
    for (const auto& c : cases) {
        me->x = c.x;
        me->y = c.y;
        map->Update();
        EXPECT_EQ(map->myObj, me);
        EXPECT_EQ(map->viewLeft, c.left) << c.x << "," << c.y;
        EXPECT_EQ(map->viewBottom, c.bottom) << c.x << "," << c.y;
    }
}

TEST_F(MapControlTest, NarrowMapLeavesTheCameraLeftOfTheMap) {
    ASSERT_EQ(map->EnterMap(61, 61), 1);
    MapAIObj* me = Me(0, 0);
    for (int x : {0, 400, 799}) {
        me->x = x;
        me->y = 300;
        map->Update();
        // The map is narrower than the view: 800 - 960 = -160. The right-edge limit wins over the
        // left one, so the result is not 0 even for a player at x 0.
        EXPECT_EQ(map->viewLeft, -160) << x;
        EXPECT_EQ(map->viewBottom, 640) << x;
    }
}

TEST_F(MapControlTest, NoOwnObjectNoManagerUpdate) {
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    MapAIObj* monster = AddObj(MAPOBJ_MONSTER, 3);
    // Zeroed as a probe: any manager update would stamp it with the current tick.
    monster->lastUpdate = 0;
    map->myId = 1;
    map->myKind = MAPOBJ_PLAYER;
    map->Update();
    EXPECT_EQ(monster->lastUpdate, 0u);
    // Entering a map does not place the camera, so the construction value is still there.
    EXPECT_EQ(map->viewLeft, 2000);
    Me(100, 100);
    map->Update();
    EXPECT_EQ(monster->lastUpdate, clock.tickMs());
    // The own object removed: the next update finds nothing and stops again.
    EXPECT_EQ(map->RemoveMapObj(MAPOBJ_PLAYER, 1), 1);
    EXPECT_EQ(map->myObj, nullptr);
    monster->lastUpdate = 0;
    map->Update();
    EXPECT_EQ(monster->lastUpdate, 0u);
}

TEST_F(MapControlTest, TilesAndMapEffectsInView) {
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    MapAIObj* me = Me(100, 100);
    map->Update();
    std::vector<int> tiles;
    for (int i = 0; i < map->viewTiles->nCount; i++) tiles.push_back(static_cast<MapTileInfo*>(map->viewTiles->pItems[i])->nTileID);
    EXPECT_EQ(tiles, (std::vector<int>{65000, 65001}));
    EXPECT_EQ(EffIds(map->effectsInView), (std::vector<int>{31, 45}));
    EXPECT_TRUE(EffIds(map->effectsGone).empty());

    me->x = 3950;
    me->y = 2990;
    map->Update();
    EXPECT_EQ(EffIds(map->effectsInView), (std::vector<int>{32}));
    EXPECT_EQ(EffIds(map->effectsGone), (std::vector<int>{31, 45}));
    // effectsGone holds only what left the view since the previous update, so a second update
    // without movement empties it.
    map->Update();
    EXPECT_TRUE(EffIds(map->effectsGone).empty());
}

TEST_F(MapControlTest, MapEffectBoundsAreInclusive) {
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    MapAIObj* me = Me(2000, 1500);   // L 1520, B 1820
    // The map's own effects are dropped so that only the six added below can appear.
    effects->Clear();
    const int L = 1520, B = 1820, W = 960, H = 640;
    // Effects 1 and 2 sit on opposite corners of the accepted area, (1280, 1020) and (2720, 2033),
    // where H / 3 truncates to 213. Effects 3 to 6 each miss one side by a single pixel and are in
    // range on the other axis.
    effects->AddEffect(L - W / 4, B - 5 * H / 4, 1, 0);
    effects->AddEffect(L + 5 * W / 4, B + H / 3, 2, 0);
    effects->AddEffect(L - W / 4 - 1, B, 3, 0);
    effects->AddEffect(L, B + H / 3 + 1, 4, 0);
    effects->AddEffect(L + 5 * W / 4 + 1, B, 5, 0);
    effects->AddEffect(L, B - 5 * H / 4 - 1, 6, 0);
    map->Update();
    EXPECT_EQ(map->viewLeft, L);
    EXPECT_EQ(map->viewBottom, B);
    EXPECT_EQ(EffIds(map->effectsInView), (std::vector<int>{1, 2}));
    (void)me;
}

TEST_F(MapControlTest, SlowFrameModeEntersAndLeaves) {
    map->slowFrames = 19;
    // No map is entered and no own object exists, so slow-frame handling must not depend on
    // either.
    map->Update();
    EXPECT_EQ(map->slowStamp, 0u);
    map->slowFrames = 20;
    map->Update();
    const uint32_t stamp = clock.tickMs();
    EXPECT_EQ(map->slowStamp, stamp);
    // Exactly 120000 ms after the stamp the mode still holds; it takes one more millisecond to end
    // it and reset the counter.
    clock.advanceMs(120000);
    map->Update();
    EXPECT_EQ(map->slowStamp, stamp);
    clock.advanceMs(1);
    map->slowFrames = 25;   // still slow: left anyway
    map->Update();
    EXPECT_EQ(map->slowStamp, 0u);
    EXPECT_EQ(map->slowFrames, 0u);
}

TEST_F(MapControlTest, AppearEffectOnScreenAfterASecond) {
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    Me(2000, 1500);
    map->Update();   // L 1520, B 1820
    MapAIObj* early = AddObj(MAPOBJ_MONSTER, 3);
    early->x = 2000;
    early->y = 1500;
    clock.advanceMs(800);
    map->AskBornEff(early);
    EXPECT_EQ(early->effects->nCount, 0);
    // 800 + 199 = 999 ms after the entry is still too early; the next millisecond is enough.
    clock.advanceMs(199);
    map->AskBornEff(early);
    EXPECT_EQ(early->effects->nCount, 0);
    clock.advanceMs(1);
    // The edges are exclusive, unlike those for map effects: x must lie strictly between 1520 and
    // 2480, y strictly between 1180 and 1820.
    const struct { int x, y; bool shown; } cases[] = {
        {2000, 1500, true}, {1520, 1500, false}, {1521, 1500, true}, {2479, 1500, true}, {2480, 1500, false},
        {2000, 1180, false}, {2000, 1181, true}, {2000, 1819, true}, {2000, 1820, false},
    };
    uint32_t id = 10;
    for (const auto& c : cases) {
        // A fresh object for each case starts without effects, so the count shows this call alone.
        MapAIObj* o = AddObj(MAPOBJ_MONSTER, id++);
        o->x = c.x;
        o->y = c.y;
        map->AskBornEff(o);
        ASSERT_EQ(o->effects->nCount, c.shown ? 1 : 0) << c.x << "," << c.y;
        if (c.shown) EXPECT_EQ(static_cast<MapObjEff*>(o->effects->pItems[0])->effId, 25);
    }
}

TEST_F(MapControlTest, LinkEffectsHitEffectsAndShownNumbers) {
    map->mapId = 60;
    // A link effect needs both ends: 0 for either one adds nothing, so only the third call leaves
    // an entry.
    map->AddMapEff(5, 0, 3, 0);
    map->AddMapEff(5, 3, 0, 0);
    map->AddMapEff(7, 3, 4, 999);
    ASSERT_EQ(map->linkEffects->nCount, 1);
    const MapLinkEff* e = static_cast<MapLinkEff*>(map->linkEffects->pItems[0]);
    EXPECT_EQ(e->effId, 7);
    EXPECT_EQ(e->a, 3);
    EXPECT_EQ(e->b, 4);

    MapAIObj* me = AddObj(MAPOBJ_PLAYER, 1);
    // The cast relies on AddObj creating a MapPlayer for this kind; job is set through it.
    MapPlayer* mage = static_cast<MapPlayer*>(AddObj(MAPOBJ_PLAYER, 2));
    MapAIObj* monster = AddObj(MAPOBJ_MONSTER, 3);
    MapAIObj* pet = AddObj(MAPOBJ_PET, 4);
    mage->x = 100;
    mage->y = 50;
    monster->x = 160;
    monster->y = 10;
    const struct { uint8_t job; int eff; } jobs[] = {{1, 0}, {2, 272}, {3, 273}, {4, 274}, {5, 0}};
    for (const auto& j : jobs) {
        // Resetting the count does not free anything. The entry is deleted by hand at the end of
        // each pass, so the count must go back to 0 before the list is used again.
        monster->effects->nCount = 0;
        mage->job = j.job;
        map->AddCharNAtkEff(mage, monster);
        if (!j.eff) {
            EXPECT_EQ(monster->effects->nCount, 0) << int(j.job);
            continue;
        }
        ASSERT_EQ(monster->effects->nCount, 1);
        const MapObjEff* hit = static_cast<MapObjEff*>(monster->effects->pItems[0]);
        EXPECT_EQ(hit->effId, j.eff);
        // The offset leads from the target back to the attacker: 100 - 160 = -60 and 50 - 10 = 40.
        EXPECT_EQ(hit->offX, -60);
        EXPECT_EQ(hit->offY, 40);
        EXPECT_EQ(hit->flying, 1);
        delete hit;
    }
    monster->effects->nCount = 0;
    map->AddCharNAtkEff(monster, mage);   // only players' attacks
    map->AddCharNAtkEff(mage, nullptr);
    EXPECT_EQ(mage->effects->nCount, 0);

    EXPECT_FALSE(map->CheckDispHitNum(mage, monster));   // no own object yet
    map->myObj = me;
    EXPECT_TRUE(map->CheckDispHitNum(me, monster));
    EXPECT_TRUE(map->CheckDispHitNum(monster, me));
    EXPECT_FALSE(map->CheckDispHitNum(mage, monster));
    // Owner 1 is the own object's id, so numbers show for the pet whether it deals or takes the
    // hit.
    pet->ownerId = 1;
    EXPECT_TRUE(map->CheckDispHitNum(pet, monster));
    EXPECT_TRUE(map->CheckDispHitNum(monster, pet));
}

}  // namespace
