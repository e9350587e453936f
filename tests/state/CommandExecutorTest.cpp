#include <gtest/gtest.h>

#include <filesystem>

#include "core/IosThirdPlat.h"
#include "core/xnList.h"
#include "data/StateConfig.h"
#include "data/TransPointCfg.h"
#include "net/PacketWriter.h"
#include "state/HorseCCenter.h"
#include "state/SlavePacket.h"
#include "state/StateCenter.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/FishMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/ShopMenu.h"
#include "world/CommandFixture.h"
#include "world/MapPacket.h"
#include "world/MapSprObj.h"

namespace {

// The player record's command executor, gate checks, fishing report, link watch and
// per-second pass, run on the world's map 60 against a loopback server.
class CommandExecutorTest : public CommandFixture {};

TEST_F(CommandExecutorTest, ExecutorRunsAtMostEvery100Ms) {
    player->_checkUserCommand(false);   // stamps cmdTick
    ASSERT_TRUE(g_pMapCommand->CmdPoint(260, 300, true, false));
    clock.advanceMs(99);
    player->_checkUserCommand(false);
    EXPECT_EQ(own->aiModel.cmd, 0);
    player->_checkUserCommand(true);
    EXPECT_EQ(own->aiModel.cmd, MObjAIModel::CMD_WALK);
    EXPECT_EQ(Walks(Sent()), (Walk{{260, 300}}));
}

TEST_F(CommandExecutorTest, NormalAttackApproachesToRangeThenSends17) {
    own->y = 700;   // below the wall
    MapAIObj* m = AddObj(MAPOBJ_MONSTER, 77);
    m->camp = 2;
    m->x = own->x + 121;   // one pixel beyond the attack range
    m->y = own->y;
    ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(m, true));
    player->_checkUserCommand(true);
    // k = 121 - 120 + 30 = 31 pixels towards the target.
    auto sent = Sent();
    EXPECT_EQ(Walks(sent), (Walk{{231, 700}}));
    EXPECT_EQ(Count(sent, 101, 17), 0u);
    m->x = own->x + 120;   // exactly at the range
    player->_checkUserCommand(true);
    sent = Sent();
    ASSERT_EQ(Count(sent, 101, 17), 1u);
    for (const auto& r : sent)
        if (r.cmd == 17) EXPECT_EQ(r.payload, (std::vector<uint8_t>{3, 77, 0, 0, 0, 0, 0}));
    EXPECT_EQ(own->actState, 2);
    EXPECT_TRUE(Walks(sent).empty());
    // In the cooldown nothing more is sent.
    clock.advanceMs(700);
    player->_checkUserCommand(true);
    EXPECT_EQ(Count(Sent(), 101, 17), 0u);
    clock.advanceMs(600);
    player->_checkUserCommand(true);
    EXPECT_EQ(Count(Sent(), 101, 17), 1u);
}

TEST_F(CommandExecutorTest, AnApproachToATargetMovedAcrossTheWholeMapWalksTowardsItWithoutOverflow) {
    // On a map without barrier data the target is attacked near by, then the server moves it
    // to the far end of the 16-bit map: the offset times the walk is past 32 bits. (A straight
    // 65535 measures 65534: the distance rounds down.)
    map->blockBarrier->Clear();
    struct Case {
        int x, y;
        Walk walk;
    } cases[] = {{65535, 65535, {{65471, 65471}}}, {0, 65535, {{0, 65444}}}, {65535, 0, {{65444, 0}}}};
    uint32_t id = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        own->x = 0;
        own->y = 0;
        own->aiModel.cmd = 0;
        MapAIObj* m = AddObj(MAPOBJ_MONSTER, id++);
        m->camp = 2;
        m->x = 10;
        m->y = 10;
        ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(m, true));
        m->x = c.x;
        m->y = c.y;
        player->_checkUserCommand(true);
        auto sent = Sent();
        EXPECT_EQ(Walks(sent), c.walk);
        EXPECT_EQ(Count(sent, 101, 17), 0u);
        clock.advanceMs(200);
    }
}

