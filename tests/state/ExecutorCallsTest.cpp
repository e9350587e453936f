#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TipCapture.h"
#include "core/Geometry.h"
#include "data/EnemyBaseCfg.h"
#include "data/SkillConfig.h"
#include "state/ClientFlagCenter.h"
#include "state/HorseCCenter.h"
#include "state/SkillCenter.h"
#include "state/SlavePacket.h"
#include "support/GbkText.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/DComponent.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/CastMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "world/CommandFixture.h"
#include "world/MapPacket.h"
#include "world/MapSprObj.h"

namespace {

// The executor with the main menu over the client's forms, the tip line read back, and skills
// of its own: 310 strikes an enemy up to 300 away; 311 to 313 are cast without a target and
// cost rage, magic and life.
class ExecutorCallsTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        hud = std::make_unique<Hud>(tree.path());
        // TakeLastTip replaces the tip centre: the global owns it from here.
        tips.release();
        std::ofstream(dir.path() + "/SkillConfig.txt")
            << "[310]\ntype=1\nlvcnt=1\natkrange=300\naoetype=1\nstype=1\n"
               "[311]\ntype=1\ncostisper=1\nspcost=40\nlvcnt=1\naoetype=0\n"
               "[312]\ntype=1\ncostisper=1\nmpcost=40\nlvcnt=1\naoetype=0\n"
               "[313]\ntype=1\ncostisper=1\nhpcost=40\nlvcnt=1\naoetype=0\n";
        skills = std::make_unique<SkillConfig>();
        LoadTable(*skills, dir.path(), "SkillConfig.txt");
        for (uint16_t id = 310; id <= 313; ++id) player->skillCenter->SetSkill(id, 1);
        TakeLastTip();
    }
    void TearDown() override {
        player->skillCenter->ClearSkill();
        skills.reset();
        hud.reset();
        delete pMainToopTip;
        pMainToopTip = nullptr;
        g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
        CommandFixture::TearDown();
    }
    // The requests of one group and command, in order.
    static std::vector<FakeGameServer::Request> Of(const std::vector<FakeGameServer::Request>& sent, uint8_t group,
                                                   uint8_t cmd) {
        std::vector<FakeGameServer::Request> out;
        for (const auto& r : sent)
            if (r.group == group && r.cmd == cmd) out.push_back(r);
        return out;
    }
    // The equipped mount, ridden.
    void Ride() {
        auto* horse = new HorseCData();
        horse->id = 7;
        player->horseCenter->pList->Add(horse);
        player->horseCenter->pEquip = horse;
        player->horseCenter->byRide = 1;
    }
    MapAIObj* Monster(uint32_t id, int dx, const EnemyBase* base = nullptr) {
        MapAIObj* m = AddObj(MAPOBJ_MONSTER, id);
        m->camp = 2;
        m->hp = 800;
        m->x = own->x + dx;
        m->y = own->y;
        m->typeRecord = const_cast<EnemyBase*>(base);
        return m;
    }
    // The text of the open question box, "" when none is open.
    std::string Asked() const {
        MyMessageBox* box = pMainMenu->pMessageBox;
        if (!box || !box->pfnCallback || !box->pText || !box->pText->szCaption) return "";
        return box->pText->szCaption;
    }
    void DropQuestion() { pMainMenu->CloseMessageBox(); }

    TempDir dir;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<SkillConfig> skills;
};

