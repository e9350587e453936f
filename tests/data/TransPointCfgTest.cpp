#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/xnList.h"
#include "data/CfgRead.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "state/UserData.h"
#include "support/TempDir.h"

namespace {

std::vector<unsigned> GateIds(xnList* route)
{
    std::vector<unsigned> ids;
    for (int i = 0; i < route->nCount; i++)
        ids.push_back(((_TransPoint*)route->pItems[i])->nID);
    return ids;
}

std::vector<unsigned> PointIds(xnList* list)
{
    std::vector<unsigned> ids;
    for (int i = 0; i < list->nCount; i++)
        ids.push_back(((PathObj*)list->pItems[i])->nID);
    return ids;
}

class TransPointCfgTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        view.LoadFile("Map/mapconfig.ini");
        gates.LoadFile("cfg/MapTransCfg.txt");
        npcs.LoadFile("cfg/NpcCfg.txt");
        monsters.LoadFile("cfg/enemypos.txt");
        route = xnList::Create();
    }
    void TearDown() override
    {
        route->Free();
        TableFixture::TearDown();
    }

    MapViewConfig view;
    TransPointCfg gates;
    NpcPathLeadCfg npcs;
    MonsterPathLeadCfg monsters;
    xnList* route = nullptr;
};

TEST_F(TransPointCfgTest, FindMapPathOverTheGateGraph)
{
    struct Case {
        int start, target, country;
        int found;
        std::vector<unsigned> gates;
    };
    const Case cases[] = {
        {1, 2, 1, 1, {101}},           // a direct gate
        {1, 3, 1, 1, {101, 102}},      // over two maps, in travel order
        {3, 1, 1, 0, {}},              // no gate leads back
        {11, 13, 1, 1, {201, 203}},    // equal length: the earlier gate
        {21, 24, 1, 1, {302, 305}},    // two gates beat three
        {31, 33, 1, 1, {401, 403}},    // out of a cycle
        {32, 31, 1, 1, {402}},
        {31, 34, 1, 0, {}},            // a cycle with no way to the target ends
        {8, 107, 1, 1, {501}},         // a gate to a per-country map reaches both copies
        {8, 207, 1, 1, {501}},
        {8, 7, 1, 0, {}},              // ... but not the plain id
        {9, 3012, 1, 1, {502}},        // a dungeon gate reaches its dungeons
        {9, 12, 1, 0, {}},             // ... and never the plain base map
        {1, 1002, 1, 0, {}},           // a plain gate never reaches a dungeon
        {7, 2, 1, 1, {702}},           // a start without view entry: the country's copy
        {7, 2, 2, 1, {701, 101}},
        {50, 2, 1, 1, {801, 101}},     // filed under its source map modulo 65536
        {99, 1, 1, 0, {}},             // a map without gates
    };
    for (const Case& c : cases) {
        route->Add(&gates); // the route is emptied first, found or not
        int found = gates.FindMapPath(c.start, c.target, route, c.country);
        EXPECT_EQ(found, c.found) << c.start << " -> " << c.target << " country " << c.country;
        EXPECT_EQ(GateIds(route), c.gates) << c.start << " -> " << c.target;
    }
}

TEST_F(TransPointCfgTest, PlayerCountryPicksTheStartCopy)
{
    UserData* saved = pChar;
    UserData player;
    pChar = &player;
    player.country = 1;
    EXPECT_EQ(gates.FindMapPath(7, 2, route), 1);
    EXPECT_EQ(GateIds(route), std::vector<unsigned>{702});
    player.country = 2;
    EXPECT_EQ(gates.FindMapPath(7, 2, route), 1);
    EXPECT_EQ(GateIds(route), (std::vector<unsigned>{701, 101}));
    pChar = saved;
}