TEST_F(CommandExecutorTest, NpcClicksByKind) {
    own->y = 700;   // below the wall
    struct Case {
        uint32_t id;
        int dist;
        uint8_t lifeSkill;
        uint8_t group, cmd;
        std::vector<uint8_t> payload;
    } cases[] = {
        {601, 199, 0, 50, 66, {0xED, 0x03, 0, 0}},   // function code 1005
        {5001, 150, 6, 50, 102, {}},                  // fishing spot with the skill
        {5001, 150, 0, 0, 0, {}},                     // fishing spot without: a tip only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        player->lifeSkill = c.lifeSkill;
        player->fishOpen = 0;
        MapAIObj* npc = AddObj(MAPOBJ_NPC, c.id);
        npc->x = own->x + c.dist;
        npc->y = own->y;
        ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(npc, true));
        Frame(200);
        auto sent = Sent();
        size_t n = 0;
        for (const auto& r : sent)
            if (r.group == c.group && r.cmd == c.cmd) {
                ++n;
                if (!c.payload.empty()) EXPECT_EQ(r.payload, c.payload);
            }
        EXPECT_EQ(n, c.group ? 1u : 0u);
        EXPECT_EQ(Count(sent, 50, 66) + Count(sent, 50, 102), c.group ? 1u : 0u);
        EXPECT_EQ(player->fishOpen, c.cmd == 102 ? 1 : 0);
        EXPECT_EQ(g_pMapCommand->target, nullptr);
        map->npcs->DelMapObj(c.id);
    }
    // 200 away the player walks to 90 from the NPC instead.
    MapAIObj* npc = AddObj(MAPOBJ_NPC, 601);
    npc->x = own->x + 200;
    npc->y = own->y;
    ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(npc, true));
    const int start = own->x;
    Frame(200);
    EXPECT_EQ(Walks(Sent()), (Walk{{start + 110, 700}}));
}

TEST_F(CommandExecutorTest, GateRequestsComeAtMostEveryTwoSeconds) {
    Frame();   // outside every gate: the arrival lock lifts
    own->x = 300;
    own->y = 420;
    Frame();
    EXPECT_EQ(Count(Sent(), 50, 16), 1u);
    clock.advanceMs(1960);
    Frame(33);   // 1993 ms later
    EXPECT_EQ(Count(Sent(), 50, 16), 0u);
    Frame(10);   // 2003 ms later
    EXPECT_EQ(Count(Sent(), 50, 16), 1u);

    // Dungeon gate 704: 50/96 with the destination copy id.
    own->x = 100;
    own->y = 900;
    clock.advanceMs(2100);
    Frame();
    auto sent = Sent();
    ASSERT_EQ(Count(sent, 50, 96), 1u);
    for (const auto& r : sent)
        if (r.cmd == 96) EXPECT_EQ(r.payload, (std::vector<uint8_t>{12, 0}));

    // Gate 703 needs level 30: a tip, no request, and the same spacing.
    player->level = 20;
    own->x = 900;
    clock.advanceMs(2100);
    Frame();
    EXPECT_EQ(Count(Sent(), 50, 16), 0u);
    EXPECT_NE(player->gateTick, 0u);
}

// The level gate tips while its level is above the player's and opens from that level on.
TEST_F(CommandExecutorTest, TheLevelGateOpensAtItsOwnLevel) {
    Hud hud(tree.path());
    Frame();   // outside every gate: the arrival lock lifts
    own->x = 900;
    own->y = 900;   // gate 703 needs level 30
    const std::string tip = "\xd0\xe8\xd2\xaa\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd 30 \xbc\xb6";  // 需要等级达到 30 级
    struct Case {
        int level;
        bool opens;
    } cases[] = {{29, false}, {30, true}, {31, true}};
    for (const Case& c : cases) {
        player->level = c.level;
        clock.advanceMs(2100);
        Frame();
        const auto sent = Sent();
        EXPECT_EQ(Count(sent, 50, 16), c.opens ? 1u : 0u) << c.level;
        for (const auto& r : sent)
            if (r.group == 50 && r.cmd == 16) EXPECT_EQ(r.payload, (std::vector<uint8_t>{0xBF, 0x02, 0, 0})) << c.level;
        if (!c.opens) {
            xnList* tips = pMainToopTip->pListTip;
            ASSERT_GT(tips->nCount, 0) << c.level;
            const char* shown = static_cast<ToopTip9Spr*>(tips->pItems[tips->nCount - 1])->szText;
            EXPECT_EQ(std::string(shown ? shown : ""), tip) << c.level;
        }
    }
}