TEST_F(ExecutorCallsTest, GatheringAttackingAndSkillsGetOffTheMountFirst) {
    EnemyBase ore;
    ore.nID = 1600;
    ore.byAtkType = ENEMY_ATKTYPE_GATHER;
    struct Case {
        const char* what;
        bool skill;
        const EnemyBase* base;
        bool request;   // the action itself goes to the map server (a gathering starts a cast bar)
    } cases[] = {
        {"gathering", false, &ore, false},
        {"normal attack", false, nullptr, true},
        {"skill", true, nullptr, true},
    };
    uint32_t id = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride();
        MapAIObj* target = Monster(++id, 100, c.base);
        if (c.skill)
            ASSERT_TRUE(g_pMapCommand->CmdSkillAtk(target, 310));
        else
            ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(target, true));
        player->_checkUserCommand(true);
        const auto sent = Sent();
        const auto rides = Of(sent, HorseCCenter::kGroup, SlavePacket::CMD_HORSE_RIDE);
        ASSERT_EQ(rides.size(), 1u);
        EXPECT_EQ(rides[0].payload, std::vector<uint8_t>{0});
        EXPECT_EQ(player->horseCenter->byRide, 0);
        const auto attacks = Of(sent, MapPacket::kGroup, MapPacket::CMD_ATTACK);
        ASSERT_EQ(attacks.size(), c.request ? 1u : 0u);
        if (c.request) {
            // Off the mount before the attack goes out.
            size_t ride = 0, attack = 0;
            for (size_t i = 0; i < sent.size(); ++i) {
                if (sent[i].cmd == SlavePacket::CMD_HORSE_RIDE && sent[i].group == HorseCCenter::kGroup) ride = i;
                if (sent[i].cmd == MapPacket::CMD_ATTACK && sent[i].group == MapPacket::kGroup) attack = i;
            }
            EXPECT_LT(ride, attack);
            EXPECT_EQ(attacks[0].payload[5], c.skill ? 310 % 256 : 0);
        } else {
            EXPECT_TRUE(pMainMenu->IsCasting());
            pMainMenu->pCastMenu->dwStartTick = 0;
        }
        g_pMapCommand->Reset(false);
        clock.advanceMs(5000);   // past the attack cooldown
        player->horseCenter->ClearList();
    }
}

TEST_F(ExecutorCallsTest, SkillCostTipsAreSilentWhileAutoPlayRuns) {
    // Too little to pay with: no rage, no magic, and 10 life where a cast costs 40.
    player->fury = 0;
    player->mp = 0;
    player->maxMp = 100;
    own->hp = 10;
    own->maxHp = 100;
    struct Case {
        uint16_t skill;
        const char* tip;
    } cases[] = {{311, "怒气值不足"}, {312, "魔法值不足"}, {313, "生命量不足"}};
    for (const Case& c : cases) {
        for (bool autoPlay : {false, true}) {
            SCOPED_TRACE(std::to_string(c.skill) + (autoPlay ? " auto-play" : " by hand"));
            pMainMenu->pAutoMenu->bActive = autoPlay;
            g_pMapCommand->skillId = c.skill;
            player->_checkUserCommand(true);
            EXPECT_EQ(TakeLastTip(), autoPlay ? std::string() : GbkText(c.tip));
            EXPECT_EQ(g_pMapCommand->skillId, 0) << "refused either way";
            EXPECT_EQ(Count(Sent(), MapPacket::kGroup, MapPacket::CMD_ATTACK), 0u);
        }
    }
    pMainMenu->pAutoMenu->bActive = false;
}

// Each gathering kind asks for its own skill; the daily limit of 1520 holds from its 20th on and
// leaves the order pending, so every run of the executor tips again.
TEST_F(ExecutorCallsTest, GatheringKindsCheckTheirSkillsAndTheDailyLimit) {
    const std::string gather = GbkText("正在采集物品中．．．");
    struct Case {
        int kind;
        uint8_t lifeSkill;
        int gathered;        // client flag 62
        const char* tip;     // nullptr: the cast bar runs
        const char* cast;
    } cases[] = {
        {1500, 0, 0, "需要学习采矿技能", nullptr},
        {1500, 4, 0, nullptr, "正在采集物品中．．．"},
        {1501, 0, 0, "需要学习采集技能", nullptr},
        {1502, 0, 0, "需要学习采集技能", nullptr},
        {1502, 7, 0, nullptr, "正在采集物品中．．．"},
        {1061, 0, 0, nullptr, "正在引爆炸药桶中．．．"},
        {1119, 0, 0, nullptr, "正在引爆炸药桶中．．．"},
        {1520, 0, 19, nullptr, "正在采集物品中．．．"},
        {1520, 0, 20, "每日只可采集20个！", nullptr},
    };
    uint32_t id = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " skill " + std::to_string(c.lifeSkill) + " flag " +
                     std::to_string(c.gathered));
        EnemyBase base;
        base.nID = c.kind;
        base.byAtkType = ENEMY_ATKTYPE_GATHER;
        player->lifeSkill = c.lifeSkill;
        player->flagCenter->mapFlag[62] = c.gathered;
        MapAIObj* target = Monster(++id, 100, &base);
        ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(target, true));
        player->_checkUserCommand(true);
        EXPECT_EQ(TakeLastTip(), c.tip ? GbkText(c.tip) : std::string());
        EXPECT_EQ(pMainMenu->IsCasting(), c.cast != nullptr);
        if (c.cast) EXPECT_EQ(std::string(pMainMenu->pCastMenu->szText), GbkText(c.cast));
        const bool limit = c.kind == 1520 && c.tip;
        EXPECT_EQ(g_pMapCommand->target, limit ? target : nullptr);
        if (limit) {
            clock.advanceMs(100);
            player->_checkUserCommand(true);
            EXPECT_EQ(TakeLastTip(), GbkText(c.tip)) << "again while the order waits";
        }
        pMainMenu->pCastMenu->dwStartTick = 0;
        g_pMapCommand->Reset(false);
        map->monsters->DelMapObj(id);
    }
    player->flagCenter->mapFlag.erase(62);
}

