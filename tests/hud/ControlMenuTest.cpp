/*
 * Drives the HUD's control panel through a real map, player and loopback server, then reads back
 * the widgets, the movement command and the requests that went out. A test places map objects or
 * sets player values, clicks a component or runs a frame, and checks what changed. Time moves by
 * the manual clock, so thresholds are tested to the millisecond. Reading the sent requests
 * consumes them, so a later read in the same test sees just the newer ones. Table-driven tests run
 * their rows on one fixture, so state carries from row to row unless the loop resets it.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "core/xnTime.h"
#include "engine/base/Clock.h"
#include "state/ItemCenter.h"
#include "state/SkillCenter.h"
#include "state/PlayerPacket.h"
#include "state/SkillObj.h"
#include "ui/CCtrlProgress.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/ControlMenu.h"
#include "windows/hud/MainMenu.h"
#include "data/TransPointCfg.h"
#include "world/GuideCenter.h"
#include "world/MapPacket.h"
#include "state/HorseCCenter.h"
#include "state/SlaveCCenter.h"
#include "state/StateCenter.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/hud/SelObjHandleMenu.h"

namespace {

// "未装备怒气技能", "未设置快捷技能", "请选择目标", "       您的血量已满！"
const char kNoFurySkill[] = "\xce\xb4\xd7\xb0\xb1\xb8\xc5\xad\xc6\xf8\xbc\xbc\xc4\xdc";
const char kNoShortcut[] = "\xce\xb4\xc9\xe8\xd6\xc3\xbf\xec\xbd\xdd\xbc\xbc\xc4\xdc";
const char kPickTarget[] = "\xc7\xeb\xd1\xa1\xd4\xf1\xc4\xbf\xb1\xea";
// The leading spaces are part of the tip, and the comparison with it is exact.
const char kHpFull[] = "       \xc4\xfa\xb5\xc4\xd1\xaa\xc1\xbf\xd2\xd1\xc2\xfa\xa3\xa1";
// Name given to the monster that the skill shortcuts must refuse as a target.
const char kSulphurGrass[] = "\xc1\xf2\xbb\xc7\xb2\xdd";

// Adds builders for map objects and a frame step to the fixture. The fixture's own object is camp
// 1, level 30, at 1000/1000, and the helpers' positions and camps are chosen relative to that.
class ControlMenuTest : public ControlFixture {
protected:
    ControlMenu* Panel() { return menu->pControlMenu; }
    // Makes a monster at full health in camp 2, which is not the player's camp, so it counts as
    // hostile until a test changes the camp. The type id is left for the caller to set.
    MapAIObj* Monster(uint32_t id, int x, int y, int hp = 100) {
        MapAIObj* m = Add(MAPOBJ_MONSTER, id);
        m->x = x;
        m->y = y;
        m->hp = m->maxHp = hp;
        m->camp = 2;
        return m;
    }
    // Makes another player 50 units beside the own object. Its level 45 is past the level 40 from
    // which players fight, but the own object's 30 is not, so a fight needs the own level raised
    // too.
    MapAIObj* Player(uint32_t id, uint8_t camp) {
        MapAIObj* p = Add(MAPOBJ_PLAYER, id);
        p->x = own->x + 50;
        p->y = own->y;
        p->hp = p->maxHp = 100;
        p->level = 45;
        p->camp = camp;
        return p;
    }
    // Moves the clock before updating, so the panel sees the whole step as elapsed time. Just the
    // control panel is updated; a test that needs the guide to advance must update that itself.
    void Frame(uint32_t ms = 33) {
        clock.advanceMs(ms);
        Panel()->Update();
    }
};

// The first tap picks the monster 100 units away over the one 400 away and stops there; the second
// tap turns the selection into an attack with skill 0. Neither tap sends a request, as the attack
// is handed to the local movement command.
TEST_F(ControlMenuTest, AttackWithNothingSelectedOnlySelectsTheNearestTarget) {
    MapAIObj* far = Monster(20, 1400, 1000);
    MapAIObj* near = Monster(21, 1100, 1000);
    // Called for its side effect: it updates the view records. A selection points to such a record
    // and not to the map object, so the button needs one to select.
    Rec(near);
    Click("main4", "min");
    ASSERT_NE(map->selected, nullptr);
    EXPECT_EQ(map->selected->obj, near);
    EXPECT_EQ(player->targetPicked, 1);
    EXPECT_EQ(g_pMapCommand->target, nullptr);   // the first tap does not attack

    Click("main4", "min");
    EXPECT_EQ(g_pMapCommand->target, near);
    EXPECT_EQ(g_pMapCommand->skillId, 0);
    EXPECT_NE(far, nullptr);
    EXPECT_TRUE(SentCmds().empty());
}

// A player of the own camp is not attacked: the tap sends 50/64 with the player's id. An enemy
// player is attacked through the movement command, and that sends nothing here.
TEST_F(ControlMenuTest, AttackOnAFriendlyPlayerAsksForTheViewInstead) {
    MapAIObj* friendly = Player(0x01020304, 1);
    Select(friendly);
    ASSERT_EQ(map->selected->hostile, 0);
    Click("main4", "min");
    EXPECT_EQ(g_pMapCommand->target, nullptr);
    std::vector<FakeGameServer::Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, 64);
    // The id 0x01020304 has four different bytes, so the payload shows the byte order: lowest byte
    // first.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));

    MapAIObj* enemy = Player(9, 2);
    own->level = 45;   // players fight each other from level 40 on
    Select(enemy);
    Click("main4", "min");
    EXPECT_EQ(g_pMapCommand->target, enemy);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ControlMenuTest, SkillShortcutsCastThroughTheMovementCommand) {
    // This local hides the fixture's skill table of the same name. The third argument of
    // SetActSkill is the slot, counted from 0.
    SkillCenter* skills = player->skillCenter;
    skills->SetActSkill(101, 1, 0, 0);   // needs a target
    skills->SetActSkill(102, 1, 1, 0);   // cast without one
    MapAIObj* npc = Add(MAPOBJ_NPC, 30);
    npc->x = 1050;
    npc->y = 1000;
    npc->hp = npc->maxHp = 1;
    MapAIObj* grass = Monster(31, 1060, 1000);
    // The name is what sets this monster apart from the wolf below; kind, camp and health are the
    // same, yet it must be refused as a skill target.
    std::memcpy(grass->name, kSulphurGrass, 6);
    MapAIObj* wolf = Monster(32, 1070, 1000);

    // Slots count from 0 while the buttons are named from 1, so slot 4 clicks button "5". Slots 2
    // and 4 are left empty on purpose: an empty ordinary slot and an empty fury slot give
    // different tips.
    struct Case {
        int slot;
        MapAIObj* target;
        const char* tip;
        MapAIObj* attacked;
        uint16_t skill;
    } cases[] = {
        {0, nullptr, kPickTarget, nullptr, 0},
        {0, npc, "", nullptr, 0},          // an NPC is never a skill target, and no tip says so
        {0, grass, "", nullptr, 0},
        {0, wolf, "", wolf, 101},
        {1, nullptr, "", nullptr, 102},     // no target needed
        {2, wolf, kNoShortcut, nullptr, 0},
        {4, wolf, kNoFurySkill, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Clears the target and skill of the row before; otherwise the 101 or 102 left by one cast
        // would show up in the next row, which may expect 0.
        g_pMapCommand->Reset(false);
        g_pMapCommand->skillId = 0;
        Select(c.target);
        Click("main4", std::to_string(c.slot + 1).c_str());
        EXPECT_EQ(TakeLastTip(), c.tip) << "slot " << c.slot;
        EXPECT_EQ(g_pMapCommand->target, c.attacked) << "slot " << c.slot;
        EXPECT_EQ(g_pMapCommand->skillId, c.skill) << "slot " << c.slot;
    }
}

// The payload is a count byte followed by fixed-size records with the skill id stored low byte
// first. No frame is run after the packet, so handling it must refresh the bar by itself.
TEST_F(ControlMenuTest, TheSkillBarFollowsTheShortcutPacket) {
    // 101/20: two records, slot 0 and slot 6.
    std::vector<uint8_t> payload = {2};
    for (auto [id, slot] : {std::pair<int, int>{101, 0}, {201, 6}}) {
        std::vector<uint8_t> rec(MapPacket::SkillRec::kSize, 0);
        rec[MapPacket::SkillRec::kId] = uint8_t(id);
        rec[MapPacket::SkillRec::kId + 1] = uint8_t(id >> 8);
        rec[MapPacket::SkillRec::kLevel] = 1;
        rec[MapPacket::SkillRec::kSlot] = uint8_t(slot);
        payload.insert(payload.end(), rec.begin(), rec.end());
    }
    PacketWriter w(MapPacket::kGroup, MapPacket::CMD_ACT_SKILLS, uint16_t(payload.size()));
    w.PutBytes(0, payload.data(), payload.size());
    EXPECT_EQ(map->PacketProcess(w.Packet()), 1);
    EXPECT_STREQ(Comp("main4", "1")->szSprName, "skill/101.png");
    // An empty slot among the first five keeps its button and shows a placeholder picture.
    EXPECT_STREQ(Comp("main4", "2")->szSprName, "MB_SKILL.png");
    EXPECT_STREQ(Comp("main4", "7")->szSprName, "skill/201.png");
    EXPECT_TRUE(Comp("main4", "7")->bVisible);
    EXPECT_TRUE(Comp("main4", "cd7")->bVisible);
    EXPECT_FALSE(Comp("main4", "6")->bVisible);   // slot 5 is empty
    EXPECT_FALSE(Comp("main4", "cd6")->bVisible);
    EXPECT_TRUE(Comp("main4", "2")->bVisible);    // the first five always show
}

// The label is the remaining milliseconds / 1000 + 1: 2500 gives 3, 1000 gives 2, and 0 still
// gives 1. It is emptied once the ready tick lies in the past, while the button's progress is
// already 0 at the ready tick itself.
TEST_F(ControlMenuTest, CooldownLabelsCountWholeSecondsUp) {
    SkillCenter* skills = player->skillCenter;
    skills->SetActSkill(101, 1, 0, 0);
    skills->SetActSkill(201, 1, 4, 0);   // the fury slot never gets a label
    SkillObj* s = skills->pActSkill[0];
    SkillObj* fury = skills->pActSkill[4];
    DComponent* button = Comp("main4", "1");
    DComponent* label = Comp("main4", "cd1");
    // A marker text: if it survives the updates, the fury slot's label was not written, even
    // though that skill gets the same ready tick.
    Comp("main4", "cd5")->SetCaption("x", 1);
    struct Case {
        int left;
        const char* label;
    } cases[] = {{2500, "3"}, {1000, "2"}, {999, "1"}, {1, "1"}, {0, "1"}, {-1, ""}};
    for (const Case& c : cases) {
        const uint32_t now = xnGetTickCount();
        // A left of -1 wraps in the unsigned sum to now - 1, one millisecond past ready.
        s->dwReadyTick = fury->dwReadyTick = now + uint32_t(c.left);
        // Called directly instead of through Frame, which would advance the clock and shift the
        // exact remaining time.
        Panel()->UpdateSkillCD();
        EXPECT_STREQ(label->szCaption, c.label) << c.left;
        EXPECT_EQ(button->nProgress, c.left > 0 ? c.left : 0) << c.left;
        EXPECT_STREQ(Comp("main4", "cd5")->szCaption, "x") << c.left;
    }

    // Commanded but not yet confirmed: full for 999 ms, then empty.
    s->dwReadyTick = xnGetTickCount() - 1;
    // The cooldown itself is over by now, so a progress of 100 can come from nothing but the
    // recent command for skill 101.
    for (auto [age, full] : {std::pair<uint32_t, bool>{999, true}, {1000, false}}) {
        player->skillTick = xnGetTickCount() - age;
        player->skillId = 101;
        Panel()->UpdateSkillCD();
        EXPECT_EQ(button->nProgress, full ? 100 : 0) << age;
    }
}

// The shown fury is in hundredths of a point, so it rises by 1 per millisecond: 500 ms give 500.
// From 1000, another 1500 ms would reach 2500 but stops at 2000, the value for fury 20. The bar is
// full at 5000, which is fury 50. A fall to 5 shows as 500 in the very next frame.
TEST_F(ControlMenuTest, FuryRisesTenPointsASecondAndDropsAtOnce) {
    player->skillCenter->SetActSkill(201, 1, 4, 0);
    DComponent* bar = Comp("main4", "dt");
    Frame();
    player->fury = 20;
    Frame(500);
    EXPECT_EQ(Panel()->nShowFury, 500);
    Frame(500);
    EXPECT_EQ(Panel()->nShowFury, 1000);   // ten points in one second
    Frame(1500);
    EXPECT_EQ(Panel()->nShowFury, 2000);   // never past the fury itself
    EXPECT_EQ(bar->nProgress, 2000);
    EXPECT_EQ(bar->nProgressMax, 5000);
    player->fury = 5;
    Frame(33);
    EXPECT_EQ(Panel()->nShowFury, 500);
    EXPECT_TRUE(bar->bVisible);

    DComponent* five = Comp("main4", "5");
    // Looks for the fury effect in effect slot 1 of the button, so other effects there do not
    // count as the glow.
    auto glowing = [five] {
        for (int i = 0; i < five->pListEffect->nCount; i++) {
            auto* e = static_cast<DCompEffect*>(five->pListEffect->pItems[i]);
            if (e->nSlot == 1 && e->nEffectID == ControlMenu::kFuryEffect) return true;
        }
        return false;
    };
    // The glow starts exactly at a full bar: 49 is still dark, 50 glows.
    player->fury = 49;
    Frame();
    EXPECT_FALSE(glowing());
    player->fury = 50;
    Frame();
    EXPECT_TRUE(glowing());

    // Without a fury skill both the bar and its button are hidden, although the fury is still 50.
    player->skillCenter->ClearActSkill();
    Frame();
    EXPECT_FALSE(bar->bVisible);
    EXPECT_FALSE(five->bVisible);
}

// The fury is the server's: at the ends of the range, or after a long gap between frames,
// the bar rises towards it without overflow and draws between empty and full.
TEST_F(ControlMenuTest, FuryAtTheEndsOfTheRangeDrawsBetweenEmptyAndFull) {
    player->skillCenter->SetActSkill(201, 1, 4, 0);
    DComponent* bar = Comp("main4", "dt");
    Frame();
    // A wait of 6000 ms is enough to fill the bar from empty, which takes 5000. Scaled by 100,
    // 21474836 still fits a signed 32-bit value and 21474837 does not. The row with fury 20 drops
    // the bar to 2000, so the next one has to rise: 2000 + 0x7fffff00 would exceed the signed
    // range. The wait 0x90000000 is itself beyond that range, and negative fury draws as empty.
    const struct {
        int32_t fury;
        uint32_t wait;
        int shown;
    } cases[] = {{49, 6000, 4900},        {50, 6000, 5000},          {51, 6000, 5000},
                 {21474836, 6000, 5000},  {21474837, 6000, 5000},    {INT32_MAX, 6000, 5000},
                 {20, 33, 2000},          {INT32_MAX, 0x7fffff00u, 5000}, {INT32_MAX, 0x90000000u, 5000},
                 {-1, 33, 0},             {INT32_MIN, 33, 0}};
    for (const auto& c : cases) {
        player->fury = c.fury;
        Frame(c.wait);
        EXPECT_EQ(Panel()->nShowFury, c.shown) << c.fury << " after " << c.wait;
        EXPECT_EQ(bar->nProgress, c.shown) << c.fury << " after " << c.wait;
    }
}

// The experience is the server's unsigned value: above the signed range the bar takes it as
// the most there is instead of a negative value.
TEST_F(ControlMenuTest, UnsignedExperienceAboveTheSignedRangeCountsAsTheMost) {
    ASSERT_NE(Panel()->pExp, nullptr);
    player->level = 10;
    player->enterTick = 0;  // taken at once
    // 0x7fffffff is the last value taken unchanged; from 0x80000000 on the bar gets INT32_MAX. The
    // closing 0 shows that the bar comes back down after being held at the most.
    const struct {
        uint32_t exp;
        int32_t taken;
    } cases[] = {{0x7ffffffeu, INT32_MAX - 1}, {0x7fffffffu, INT32_MAX}, {0x80000000u, INT32_MAX}, {UINT32_MAX, INT32_MAX}, {0, 0}};
    for (const auto& c : cases) {
        player->exp = c.exp;
        Frame();
        EXPECT_EQ(Panel()->pExp->nValue, c.taken) << c.exp;
        // The maximum comes from the level table for level 10 and must not move with the
        // experience.
        EXPECT_EQ(Panel()->pExp->nMax, levels->GetExp(10)) << c.exp;
    }
}

// Covers the three outcomes of a death: neither window nor effect on map 27, the effect without
// the window on 53, 50 and 56, and the window without the effect on 57 and 49.
TEST_F(ControlMenuTest, DeathWindowByMap) {
    struct Case {
        int map;
        bool window;
        int effects;   // plays of effect 222 over a whole death
    } cases[] = {{27, false, 0}, {53, false, 1}, {50, false, 1}, {56, false, 1}, {57, true, 0}, {49, true, 0}};
    for (const Case& c : cases) {
        map->mapIndex = c.map;
        own->hp = 500;
        Frame();
        // The play counter runs on across the rows, so each row compares with its own starting
        // value.
        const int before = menu->nPlayEffectCnt;
        own->hp = 0;
        // Several frames spent dead show that the effect plays once per death and not once per
        // frame.
        for (int i = 0; i < 5; i++) Frame(100);
        EXPECT_EQ(Form("siwang")->bOpened, c.window) << c.map;
        EXPECT_EQ(menu->nPlayEffectCnt - before, c.effects) << c.map;
        // The last effect is checked just where one was played; in the other rows it may still
        // hold an earlier row's value.
        if (c.effects) {
            EXPECT_EQ(menu->nPlayEffect, ControlMenu::kArenaDeathEffect);
        }
        // Coming back to life must close the window, and it lets the next row begin with a new
        // death.
        own->hp = 500;
        Frame();
        EXPECT_FALSE(Form("siwang")->bOpened) << c.map;
    }
}

// The frame that first sees hp 0 opens the window and starts the wait. At 59999 ms nothing is
// sent; one more millisecond sends 50/40 with payload 0. While the player stays dead the request
// is repeated, but no sooner than 2000 ms after the last one.
TEST_F(ControlMenuTest, AnUnansweredDeathWindowRevivesAtTheReturnPointOnceEveryTwoSeconds) {
    map->mapIndex = 60;
    own->hp = 0;
    Frame();
    ASSERT_TRUE(Form("siwang")->bOpened);
    Frame(59999);
    EXPECT_TRUE(SentCmds().empty());   // 59 999 ms is not yet more than 59 999
    Frame(1);
    std::vector<FakeGameServer::Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 40);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{0});
    for (int i = 0; i < 60; i++) Frame(33);   // 1980 ms of frames: no flood
    EXPECT_TRUE(SentCmds().empty());
    // 60 frames of 33 ms make 1980 ms; these 20 complete the 2000 after which the request may
    // repeat.
    Frame(20);
    EXPECT_EQ(SentCmds(), std::vector<std::string>{"50/40"});
    own->hp = 100;
    Frame();
    EXPECT_FALSE(Form("siwang")->bOpened);
    own->hp = 0;
    Frame();
    Frame(60000);
    EXPECT_EQ(SentCmds(), std::vector<std::string>{"50/40"});   // a new death asks at once again
}

// The bar shows the time left: 60000 - 2500 = 57500. Of the three buttons clicked, the first is
// refused with a tip and sends nothing, so the two requests belong to the other two.
TEST_F(ControlMenuTest, DeathWindowCountsDownAndItsButtonsRevive) {
    map->mapIndex = 60;
    own->hp = 0;
    Frame();
    Frame(2500);
    DComponent* bar = Comp("siwang", "dj");
    EXPECT_EQ(bar->nProgress, 57500);
    EXPECT_EQ(bar->nProgressMax, 60000);
    Click("siwang", "yd");   // no revive cross in the bag
    EXPECT_EQ(TakeLastTip(), "\xc8\xb1\xc9\xd9\xd6\xd8\xc9\xfa\xca\xae\xd7\xd6\xbc\xdc");
    Click("siwang", "hc");
    Click("siwang", "zb");
    std::vector<FakeGameServer::Request> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.cmd, 40);
        EXPECT_EQ(r.payload, std::vector<uint8_t>{0});
    }
    EXPECT_TRUE(Form("bag")->bOpened);
}

// On the bar the maximum is drawn as at least 100, so 50 and 99 show 100 while 101 shows 101. The
// monster's own maxHp has to stay as it was, because other code reads the same object. The level
// caption depends on the map: "M" on 53 and 62, the number on 60.
TEST_F(ControlMenuTest, TheTargetBarsFloorIsNotWrittenIntoTheMonster) {
    MapAIObj* m = Monster(40, 1100, 1000, 50);
    m->level = 12;
    DComponent* hp = Comp("mubiaotx", "hp1");
    DComponent* lv = Comp("mubiaotx", "f1");
    struct Case {
        int map, maxHp;
        int shownMax;
        const char* level;
    } cases[] = {{53, 50, 100, "M"}, {53, 99, 100, "M"}, {53, 100, 100, "M"}, {53, 101, 101, "M"},
                 {60, 50, 100, "12"}, {62, 400, 400, "M"}};
    for (const Case& c : cases) {
        map->mapIndex = c.map;
        m->maxHp = c.maxHp;
        m->hp = 50;
        // Selecting again after the values change brings the view record's copy up to date before
        // the frame draws from it.
        Select(m);
        Frame();
        EXPECT_EQ(hp->nProgress, 50) << c.map << " " << c.maxHp;
        EXPECT_EQ(hp->nProgressMax, c.shownMax) << c.map << " " << c.maxHp;
        EXPECT_EQ(m->maxHp, c.maxHp) << "the record keeps the server's value";
        EXPECT_STREQ(lv->szCaption, c.level);
    }
    // The attack button's picture follows the selection: one for the hostile monster, another once
    // nothing is selected.
    EXPECT_STREQ(Comp("main4", "min")->szSprName, "BT_QH1.png");
    Select(nullptr);
    Frame();
    EXPECT_STREQ(Comp("main4", "min")->szSprName, "BT_QH4.png");
}

// The click has three outcomes: no potion in the bag does nothing, full health gives a tip without
// a request, and 499 of 500 health sends 50/62.
TEST_F(ControlMenuTest, QuickPotionRefusesAtFullHealth) {
    player->quickItemId = 1001;   // a health potion
    Click("main4", "yao");
    EXPECT_TRUE(Sent().empty());   // none in the bag: nothing at all
    GiveItem(5, 1001, 3);
    // The button and its count are refreshed by the frame, not by the arrival of the item.
    Frame();
    EXPECT_TRUE(Comp("main4", "yao")->bVisible);
    EXPECT_STREQ(Comp("main4", "num")->szCaption, "3");
    Click("main4", "yao");
    EXPECT_EQ(TakeLastTip(), kHpFull);
    EXPECT_TRUE(Sent().empty());
    own->hp = 499;
    Click("main4", "yao");
    EXPECT_EQ(SentCmds(), std::vector<std::string>{"50/62"});
}

// The guide's attack lessons move on once the attack button picks a monster: the first
// lessons by the monster's type, the fury lesson once quest 1046 armed it and the fury bar
// filled. Only the fury lesson takes the guided walk and a running auto-play away.
TEST_F(ControlMenuTest, TheAttackButtonMovesTheGuidesAttackLessonsOn) {
    // The guide is a global, so the fixture's one is put aside here and put back after the loop.
    GuideCenter* prevGuide = pGuideCenter;
    struct Case {
        // The first four rows swap the monster types: at step 412 type 1001 starts lesson 5 and
        // 1004 starts nothing, at 112 it is 1004 that starts lesson 2. The fury rows then take
        // away one condition at a time: with the quest and fury 50 lesson 2201 starts, but not
        // with fury 49 or without the quest.
        int step;       // the lesson the guide stands at; 0: whatever the fury bar makes it
        bool furyQuest; // quest 1046 was reported
        int fury;
        uint32_t type;
        int want;       // 0: no lesson starts
    } cases[] = {{412, false, 0, 1001, 5},   {412, false, 0, 1004, 0},  {112, false, 0, 1004, 2},
                 {112, false, 0, 1001, 0},   {0, true, 50, 1004, 2201}, {0, true, 49, 1004, 0},
                 {0, false, 50, 1004, 0},    {2222, false, 0, 1001, 0}};
    uint32_t id = 60;
    for (const Case& c : cases) {
        // A new guide for each row, so an armed flag or a running lesson cannot leak into the
        // next. Every row has all three lessons loaded, so a want of 0 means that none was chosen,
        // not that it was absent.
        pGuideCenter = new GuideCenter();
        for (int step : {5, 2, 2201}) {
            auto* s = new GuideObj();
            s->id = step;
            s->lvlimit = 99;
            pGuideCenter->steps->Add(s);
        }
        pGuideCenter->stepId = c.step;
        if (c.furyQuest) {
            PacketWriter w(PlayerPacket::kGroup, PlayerPacket::CMD_QUEST_INFO, 2);
            w.PutU16(0, 1046);
            ASSERT_EQ(player->PacketProcess(w.Packet()), 1);
        }
        player->fury = c.fury;
        // Lets the panel see the new fury, and the quest if reported, before the button is
        // clicked.
        Frame();
        _BaseGuidePt walk;
        // The command keeps a pointer to this local, so it has to be cleared before the row ends,
        // also in rows where the click leaves it in place.
        g_pMapCommand->guidePoint = &walk;
        menu->pAutoMenu->SwitchActive(true, 0, 0);
        MapAIObj* m = Monster(++id, 1100, 1000);
        m->typeId = c.type;
        Rec(m);
        Click("main4", "min");
        ASSERT_NE(map->selected, nullptr);
        ASSERT_EQ(map->selected->obj, m);
        pGuideCenter->Update();  // the guide layer's frame

        const int active = pGuideCenter->current ? pGuideCenter->current->id : 0;
        EXPECT_EQ(active, c.want) << c.step << " " << c.type << " fury " << c.fury;
        const bool furyLesson = c.want == 2201;
        EXPECT_EQ(g_pMapCommand->guidePoint == nullptr, furyLesson) << c.step << " " << c.type;
        EXPECT_EQ(menu->pAutoMenu->bActive, !furyLesson) << c.step << " " << c.type;
        // Starting the fury lesson uses up the armed flag; with fury 49 the quest stays armed for
        // a later click.
        EXPECT_EQ(pGuideCenter->furyArmed != 0, c.furyQuest && !furyLesson) << c.step << " " << c.type;

        g_pMapCommand->guidePoint = nullptr;
        menu->pAutoMenu->SwitchActive(false, 0, 0);
        // The selection points to this monster's view record, so it is dropped before the monster
        // is removed.
        map->selected = nullptr;
        map->RemoveMapObj(MAPOBJ_MONSTER, id);
        delete pGuideCenter;
    }
    pGuideCenter = prevGuide;
}

}  // namespace

namespace {

// Adds nothing to the base; it gives the frame tests a suite name of their own.
class ControlFramesTest : public ControlMenuTest {};

// The frame moves by kTargetSlide relative to the place where it was laid out, y 4 here. It is
// hidden by its position and not by closing, so losing the target leaves the form open but out of
// view.
TEST_F(ControlFramesTest, TheTargetFrameSlidesInWithASelectionAndOutWithout) {
    DForm* target = Form("mubiaotx");
    menu->pFormMain5->Open(1);
    target->SetPos(target->nPosX, 4, 0);   // laid out just below the screen's top
    const int shown = 4;
    MapAIObj* wolf = Monster(50, 1100, 1000);
    Frame();   // nothing selected: out of view
    EXPECT_EQ(target->nPosY, shown - ControlMenu::kTargetSlide);
    Select(wolf);
    Frame();
    EXPECT_TRUE(target->bOpened);
    EXPECT_EQ(target->nPosY, shown);
    EXPECT_EQ(target->nMoveTime, ControlMenu::kTargetSlideMs);
    Frame();
    EXPECT_EQ(target->nPosY, shown);   // slides once
    // Opened first so that losing the selection has something to close; the check of "mubiao"
    // below depends on it.
    menu->pSelObjHandleMenu->Open();
    Select(nullptr);
    Frame();
    EXPECT_EQ(target->nPosY, shown - ControlMenu::kTargetSlide);
    EXPECT_TRUE(target->bOpened);       // it stays open, out of view
    EXPECT_FALSE(Form("mubiao")->bOpened);
}

TEST_F(ControlFramesTest, PlayerFrameStatesMountAndExperienceRate) {
    own->states->AddState(1001);
    own->states->AddState(1002);
    player->expRate = 150;
    Frame();
    EXPECT_STREQ(Comp("team", "z1")->szSprName, "state/1.png");
    EXPECT_STREQ(Comp("team", "z2")->szSprName, "state/2.png");
    EXPECT_STREQ(Comp("team", "z3")->szSprName, "");
    EXPECT_STREQ(Comp("team", "time")->szCaption, "150%");
    EXPECT_FALSE(Comp("main4", "shang")->bVisible);   // no mount at all
    EXPECT_FALSE(Comp("main4", "xia")->bVisible);
    // The horse lives on the stack and the horse center just points to it, so the pointer is
    // cleared again further down, before the fixture is torn down. With a horse equipped, one of
    // two buttons shows, depending on whether it is ridden.
    HorseCData horse;
    horse.state = HorseCData::STATE_CLEAN;
    player->horseCenter->pEquip = &horse;
    Frame();
    EXPECT_TRUE(Comp("main4", "shang")->bVisible);
    player->horseCenter->byRide = 1;
    Frame();
    EXPECT_FALSE(Comp("main4", "shang")->bVisible);
    EXPECT_TRUE(Comp("main4", "xia")->bVisible);
    player->horseCenter->pEquip = nullptr;
    player->horseCenter->byRide = 0;

    Click("team", "exp");
    EXPECT_EQ(player->expTipAsked, 1);
    EXPECT_EQ(SentCmds(), std::vector<std::string>{"50/106"});
    Click("map", "likai");
    EXPECT_TRUE(Sent().empty());   // it asks first
    ASSERT_NE(menu->pMessageBox->pfnCallback, nullptr);
    // Answers the box by calling its stored callback with 1; the request to leave goes out only
    // then.
    menu->pMessageBox->pfnCallback(menu->pMessageBox->pParam, 1);
    EXPECT_EQ(SentCmds(), std::vector<std::string>{"50/34"});
}

// The countdown drops the fraction: after the 33 ms frame 4467 ms remain, shown as "4". This
// differs from the skill labels, which count up to the next whole second.
TEST_F(ControlFramesTest, ADeadPetCountsDownToItsReturn) {
    SlaveCData pet;
    pet.level = 12;
    pet.hp = 0;
    pet.name = "Pip";
    player->slaveCenter->pActive = &pet;
    player->slaveCenter->dwReviveTick = xnGetTickCount() + 4500;
    Frame();
    DComponent* icon = Comp("team", "ico");
    EXPECT_TRUE(icon->bVisible);
    EXPECT_STREQ(Comp("team", "f2")->szCaption, "12");
    EXPECT_STREQ(icon->szCaption, "4");
    EXPECT_EQ(icon->nColorB, 220);
    EXPECT_STREQ(Comp("team", "cwname")->szCaption, "Pip");
    // Hides the icon again, and also releases the pointer to the local pet before it goes out of
    // scope.
    player->slaveCenter->pActive = nullptr;
    Frame();
    EXPECT_FALSE(icon->bVisible);
}

// With no revival pending the dead pet's icon is left alone wherever the tick stands, its top
// bit set or not; a pending one counts down across the top of the tick.
TEST_F(ControlFramesTest, ADeadPetWithoutARevivalShowsNoCountdown) {
    // In the last row the revival tick wraps: 0xFFFFF000 + 7500 gives 3404, smaller than the
    // current tick, yet 7467 ms remain after the frame and "7" is shown. A revival tick of 0 means
    // none is pending, so the row's sum must not be 0.
    const struct {
        uint32_t tick, wait;  // revival at tick + wait; 0 none
        const char* shown;
    } cases[] = {{0x7FFFFFFFu, 0, ""},    {0x80000000u, 0, ""},    {0x80000001u, 0, ""},
                 {0x80000001u, 4500, "4"}, {0xFFFFF000u, 7500, "7"}};
    SlaveCData pet;
    pet.hp = 0;
    player->slaveCenter->pActive = &pet;
    DComponent* icon = Comp("team", "ico");
    for (const auto& c : cases) {
        // The manual clock counts in microseconds, hence the factor 1000; the 64-bit cast keeps
        // the product from wrapping.
        engine::Clock::setManual(true, uint64_t(c.tick) * 1000u);
        // Caption and tint go back to neutral, so a row without a revival proves that the frame
        // left both alone.
        icon->SetCaption("", 1);
        icon->SetSprColor(255, 255, 255);
        player->slaveCenter->dwReviveTick = c.wait ? c.tick + c.wait : 0;
        Frame();
        EXPECT_STREQ(icon->szCaption ? icon->szCaption : "", c.shown) << std::hex << c.tick;
        EXPECT_EQ(icon->nColorB, c.wait ? 220 : 255) << std::hex << c.tick;
    }
    player->slaveCenter->pActive = nullptr;
}

}  // namespace

// The picture number for players works out as 2 * job - sex: job 4 with sex 1 gives 7, with sex 0
// gives 8. For monsters the camp decides: 2 is hostile with its own picture and a red name, while
// 0 and 1 share the other picture and are not red.
TEST_F(ControlMenuTest, TheTargetPortraitFollowsJobSexAndCountry) {
    DComponent* head = Comp("mubiaotx", "tx");
    DComponent* name = Comp("mubiaotx", "name1");
    struct Case {
        uint8_t kind, job, sex, camp;
        const char* picture;
        int red;  // tint of the name: an enemy country in red, the rest green
    } cases[] = {
        {MAPOBJ_PLAYER, 1, 1, 1, "MB_S_MAN1.png", 0},  {MAPOBJ_PLAYER, 1, 0, 1, "MB_S_MAN2.png", 0},
        {MAPOBJ_PLAYER, 4, 1, 2, "MB_S_MAN7.png", 200}, {MAPOBJ_PLAYER, 4, 0, 2, "MB_S_MAN8.png", 200},
        {MAPOBJ_MONSTER, 0, 0, 2, "MB_GTX.png", 200},   {MAPOBJ_MONSTER, 0, 0, 1, "MB_NTX.png", 0},
        {MAPOBJ_MONSTER, 0, 0, 0, "MB_NTX.png", 0},
    };
    uint32_t id = 300;
    for (const Case& k : cases) {
        MapAIObj* obj = k.kind == MAPOBJ_PLAYER ? Player(++id, k.camp) : Monster(++id, own->x + 50, own->y);
        // Monster() puts its objects in camp 2, so the row's camp has to be set before Select
        // refreshes the view record.
        obj->camp = k.camp;
        // Job and sex belong to MapPlayer, so the cast is valid just for objects made as players.
        if (k.kind == MAPOBJ_PLAYER) {
            static_cast<MapPlayer*>(obj)->job = k.job;
            static_cast<MapPlayer*>(obj)->sex = k.sex;
        }
        Select(obj);
        Frame();
        EXPECT_STREQ(head->szSprName, k.picture) << int(k.kind) << " " << int(k.job) << "/" << int(k.sex);
        EXPECT_EQ(name->nColorR, k.red) << int(k.kind) << " camp " << int(k.camp);
    }
    Select(nullptr);
}