TEST_F(CommandExecutorTest, DungeonGateRefusesAPartyOncePerStay) {
    Frame();   // outside every gate: the arrival lock lifts
    player->team.slots[0].dwUin = 1;
    player->team.slots[0].byState = TeamTable::STATE_LEADER;
    player->team.slots[1].dwUin = 2;
    player->team.slots[1].byState = TeamTable::STATE_MEMBER;
    own->x = 100;
    own->y = 900;
    const uint32_t before = player->gateTick;
    for (int i = 0; i < 3; ++i) {
        clock.advanceMs(2100);
        Frame();
    }
    EXPECT_EQ(Count(Sent(), 50, 96), 0u);
    EXPECT_EQ(player->gateTipShown, 1);
    EXPECT_EQ(player->gateTick, before) << "the party tip does not space the gates";
    // Out of every gate and back in, alone: the copy is asked for.
    own->x = 500;
    Frame();
    EXPECT_EQ(player->gateTipShown, 0);
    player->team.Clear();
    own->x = 100;
    Frame();
    EXPECT_EQ(Count(Sent(), 50, 96), 1u);
}

TEST_F(CommandExecutorTest, MonsterGuideAttacksTheSelectedMonsterOfItsKind) {
    PathObj guide;
    guide.byKind = GUIDEPT_MONSTER;
    guide.nID = 301;
    guide.nMap = 60;
    MapSprObj spr;
    MapAIObj* other = AddObj(MAPOBJ_MONSTER, 70);
    other->typeId = 302;
    other->hp = 50;
    other->camp = 2;
    other->x = own->x + 60;
    other->y = own->y;
    spr.obj = other;
    map->selected = &spr;
    player->level = 10;
    g_pMapCommand->guidePoint = &guide;
    Frame(200);
    EXPECT_EQ(g_pMapCommand->target, nullptr) << "another kind is not attacked";
    MapAIObj* wolf = AddObj(MAPOBJ_MONSTER, 71);
    wolf->typeId = 301;
    wolf->hp = 50;
    wolf->camp = 2;
    wolf->x = own->x + 50;
    wolf->y = own->y;
    spr.obj = wolf;
    map->selected = &spr;
    g_pMapCommand->guidePoint = &guide;
    player->level = 3;
    Frame(200);
    EXPECT_EQ(g_pMapCommand->target, nullptr) << "not before level 4";
    player->level = 4;
    Frame(200);
    EXPECT_EQ(Count(Sent(), 101, 17), 1u) << "attacked within range at once";
    EXPECT_EQ(g_pMapCommand->guidePoint, nullptr);
    map->selected = nullptr;
}

