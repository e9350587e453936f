/*
 * Puts a player on a real client map and checks the radar, the big map, its list of places, the
 * world map and the maintenance countdown. Tests move objects or send touch events to the
 * components, advance the clock with Frame() and read what the window wrote into its forms or into
 * g_pMapCommand. Three coordinate systems meet here: map pixels, the big map picture at one eighth
 * of them, and the radar at one tenth with y reversed. Big map tests have to call OpenBigMap() or
 * click a world map button before touching the picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "core/DisplayGlobals.h"
#include "core/xnTime.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/MiniMapMenu.h"

namespace {

const char kEnemyCapital[] =
    "\xb5\xd0\xb7\xbd\xd6\xf7\xb3\xc7\xa3\xac\xce\xde\xb7\xa8\xd7\xd4\xb6\xaf\xd1\xb0\xc2\xb7\xa3\xa1";

// The village (map 1, 2048 x 1536) of the client's own tree with its NPC, monster and gate
// tables, the player standing on open ground.
class MiniMapMenuTest : public ControlFixture {
protected:
    void SetUp() override {
        // The three tables are loaded before the map is entered, and the player is added only
        // afterwards, so the map change itself runs with no own object. Equal position and target
        // mean that the player stands still until a test sets a target.
        ControlFixture::SetUp();
        npcTable = std::make_unique<NpcPathLeadCfg>();
        npcTable->LoadFile("cfg/NpcCfg.txt");
        areaTable = std::make_unique<MonsterPathLeadCfg>();
        areaTable->LoadFile("cfg/enemypos.txt");
        gateTable = std::make_unique<TransPointCfg>();
        gateTable->LoadFile("cfg/MapTransCfg.txt");
        map->myObj = nullptr;
        ASSERT_EQ(map->EnterMap(1, 1), 1);
        own = Add(MAPOBJ_PLAYER, 7);
        own->x = own->targetX = 1000;
        own->y = own->targetY = 1000;
        own->hp = own->maxHp = 100;
        map->myObj = own;
        mini = menu->pMiniMapMenu;
    }
    void TearDown() override {
        // One test narrows the screen and so makes the big map the cover form; both globals are
        // put back for the tests that follow. The tables are freed last, so they outlast the
        // windows and lists that point to their records.
        nowScreenWidth = 960;
        nowScreenHeight = 640;
        if (pMainInterface) pMainInterface->pCoverForm = nullptr;
        ControlFixture::TearDown();
        gateTable.reset();
        areaTable.reset();
        npcTable.reset();
    }
    // The extra picture of a tag on a component, or null.
    static DCompTagSpr* Tagged(DComponent* c, int tag) {
        for (int i = 0; c->pListTagSpr && i < c->pListTagSpr->nCount; i++) {
            auto* t = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
            if (t->nTag == tag) return t;
        }
        return nullptr;
    }
    int Dots() { return Comp("map", "radar")->pListTagSpr->nCount; }
    void Touch(uint8_t kind, int x, int y) {
        DComponent* show = Comp("bigmap", "show");
        // The handler is called directly with the component as the event's target, so no hit test
        // takes part and the coordinates arrive unchanged.
        InterfaceEvent ev{x, y, kind, show};
        show->pfnEvent(&ev, show->pEventParam);
    }
    // The default step is one radar period, so a plain Frame() lets the radar refresh.
    void Frame(uint32_t ms = 100) {
        clock.advanceMs(ms);
        mini->Update();
    }

    std::unique_ptr<NpcPathLeadCfg> npcTable;
    std::unique_ptr<MonsterPathLeadCfg> areaTable;
    std::unique_ptr<TransPointCfg> gateTable;
    MiniMapMenu* mini = nullptr;
};

TEST_F(MiniMapMenuTest, RadarShowsObjectsCloserThanFiveHundredPixels) {
    map->npcs->ClearMapObj();   // the village's own NPCs stand near the player
    MapAIObj* near = Add(MAPOBJ_MONSTER, 5);
    near->x = own->x + 499;
    near->y = own->y;
    MapAIObj* far = Add(MAPOBJ_MONSTER, 6);
    far->x = own->x;
    far->y = own->y + 500;
    MapAIObj* npc = Add(MAPOBJ_NPC, 5);   // same id as the monster: a dot of its own
    // The distance is the straight line and 500 itself is outside: 300 and 400 give exactly 500.
    // With 399 further down, 90000 + 159201 is 249201, less than 250000, so the NPC comes in. The
    // pet is close enough but gets no dot.
    npc->x = own->x - 300;
    npc->y = own->y - 400;                // 500 away on the diagonal: out
    MapAIObj* pet = Add(MAPOBJ_PET, 9);
    pet->x = own->x + 10;
    pet->y = own->y;
    Frame();
    EXPECT_EQ(Dots(), 1);
    npc->y = own->y - 399;
    Frame(99);
    EXPECT_EQ(Dots(), 1);                 // runs at most every 100 ms
    Frame(1);
    ASSERT_EQ(Dots(), 2);
    DComponent* radar = Comp("map", "radar");
    DCompTagSpr* dot = static_cast<DCompTagSpr*>(radar->pListTagSpr->pItems[0]);
    EXPECT_STREQ(dot->szName, "MB_MON.png");
    // A tenth of the offset, rounded down, counted from the middle of the radar: 499 gives 49.
    EXPECT_EQ(dot->nX, 49 + radar->nW / 2);
    EXPECT_EQ(dot->nY, radar->nH / 2);
    DCompTagSpr* npcDot = static_cast<DCompTagSpr*>(radar->pListTagSpr->pItems[1]);
    EXPECT_STREQ(npcDot->szName, "MB_NPC.png");
    EXPECT_EQ(npcDot->nY, 39 + radar->nH / 2);   // map y downwards, picture y upwards
    // Both objects have id 5, so the tag must depend on the kind too, or the two would share one
    // dot.
    EXPECT_NE(npcDot->nTag, dot->nTag);

    ASSERT_EQ(map->RemoveMapObj(MAPOBJ_MONSTER, 5), 1);
    Frame();
    ASSERT_EQ(Dots(), 1);
    EXPECT_STREQ(static_cast<DCompTagSpr*>(radar->pListTagSpr->pItems[0])->szName, "MB_NPC.png");
    EXPECT_STREQ(Comp("map", "zb")->szCaption, "(15 , 15)");
}

TEST_F(MiniMapMenuTest, TheArrowTurnsOnlyOnDiagonalMoves) {
    own->targetX = own->x + 100;
    own->targetY = own->y + 100;
    Frame();
    const int diagonal = mini->nHeading;
    EXPECT_EQ(diagonal, 135);
    // A straight move leaves the arrow as the last diagonal one set it, here 135 for a move right
    // and down.
    own->targetX = own->x;
    own->targetY = own->y - 300;   // straight up
    Frame();
    EXPECT_EQ(mini->nHeading, diagonal);
}

TEST_F(MiniMapMenuTest, TapsWalkButDragsDoNot) {
    mini->OpenBigMap();
    ASSERT_TRUE(Form("bigmap")->bOpened);
    EXPECT_EQ(mini->nShowMap, 1);
    DComponent* show = Comp("bigmap", "show");
    // The cases fit a limit of 20 on the sum of both movements: 18 and 10 + 9 still walk, 20 and
    // 10 + 10 do not. It is not the straight distance, as 10 + 10 lies only about 14 pixels away
    // and is refused while 18 is accepted. The press must also be shorter than 500 ms, so 499
    // walks and 500 does not, even without movement.
    struct Case {
        int dx, dy;
        uint32_t ms;
        bool walks;
    } cases[] = {{18, 0, 400, true}, {10, 9, 499, true}, {20, 0, 100, false}, {10, 10, 100, false}, {0, 0, 500, false}};
    for (const Case& c : cases) {
        g_pMapCommand->Reset(false);
        // No tap can give -1 here, so it marks that no walk was ordered.
        g_pMapCommand->goalX = g_pMapCommand->goalY = -1;
        Touch(INTERFACE_EVENT_DOWN, 100, 80);
        Touch(INTERFACE_EVENT_MOVE, 100 + c.dx, 80 + c.dy);
        clock.advanceMs(c.ms);
        Touch(INTERFACE_EVENT_UP, 100 + c.dx, 80 + c.dy);
        if (!c.walks) {
            EXPECT_EQ(g_pMapCommand->goalX, -1) << c.dx << "," << c.dy << " " << c.ms;
            continue;
        }
        // The touch point is first taken relative to the picture and then multiplied by 8, so 100
        // pixels into the picture means map pixel 800.
        EXPECT_EQ(g_pMapCommand->goalX, (100 + c.dx + mini->nPicLeft - show->nX) * 8) << c.dx << " " << c.ms;
        EXPECT_EQ(g_pMapCommand->goalY, (80 + c.dy + mini->nPicTop - show->nY) * 8) << c.dx << " " << c.ms;
    }
}

TEST_F(MiniMapMenuTest, ASmallPictureStaysCentredAndDraggingHoldsTheFollowing) {
    mini->OpenBigMap();
    DComponent* show = Comp("bigmap", "show");
    // The village is 256 x 192 at one eighth, smaller than the window both ways.
    const int centreX = mini->nWinX + (mini->nWinW - 256) / 2, centreY = mini->nWinY + (mini->nWinH - 192) / 2;
    EXPECT_EQ(show->nX, centreX);
    EXPECT_EQ(show->nY, centreY);
    Touch(INTERFACE_EVENT_DOWN, 50, 50);
    Touch(INTERFACE_EVENT_MOVE, 150, 120);
    EXPECT_EQ(show->nX, centreX);
    EXPECT_EQ(show->nY, centreY);
    Touch(INTERFACE_EVENT_UP, 150, 120);
    EXPECT_STREQ(show->szSprName, "Map/1/minmap.jpg");
    EXPECT_EQ(show->byType, COMPONENT_MAPGUIDE);
    // The marker sits on the player: picture corner plus the position at one eighth.
    Frame();
    // 1000 / 8 is 125, and the marker's corner lies 7 left of and 8 above that point, so it ends
    // up 118 and 117 from the picture's corner.
    EXPECT_EQ(Comp("bigmap", "me")->nX, centreX + 1000 / 8 - 7);
    EXPECT_EQ(Comp("bigmap", "me")->nY, centreY + 1000 / 8 - 8);
}

TEST_F(MiniMapMenuTest, TheListHoldsTheMapsNpcsAreasAndGates) {
    mini->OpenBigMap();
    CCtrlFrame* list = mini->pList;
    ASSERT_NE(list, nullptr);
    // The village's records in table order: NPCs in green, monster areas in red, gates in
    // white with their gate mark.
    xnList* npcs = xnList::Create();
    xnList* areas = xnList::Create();
    npcTable->GetNpcListByMIndex(1, npcs);
    areaTable->GetMonListByMIndex(1, areas);
    xnList* gates = gateTable->GetMapTP(1);
    // The counts are taken before the two lists made here are freed. The gate list comes from the
    // table and is not freed. It may be null, and the assertion on nGate stops the test before its
    // first item is read.
    const int nNpc = npcs->nCount, nArea = areas->nCount, nGate = gates ? gates->nCount : 0;
    ASSERT_GT(nNpc, 1);
    ASSERT_GT(nGate, 0);
    ASSERT_EQ(list->GetFPCnt(), nNpc + nArea + nGate);
    EXPECT_EQ(list->GetFPTag(0), npcs->pItems[0]);
    EXPECT_EQ(list->GetFPTag(nNpc + nArea), gates->pItems[0]);
    npcs->Free();
    areas->Free();
    Frame();
    for (int i = 0; i < list->GetFPCnt(); i++) {
        DComponent* name = list->GetFPComp(i, "fujin");
        const bool gate = i >= nNpc + nArea, area = !gate && i >= nNpc;
        // As red, green and blue this makes NPCs 0, 255, 0, areas 255, 0, 0 and gates 255, 255,
        // 255.
        EXPECT_EQ(name->nColorR, gate || area ? 255 : 0) << i;
        EXPECT_EQ(name->nColorG, area ? 0 : 255) << i;
        EXPECT_EQ(name->nColorB, gate ? 255 : 0) << i;
        EXPECT_FALSE(list->GetFPComp(i, "mb")->bVisible) << i;
        if (gate) {
            EXPECT_STREQ(list->GetFPComp(i, "tb")->szSprName, "TB_MAP4.png") << i;
        }
    }
    EXPECT_STREQ(list->GetFPComp(0, "tb")->szSprName, "");

    DComponent* npc = list->GetFPComp(1, "fujin");
    InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, npc};
    npc->pfnEvent(&ev, npc->pEventParam);
    EXPECT_EQ(mini->nSelRow, 1);
    EXPECT_TRUE(list->GetFPComp(1, "mb")->bVisible);
    EXPECT_EQ(g_pMapCommand->guidePoint, list->GetFPTag(1));

    // The valley: its monster areas in red after its NPCs.
    mini->ChgMap(2);
    // Areas are the only rows without green, so a zero there is enough to count them.
    int red = 0;
    for (int i = 0; i < list->GetFPCnt(); i++) red += list->GetFPComp(i, "fujin")->nColorG == 0;
    EXPECT_GE(red, 2);
    EXPECT_FALSE(Comp("bigmap", "me")->bVisible);   // another map: no marker
}

TEST_F(MiniMapMenuTest, WorldMapRefusesTheEnemyCapitalAndCoversSmallFrames) {
    // Each country's capital button refuses a player of the other country.
    for (const auto& [country, enemy] : {std::pair<int, const char*>{1, "201"}, {2, "101"}}) {
        // The refusal is checked by its tip and by the big map staying closed, once for each
        // country.
        player->country = uint8_t(country);
        Click("worldmap", enemy);
        EXPECT_EQ(TakeLastTip(), kEnemyCapital) << enemy;
        EXPECT_FALSE(Form("bigmap")->bOpened) << enemy;
    }
    // The own capital shows the royal city's picture, with no marker for a player elsewhere.
    player->country = 1;
    Click("worldmap", "101");
    // The shown map number and the picture differ: 101 and, further down, 103 both use the picture
    // of map 3.
    EXPECT_EQ(mini->nShowMap, 101);
    EXPECT_TRUE(Form("bigmap")->bOpened);
    EXPECT_STREQ(Comp("bigmap", "show")->szSprName, "Map/3/minmap.jpg");
    EXPECT_FALSE(Comp("bigmap", "me")->bVisible);
    Form("bigmap")->Close();

    // One pixel below the usual 960 is enough to make the big map the cover form and close the
    // world map behind it.
    nowScreenWidth = 959;
    Click("worldmap", "3");   // the royal city of the player's country
    EXPECT_EQ(mini->nShowMap, 103);
    EXPECT_TRUE(Form("bigmap")->bOpened);
    EXPECT_FALSE(Form("worldmap")->bOpened);
    EXPECT_EQ(ui->pCoverForm, Form("bigmap"));
    EXPECT_STREQ(Comp("bigmap", "show")->szSprName, "Map/3/minmap.jpg");

    // Pressing dims the button's label to 128 and releasing restores 255.
    Click("worldmap", "1", INTERFACE_EVENT_DOWN);
    EXPECT_EQ(Comp("worldmap", "1a")->nColorR, 128);
    Click("worldmap", "1", INTERFACE_EVENT_UP);
    EXPECT_EQ(Comp("worldmap", "1a")->nColorR, 255);
}

TEST_F(MiniMapMenuTest, MaintenanceCountdownEndsOnItsLastSecond) {
    // 9500 ms left counts as 9 whole seconds, which d3 shows at its start, while d1 and d2 hold 11
    // and 10. After 8999 ms the remaining 501 are less than a whole second, so the line is cleared
    // and the tick goes back to 0 before the time has fully run out.
    player->shutdownTick = xnGetTickCount() + 9500;
    mini->Update();
    EXPECT_NE(std::string(Comp("map", "d1")->szCaption).find("11"), std::string::npos);
    EXPECT_NE(std::string(Comp("map", "d2")->szCaption).find("10"), std::string::npos);
    EXPECT_EQ(std::string(Comp("map", "d3")->szCaption).rfind("9", 0), 0u);
    clock.advanceMs(8999);   // 501 ms left: the last second
    mini->Update();
    EXPECT_STREQ(Comp("map", "d1")->szCaption, "");
    EXPECT_EQ(player->shutdownTick, 0u);
}

}  // namespace