TEST_F(TransPointCfgTest, GatesAreFiledByTheirSourceMap)
{
    xnList* onOne = gates.GetMapTP(1);
    ASSERT_NE(onOne, nullptr);
    ASSERT_EQ(onOne->nCount, 1);
    _TransPoint* g = (_TransPoint*)onOne->pItems[0];
    EXPECT_EQ(g->nDestMap, 2);
    EXPECT_EQ(g->nX, 300);
    EXPECT_EQ(g->nY, 400);
    EXPECT_EQ(g->sEffID, (short)70000); // kept to 16 bits
    EXPECT_EQ(g->byKind, GUIDEPT_GATE);
    EXPECT_EQ(g->byMark, 4);
    EXPECT_STREQ(g->szName, GbkText("通往二号地图的传送门").c_str());

    _TransPoint* plain = gates.GetTransByID(2, 102);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->szName, "TransGate");
    EXPECT_EQ(plain->nX, 1000);
    EXPECT_EQ(plain->nSrcRange, 100);
    EXPECT_EQ(gates.GetTransByID(2, 101), nullptr);
    EXPECT_EQ(gates.GetMapTP(65536 + 1), onOne);
    EXPECT_EQ(gates.GetMapTP(4), nullptr);
}

TEST_F(TransPointCfgTest, SearchGivesUpPastItsBudget)
{
    // Maps 1 and 2 each lead first into a maze (every maze map has gates to the next two)
    // and then to map 998, one gate short of the target 999. The maze of 20 maps costs a
    // few hundred search steps; the maze of 80 costs more than the budget of 1000.
    TempDir dir;
    std::filesystem::create_directories(dir.file("Map"));
    std::filesystem::create_directories(dir.file("cfg"));
    {
        std::ofstream m(dir.file("Map/mapconfig.ini")), g(dir.file("cfg/MapTransCfg.txt"));
        auto gate = [&g](int src, int k, int dest) {
            g << "[" << src * 10 + k << "]\nsrcmap=" << src << "\ndestmap=" << dest << "\n";
        };
        for (int map : {1, 2, 998, 999})
            m << "[" << map << "]\n";
        for (int first : {100, 200}) {
            int len = first == 100 ? 20 : 80;
            gate(first / 100, 1, first);
            gate(first / 100, 2, 998);
            for (int i = 0; i < len; i++) {
                m << "[" << first + i << "]\n";
                if (i < len - 2) {
                    gate(first + i, 1, first + i + 1);
                    gate(first + i, 2, first + i + 2);
                }
            }
        }
        gate(998, 1, 999);
    }
    engine::FileUtils::getInstance()->setResourceRoot(dir.path());
    MapViewConfig mazeView;
    TransPointCfg maze;
    mazeView.LoadFile("Map/mapconfig.ini");
    maze.LoadFile("cfg/MapTransCfg.txt");

    EXPECT_EQ(maze.FindMapPath(1, 999, route, 1), 1);
    EXPECT_EQ(GateIds(route), (std::vector<unsigned>{12, 9981}));
    EXPECT_LE(maze.nSearchCnt, 1000);
    EXPECT_EQ(maze.FindMapPath(2, 999, route, 1), 0);
    EXPECT_EQ(route->nCount, 0);
    EXPECT_GT(maze.nSearchCnt, 1000);
    EXPECT_EQ(maze.FindMapPath(998, 999, route, 1), 1); // the next search starts afresh
}

TEST_F(TransPointCfgTest, PointsOfAMapFollowCountryCopies)
{
    struct Case {
        int map;
        std::vector<unsigned> npcs;
    };
    const Case cases[] = {
        {5, {}},       // map 5 exists only as 105 and 205
        {105, {1}},
        {205, {1}},
        {6, {2, 4}},   // map 6 has its own entry
        {106, {}},
        {0, {}},       // NPCs 3 and 5 stand on map 0, which has no view entry
        {100, {3, 5}},
    };
    for (const Case& c : cases) {
        xnList* out = xnList::Create();
        EXPECT_EQ(npcs.GetNpcListByMIndex(c.map, out), 1);
        EXPECT_EQ(PointIds(out), c.npcs) << "map " << c.map;
        out->Free();
    }
    xnList* out = xnList::Create();
    monsters.GetMonListByMIndex(1, out);
    EXPECT_EQ(PointIds(out), std::vector<unsigned>{4465});
    monsters.GetMonListByMIndex(6, out); // appends, never empties
    EXPECT_EQ(PointIds(out), (std::vector<unsigned>{4465, 77}));
    out->Free();
}