TEST_F(CommandExecutorTest, AutoPlayAndTheShopTakeTheirPartOfTheExecutor) {
    // The shop's two forms, as the shop window finds them.
    Hud hud(tree.path(), "\n[INTERFACE_shop]\nPosition=0,0\nSize=400,300\n\n[INTERFACE_shop2]\nPosition=400,0\nSize=400,300\n");
    MainMenu* menu = hud.menu.get();
    ASSERT_NE(menu->pAutoMenu, nullptr);
    AutoMenu* autoPlay = menu->pAutoMenu;

    // Standing near the monsters a guide leads to: auto-play starts there.
    PathObj guide;
    guide.byKind = GUIDEPT_MONSTER;
    guide.nID = 301;
    guide.nMap = 60;
    guide.nX = own->x + 200;
    guide.nY = own->y;
    player->level = 10;
    g_pMapCommand->guidePoint = &guide;
    Frame(200);   // the fresh command hands out the standing place
    EXPECT_FALSE(autoPlay->bActive);
    Frame(200);
    EXPECT_TRUE(autoPlay->bActive);
    // A walk of the player's own during auto-play moves its anchor; a guided walk ends it.
    ASSERT_TRUE(g_pMapCommand->CmdPoint(260, 300, false, false));
    EXPECT_EQ(autoPlay->wAnchorX, 260);
    EXPECT_EQ(autoPlay->wAnchorY, 300);
    g_pMapCommand->CmdPathObj(&guide);
    EXPECT_FALSE(autoPlay->bActive);
    g_pMapCommand->Reset(false);

    // An NPC with a shop id up to 100 opens that shop.
    WriteText("cfg/shop_npc.txt", "[602]\nname=s\nmap=60\nposx=600\nposy=800\nshop=7\n");
    npcTable->LoadFile("cfg/shop_npc.txt");
    MapAIObj* npc = AddObj(MAPOBJ_NPC, 602);
    npc->x = own->x + 50;
    npc->y = own->y;
    ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(npc, true));
    Frame(200);
    ASSERT_NE(menu->pShopMenu, nullptr);
    EXPECT_EQ(menu->pShopMenu->pGoods->nShopId, 7);
    ASSERT_NE(menu->pShopMenu->pForm, nullptr);
    EXPECT_TRUE(menu->pShopMenu->pForm->bOpened);
}

// At the end of a guided walk auto-play starts when the player is at most 299 from the monsters'
// guide point and above level 3; each bound is driven on its own.
TEST_F(CommandExecutorTest, AGuidedWalkHandsOverToAutoPlayNearItsMonsters) {
    Hud hud(tree.path());
    AutoMenu* autoPlay = hud.menu->pAutoMenu;
    ASSERT_NE(autoPlay, nullptr);
    struct Case {
        int dist;
        uint8_t level;
        bool starts;
    } cases[] = {{299, 4, true}, {300, 4, false}, {299, 3, false}, {0, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dist) + " at level " + std::to_string(c.level));
        PathObj guide;
        guide.byKind = GUIDEPT_MONSTER;
        guide.nID = 301;
        guide.nMap = 60;
        guide.nX = own->x + c.dist;
        guide.nY = own->y;
        player->level = c.level;
        autoPlay->bActive = false;
        g_pMapCommand->Reset(false);
        g_pMapCommand->guidePoint = &guide;
        Frame(200);   // the fresh command hands out the standing place
        Frame(200);
        EXPECT_EQ(autoPlay->bActive, c.starts);
        g_pMapCommand->guidePoint = nullptr;
    }
    autoPlay->bActive = false;
}

// An NPC's guide value picks its shop up to 100, nothing from 101 to 1000, and a function
// request from 1001 on.
TEST_F(CommandExecutorTest, NpcGuideValuesAtTheEdgesOfTheirRanges) {
    Hud hud(tree.path(), "\n[INTERFACE_shop]\nPosition=0,0\nSize=400,300\n\n[INTERFACE_shop2]\nPosition=400,0\nSize=400,300\n");
    ShopMenu* shop = hud.menu->pShopMenu;
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->pForm, nullptr);
    struct Case {
        int value;
        bool opensShop;
        bool request;
    } cases[] = {{0, true, false}, {100, true, false}, {101, false, false},
                 {1000, false, false}, {1001, false, true}};
    uint32_t id = 610;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ++id;
        WriteText("cfg/edge_npc.txt", "[" + std::to_string(id) + "]\nname=e\nmap=60\nposx=600\nposy=800\nshop=" +
                                          std::to_string(c.value) + "\n");
        npcTable->LoadFile("cfg/edge_npc.txt");
        shop->Close();
        MapAIObj* npc = AddObj(MAPOBJ_NPC, id);
        npc->x = own->x + 50;
        npc->y = own->y;
        ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(npc, true));
        Frame(200);
        EXPECT_EQ(shop->pForm->bOpened, c.opensShop);
        if (c.opensShop) EXPECT_EQ(shop->pGoods->nShopId, c.value);
        const auto sent = Sent();
        ASSERT_EQ(Count(sent, 50, 66), c.request ? 1u : 0u);
        if (c.request) {
            for (const auto& r : sent)
                if (r.group == 50 && r.cmd == 66) EXPECT_EQ(r.payload, (std::vector<uint8_t>{0xE9, 0x03, 0, 0}));
        }
        map->npcs->DelMapObj(id);
    }
}