// A gathering turns the player to its target only when the two are more than 10 apart, counted
// along both axes together.
TEST_F(ExecutorCallsTest, GatheringTurnsToATargetMoreThanTenAway) {
    EnemyBase herb;
    herb.nID = 1600;
    herb.byAtkType = ENEMY_ATKTYPE_GATHER;
    struct Case {
        int dx, dy;
        bool turns;
    } cases[] = {{10, 0, false}, {5, 5, false}, {11, 0, true}, {6, 5, true}, {0, -11, true}};
    uint32_t id = 140;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        MapAIObj* target = Monster(++id, c.dx, &herb);
        target->y = own->y + c.dy;
        const uint8_t facing = uint8_t(CalcDirection(own->x, own->y, target->x, target->y, 2));
        own->direction = uint8_t(facing + 1);
        ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(target, true));
        player->_checkUserCommand(true);
        ASSERT_TRUE(pMainMenu->IsCasting());
        EXPECT_EQ(own->direction, c.turns ? facing : uint8_t(facing + 1));
        pMainMenu->pCastMenu->dwStartTick = 0;
        g_pMapCommand->Reset(false);
        map->monsters->DelMapObj(id);
    }
}

// Auto-play in a dungeon (map id from 1000 on) attacks the selected monster on its own, then
// again only once the tick is past the 5 s it set.
TEST_F(ExecutorCallsTest, DungeonAutoAttackFromMap1000OnceItsTickHasPassed) {
    MapSprObj selected;
    selected.obj = Monster(95, 500);   // out of reach: the player walks towards it
    map->selected = &selected;
    pMainMenu->pAutoMenu->bActive = true;
    const int32_t home = map->mapId;
    struct Case {
        int32_t mapId;
        bool attacks;
    } cases[] = {{999, false}, {1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        map->mapId = c.mapId;
        player->autoAtkTick = 0;
        g_pMapCommand->Reset(false);
        player->_checkUserCommand(true);
        EXPECT_EQ(player->autoAtkTick, c.attacks ? clock.tickMs() + 5000 : 0u);
        EXPECT_EQ(Of(Sent(), MapPacket::kGroup, MapPacket::CMD_MOVE).size(), c.attacks ? 1u : 0u) << "towards it";
    }
    const uint32_t next = player->autoAtkTick;
    clock.advanceMs(5000);   // at the tick: not yet
    player->_checkUserCommand(true);
    EXPECT_EQ(player->autoAtkTick, next);
    clock.advanceMs(1);
    player->_checkUserCommand(true);
    EXPECT_EQ(player->autoAtkTick, clock.tickMs() + 5000);
    map->mapId = home;
    map->selected = nullptr;
    pMainMenu->pAutoMenu->bActive = false;
}

TEST_F(ExecutorCallsTest, AFishingSpotWaitsThreeSecondsAfterAHit) {
    player->lifeSkill = 6;
    MapAIObj* spot = AddObj(MAPOBJ_NPC, 5001);
    spot->x = own->x + 100;
    spot->y = own->y;
    struct Case {
        uint32_t sinceHit;
        bool opens;
    } cases[] = {{2999, false}, {3000, true}, {3001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sinceHit);
        player->fishOpen = 0;
        player->hurtTick = clock.tickMs();
        clock.advanceMs(c.sinceHit);
        ASSERT_TRUE(g_pMapCommand->CmdNormalAtk(spot, true));
        player->_checkUserCommand(true);
        EXPECT_EQ(player->fishOpen, c.opens ? 1 : 0);
        EXPECT_EQ(TakeLastTip(), c.opens ? std::string() : GbkText("正在受到攻击，无法钓鱼！"));
        EXPECT_EQ(Count(Sent(), UserData::kGroup, 102), c.opens ? 1u : 0u);
    }
}

// The link watch's two questions, each held back by a time and by a count of steps.
class LinkWatchBoundsTest : public ExecutorCallsTest {
protected:
    // One step of the watch `ms` after the last.
    void Step(uint32_t ms) {
        clock.advanceMs(ms);
        player->CheckNetLink();
    }
};

TEST_F(LinkWatchBoundsTest, TheGeneralQuestionWaitsForItsTimeAndForItsCount) {
    struct Case {
        const char* what;
        uint32_t stepMs;   // between the steps after the probe
        int stepsBefore;   // steps that pass without the question
    } cases[] = {
        // Long steps: more than 15 s pass at once, the count is the later one to pass 5.
        {"count binds", 11000, 4},
        // One step a second: the count passes 5 early, the time is the later bound (15000
        // ms is not enough, 15001 is).
        {"time binds", 1000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->linkStage = 0;
        player->linkCount = 0;
        g_packetCenter.dwLastRecvTick = clock.tickMs();
        Step(5001);
        ASSERT_EQ(player->linkStage, 1);
        for (int s = 0; s < c.stepsBefore; ++s) {
            Step(c.stepMs);
            EXPECT_EQ(Asked(), "") << "step " << s + 1;
        }
        if (c.stepMs == 1000) Step(999);   // 15000 ms after the last packet: still no question
        EXPECT_EQ(Asked(), "");
        EXPECT_EQ(player->linkStage, 1);
        Step(c.stepMs == 1000 ? 1 : c.stepMs);
        EXPECT_EQ(Asked(), GbkText("您的网络不稳定,是否返回登录界面?"));
        EXPECT_EQ(player->linkStage, 0);
        DropQuestion();
    }
}

TEST_F(LinkWatchBoundsTest, TheMapWaitNeedsTwelveSecondsAndFiveStepsAndThenResyncsWithoutAnObject) {
    map->myObj = nullptr;   // a map change: no own object
    struct Case {
        const char* what;
        uint32_t stepMs;
        int stepsBefore;
    } cases[] = {
        {"count binds", 8000, 4},   // 12 s are long past when the count passes 5
        {"time binds", 1000, 6},    // 6 steps a second apart: 11001 ms, then 12001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->mapLinkStage = 0;
        player->mapLinkCount = 0;
        player->linkStage = 0;
        g_packetCenter.dwLastRecvTick = 0;   // the general watch stays idle
        g_packetCenter.dwLastMapRecvTick = clock.tickMs();
        Step(5001);
        ASSERT_EQ(player->mapLinkStage, 1);
        Sent();
        for (int s = 0; s < c.stepsBefore; ++s) Step(c.stepMs);
        EXPECT_EQ(player->mapLinkStage, 1);
        EXPECT_EQ(Count(Sent(), 101, 80), 0u);
        Step(c.stepMs);
        EXPECT_EQ(player->mapLinkStage, 2);
        EXPECT_EQ(Count(Sent(), 101, 80), 1u);
        // The question comes at the first later step more than 20 s after the last packet.
        EXPECT_EQ(Asked(), "");
        for (int s = 0; s < 30; ++s) {
            const uint32_t elapsed = clock.tickMs() + 1000 - g_packetCenter.dwLastMapRecvTick;
            Step(1000);
            if (elapsed > 20000) break;
            EXPECT_EQ(Asked(), "") << elapsed;
        }
        EXPECT_EQ(Asked(), GbkText("网络出现异常,是否返回登录界面?"));
        EXPECT_EQ(player->mapLinkStage, 0);
        EXPECT_EQ(g_packetCenter.dwLastMapRecvTick, 0u);
        DropQuestion();
    }
}

} // namespace