TEST_F(TransPointCfgTest, NpcRecordsAndLookups)
{
    PathObj* shop = npcs.GetNpcPath(1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->nMap, 5);
    EXPECT_EQ(shop->nX, 100);
    EXPECT_EQ(shop->nY, 200);
    EXPECT_EQ(shop->nSkin, 1201);
    EXPECT_EQ(shop->nShop, 3);
    EXPECT_EQ(shop->nLevel, 99);
    EXPECT_TRUE(shop->bTalkFree);
    EXPECT_EQ(shop->byKind, GUIDEPT_NPC);
    ASSERT_EQ(shop->talkLines->nCount, 2);
    EXPECT_EQ(*ItemOf<std::string>(shop->talkLines, 0), GbkText("欢迎光临"));
    EXPECT_EQ(*ItemOf<std::string>(shop->talkLines, 1), "NULL");

    PathObj* smith = npcs.GetNpcPath(2);
    ASSERT_NE(smith, nullptr);
    EXPECT_EQ(smith->nEffect, 262);
    EXPECT_EQ(smith->nShop, -1);
    EXPECT_FALSE(smith->bTalkFree);

    // A name of 32 bytes or more is cut to at most 31, never inside a character.
    PathObj* guard = npcs.GetNpcPath(3);
    ASSERT_NE(guard, nullptr);
    std::string full = GbkText("这是一个名字非常非常长的守卫队长阿");
    EXPECT_EQ(std::string(guard->szName), full.substr(0, 30));

    std::string trader = GbkText("杂货商人");
    EXPECT_EQ(npcs.GetNpcPath(trader.c_str(), -1), shop);
    EXPECT_EQ(npcs.GetNpcPath(trader.c_str(), 6), npcs.GetNpcPath(4));
    EXPECT_EQ(npcs.GetNpcPath(trader.c_str(), 7), nullptr);
    EXPECT_EQ(npcs.GetNpcPath(99), nullptr);
    // A broken count stops at CFG_MAX_COUNT entries instead of filling memory.
    EXPECT_EQ(npcs.GetNpcPath(5)->talkLines->nCount, CFG_MAX_COUNT);

    PathObj* wolf = monsters.GetPathObj(4465);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->byKind, GUIDEPT_MONSTER);
    EXPECT_EQ(wolf->nLevel, 0);
    EXPECT_EQ(wolf->nShop, 0); // not read for monster points
}

TEST_F(TransPointCfgTest, ResetMarkClearsPointsButNotGates)
{
    npcs.GetNpcPath(1)->byMark = 1;
    monsters.GetPathObj(4465)->byMark = 3;
    npcs.ResetMark();
    monsters.ResetMark();
    EXPECT_EQ(npcs.GetNpcPath(1)->byMark, 0);
    EXPECT_EQ(monsters.GetPathObj(4465)->byMark, 0);
    EXPECT_EQ(gates.GetTransByID(1, 101)->byMark, 4);
}

TEST_F(TransPointCfgTest, MissingFilesLeaveTablesEmpty)
{
    TransPointCfg none;
    NpcPathLeadCfg noNpcs;
    none.LoadFile("cfg/missing.txt");
    noNpcs.LoadFile("cfg/missing.txt");
    EXPECT_EQ(none.FindMapPath(1, 2, route, 1), 0);
    EXPECT_EQ(noNpcs.GetNpcPath(1), nullptr);
    EXPECT_EQ(noNpcs.pList->nCount, 0);
}

} // namespace