TEST_F(CommandExecutorTest, FishingStateAndWindowChangesAreReportedOnce) {
    Hud hud(tree.path());
    MainMenu* menu = hud.menu.get();
    ASSERT_NE(menu->pFishMenu, nullptr);
    ASSERT_NE(menu->pFishMenu->pForm, nullptr);
    DForm* fish = menu->pFishMenu->pForm;

    // The fishing state of the client's own state table.
    std::filesystem::copy_file(DUSKMERE_ASSETS "/cfg/StateConfig.txt", tree.path() + "/cfg/fish_states.txt",
                               std::filesystem::copy_options::overwrite_existing);
    StateConfig states;
    states.LoadFile("cfg/fish_states.txt");
    ASSERT_NE(states.GetStateBase(8111), nullptr);

    fish->Open(1);
    player->CheckFishAct();
    EXPECT_EQ(Count(Sent(), 101, 41), 0u) << "no fishing state, nothing to say";
    own->states->AddState(8111);
    g_pMapCommand->skillId = 101;
    player->CheckFishAct();
    player->CheckFishAct();
    EXPECT_EQ(Count(Sent(), 101, 41), 1u);
    EXPECT_EQ(player->fishIdle, 0);
    EXPECT_EQ(g_pMapCommand->skillId, 0);
    fish->Close();
    player->CheckFishAct();
    player->CheckFishAct();
    EXPECT_EQ(Count(Sent(), 101, 41), 1u);
    EXPECT_EQ(player->fishIdle, 1);
    own->states->RemoveState(8111);  // its record goes with the table below
}

TEST_F(CommandExecutorTest, FirstGateRequestHoldsTheExecutorTwoSeconds) {
    Frame();
    own->x = 300;
    own->y = 420;
    Frame();
    ASSERT_NE(player->gateFirstTick, 0u);
    ASSERT_TRUE(g_pMapCommand->CmdPoint(300, 600, true, false));
    own->x = 300;
    Frame(500);
    EXPECT_EQ(Walks(Sent()).size(), 0u);
    clock.advanceMs(1600);
    Frame();
    EXPECT_EQ(Walks(Sent()).size(), 1u);
}

TEST_F(CommandExecutorTest, WalkingBanResetsTheCommand) {
    ASSERT_TRUE(g_pMapCommand->CmdPoint(260, 300, true, false));
    player->bans[2] = 1;
    Frame(200);
    EXPECT_EQ(g_pMapCommand->waypoints->nCount, 0);
    EXPECT_TRUE(Walks(Sent()).empty());
}

TEST_F(CommandExecutorTest, LinkWatchTable) {
    g_packetCenter.dwLastRecvTick = clock.tickMs();
    g_packetCenter.dwLastMapRecvTick = clock.tickMs();
    clock.advanceMs(5000);
    player->CheckNetLink();
    EXPECT_EQ(player->linkStage, 0) << "exactly 5000 ms does not probe";
    clock.advanceMs(1);
    player->CheckNetLink();
    EXPECT_EQ(player->linkStage, 1);
    EXPECT_EQ(player->mapLinkStage, 1);
    auto sent = Sent();
    EXPECT_EQ(Count(sent, 50, 79), 1u);
    EXPECT_EQ(Count(sent, 101, 30), 1u);
    // Steps once a second: the map watch waits after 12 s and 5 steps.
    for (int s = 0; s < 6; ++s) {
        clock.advanceMs(1000);
        player->CheckNetLink();
    }
    EXPECT_EQ(player->mapLinkStage, 1);   // 11001 ms
    clock.advanceMs(1000);
    player->CheckNetLink();
    EXPECT_EQ(player->mapLinkStage, 2);
    EXPECT_EQ(Count(Sent(), 101, 80), 0u) << "the own object is there";
    // The general question after more than 15 s.
    for (int s = 0; s < 3; ++s) {
        clock.advanceMs(1000);
        player->CheckNetLink();
    }
    EXPECT_EQ(player->linkStage, 0);
    EXPECT_EQ(g_packetCenter.dwLastRecvTick, clock.tickMs());
    EXPECT_EQ(g_packetCenter.dwLastMapRecvTick, 0u);
    EXPECT_EQ(player->mapLinkStage, 0);
}

TEST_F(CommandExecutorTest, LinkWatchRecoversAndRechargeFreezesTheCount) {
    g_packetCenter.dwLastRecvTick = clock.tickMs();
    clock.advanceMs(5001);
    player->CheckNetLink();
    ASSERT_EQ(player->linkStage, 1);
    g_packetCenter.dwLastRecvTick = clock.tickMs();
    clock.advanceMs(1000);
    player->CheckNetLink();
    EXPECT_EQ(player->linkStage, 0);
    EXPECT_EQ(player->linkCount, 0);

    IosThirdPlat* prev = g_pTPObj;
    IosThirdPlat plat;
    g_pTPObj = &plat;
    plat.nPayState = 1;
    clock.advanceMs(5001);
    player->CheckNetLink();
    ASSERT_EQ(player->linkCount, 1);
    for (int s = 0; s < 20; ++s) {
        clock.advanceMs(1000);
        player->CheckNetLink();
    }
    EXPECT_EQ(player->linkCount, 1);
    EXPECT_EQ(player->linkStage, 1) << "no question while the recharge is pending";
    g_pTPObj = prev;
}

// Each watch waits both for its silence and for five steps after the keep-alive: quick steps
// leave the silence to bind, slow steps the count.
TEST_F(CommandExecutorTest, LinkWatchWaitsForTheLaterOfItsTimeAndItsSteps) {
    struct Case {
        const char* what;
        bool map;
        uint32_t probeAt, stepMs;
        int quietSteps;   // steps after the keep-alive that still wait
        uint32_t lastMs;  // the step that moves on
    } cases[] = {
        // General question: more than 15000 ms and a count above 5.
        {"general, time binds", false, 5100, 100, 99, 1},    // 15000 ms waits, 15001 asks
        {"general, steps bind", false, 5001, 3000, 4, 3000},  // 17001 ms at count 5 waits
        // Map stage 2: more than 12000 ms and a count above 5.
        {"map, time binds", true, 5100, 100, 69, 1},         // 12000 ms waits, 12001 moves on
        {"map, steps bind", true, 5001, 3000, 4, 3000},       // 17001 ms at count 5 waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->linkStage = player->mapLinkStage = 0;
        player->linkCount = player->mapLinkCount = 0;
        const uint32_t start = clock.tickMs();
        g_packetCenter.dwLastRecvTick = c.map ? 0 : start;
        g_packetCenter.dwLastMapRecvTick = c.map ? start : 0;
        uint8_t& stage = c.map ? player->mapLinkStage : player->linkStage;
        clock.advanceMs(c.probeAt);
        player->CheckNetLink();
        ASSERT_EQ(stage, 1);
        for (int s = 0; s < c.quietSteps; ++s) {
            clock.advanceMs(c.stepMs);
            player->CheckNetLink();
        }
        EXPECT_EQ(stage, 1) << "after " << clock.tickMs() - start << " ms";
        clock.advanceMs(c.lastMs);
        player->CheckNetLink();
        if (c.map) {
            EXPECT_EQ(stage, 2) << "after " << clock.tickMs() - start << " ms";
        } else {
            EXPECT_EQ(stage, 0) << "after " << clock.tickMs() - start << " ms";
            EXPECT_EQ(g_packetCenter.dwLastRecvTick, clock.tickMs()) << "the question restarts the watch";
        }
    }
}

// Each second the selection is looked for again when it is gone, a dead enemy, or farther than
// its squared limit: 300000 for the player's own pick, 100000 for one found for them.
TEST_F(CommandExecutorTest, TheSelectionIsSearchedAgainPastItsSquaredLimit) {
    struct Case {
        const char* what;
        bool picked;
        int dx;
        uint8_t hostile;
        int hp;
        bool kept;
    } cases[] = {
        {"own pick at 547 (299209)", true, 547, 1, 100, true},
        {"own pick at 548 (300304)", true, 548, 1, 100, false},
        {"found at 316 (99856)", false, 316, 1, 100, true},
        {"found at 317 (100489)", false, 317, 1, 100, false},
        {"a dead enemy", true, 10, 1, 0, false},
        {"a dead record of no search class", true, 10, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapSprObj record;
        record.x = own->x + c.dx;
        record.y = own->y;
        record.hostile = c.hostile;
        record.hp = c.hp;
        map->selected = &record;
        player->targetPicked = c.picked ? 1 : 0;
        player->UpdateSec();
        EXPECT_EQ(map->selected == &record, c.kept);
        EXPECT_EQ(player->targetPicked, c.kept && c.picked ? 1 : 0);
        map->selected = nullptr;
    }
}

TEST_F(CommandExecutorTest, HeartbeatAfter20SecondsOnlyWithAMapObject) {
    player->UpdateSec();
    clock.advanceMs(20000);
    player->UpdateSec();
    EXPECT_EQ(Count(Sent(), 1, 19), 0u);
    clock.advanceMs(1);
    player->UpdateSec();
    EXPECT_EQ(Count(Sent(), 1, 19), 1u);
    map->myObj = nullptr;
    clock.advanceMs(30000);
    player->UpdateSec();
    EXPECT_EQ(Count(Sent(), 1, 19), 0u);
}

TEST_F(CommandExecutorTest, GatherCastEndLooksTheMonsterUpAgain) {
    MapAIObj* ore = AddObj(MAPOBJ_MONSTER, 42);
    ore->hp = 800;
    ore->x = own->x + 50;
    ore->y = own->y;
    UserData::fun_cbCastKillEnemy(reinterpret_cast<void*>(uintptr_t(42)));
    EXPECT_EQ(ore->hp, 0);
    std::vector<FakeGameServer::Request> sent = Sent();
    ASSERT_EQ(Count(sent, 101, 17), 1u);
    for (const auto& r : sent)
        if (r.group == 101 && r.cmd == 17)
            EXPECT_EQ(r.payload, (std::vector<uint8_t>{MAPOBJ_MONSTER, 42, 0, 0, 0, 0, 0}));
    // The cast ran for seconds: a monster gone meanwhile gets no request.
    map->RemoveMapObj(MAPOBJ_MONSTER, 42);
    UserData::fun_cbCastKillEnemy(reinterpret_cast<void*>(uintptr_t(42)));
    EXPECT_EQ(Count(Sent(), 101, 17), 0u);
}

TEST_F(CommandExecutorTest, PerSecondPassTakesThePlayerOffTheMountWhereRidingIsBanned) {
    HorseCData* horse = new HorseCData();
    horse->id = 7;
    player->horseCenter->pList->Add(horse);
    player->horseCenter->pEquip = horse;
    player->horseCenter->byRide = 1;
    player->UpdateSec();
    EXPECT_EQ(Count(Sent(), HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE), 0u) << "riding allowed";
    player->bans[6] = 1;
    player->UpdateSec();
    std::vector<FakeGameServer::Request> sent = Sent();
    ASSERT_EQ(Count(sent, HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE), 1u);
    for (const auto& r : sent)
        if (r.cmd == SlavePacket::CMD_HORSE_RIDE) EXPECT_EQ(r.payload, std::vector<uint8_t>{0});
    EXPECT_EQ(player->horseCenter->byRide, 0);
    player->UpdateSec();
    EXPECT_EQ(Count(Sent(), HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE), 0u) << "off once";
}

} // namespace
