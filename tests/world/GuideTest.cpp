/*
 * Runs the in-game guide against small step tables and window layouts that the tests write to
 * disk, then checks which step becomes active and what is stored. Tests set the conditions a step
 * depends on (stage, level, quest, selected monster, open forms), call the guide center or the
 * touch layer, and read back the current step. The base fixture swaps process-wide globals for its
 * own objects and puts most of them back afterwards. Saved values and the step table are read when
 * a center is built, so files and keys must be in place before NewCenter. Process-wide guide state
 * outlives a center, and some tests rely on that.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "WorldFixture.h"
#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "data/ItemConfig.h"
#include "data/TransPointCfg.h"
#include "engine/input/Touch.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "state/AmzDataManager.h"
#include "state/GameActivityCenter.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"
#include "state/StatePackets.h"
#include "state/UserData.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/GuideCenter.h"
#include "world/GuideLayer.h"
#include "world/MapCommand.h"
#include "world/ControlLayer.h"
#include "world/MapSprObj.h"

namespace {

// The positions and sizes feed the highlight rectangles worked out in the layer tests, so changing
// one changes the expected numbers there. The forms without components are only opened and closed.
const char kIfp[] =
    "[INTERFACE_main]\nPositionPer=0,0\nPosition=600,400\nSize=300,200\n\n"
    "[COMPONENT_main_gongji]\ntype=1\nPosition=100,50\nSize=80,40\n\n"
    "[COMPONENT_main_close]\ntype=1\nPosition=10,10\nSize=34,34\n\n"
    "[INTERFACE_zhiye2]\nPositionPer=0,0\nPosition=100,100\nSize=300,200\n\n"
    "[COMPONENT_zhiye2_skill]\ntype=1\nPosition=20,20\nSize=68,34\n\n"
    "[INTERFACE_main5]\nPositionPer=0,0\nPosition=0,500\nSize=300,100\n\n"
    "[INTERFACE_main6]\nPositionPer=0,0\nPosition=0,400\nSize=300,100\n\n"
    "[INTERFACE_renwuxs]\nPositionPer=0,0\nPosition=0,100\nSize=200,200\n";

// Steps of the tests: a free opening step chained to two component steps, the resume
// targets, quest and kill steps, and a bag step whose window the interface lacks.
const char kGuide[] =
    "[1]\nfree=1\nlvlimit=10\nnext=101\n"
    "[101]\nform=main\ncomp=gongji\nlvlimit=10\nnext=102\n"
    "[102]\nform=zhiye\ncomp=skill\nlvlimit=10\n"
    "[201]\nlvlimit=10\n[4]\nlvlimit=10\n[204]\nlvlimit=10\n[605]\nlvlimit=10\n"
    "[3]\nlvlimit=10\n[2]\nlvlimit=10\n[7]\n[5]\nlvlimit=10\n[2201]\nlvlimit=10\n"
    "[300]\nform=bag\ncomp=beng\nlvlimit=10\nnext=301\n"
    "[301]\nform=main\ncomp=gongji\nlvlimit=10\n"
    "[1501]\nfree=1\nlvlimit=10\nnext=1602\n[1602]\nfree=1\nlvlimit=10\n"
    "[6]\nlvlimit=10\n[1301]\nlvlimit=10\n[5001]\nlvlimit=10\n[5101]\nlvlimit=10\n";

// Keeps the replaced globals in the m_prev members and owns the objects put in their place. No
// center exists after SetUp; a test builds one with NewCenter once its own preparations are done.
class GuideTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Write("cfg/GuideConfig.txt", kGuide);
        Write("ui/guide.IFP", kIfp);
        // TearDown reads these back by index, so the order here and there must stay the same: pix,
        // the two DF sizes, then the two screen sizes.
        m_prev = {g_nDFScreenPix, g_nDFScreenWidth, g_nDFScreenHeight, nowScreenWidth, nowScreenHeight};
        m_prevRate[0] = nowRateW;
        m_prevRate[1] = nowRateH;
        // With a pix of 1 and a height of 640, form coordinates carry over unscaled and y is
        // turned over by subtracting from 640.
        g_nDFScreenPix = 1;
        g_nDFScreenWidth = nowScreenWidth = 960;
        g_nDFScreenHeight = nowScreenHeight = 640;
        nowRateW = nowRateH = 0;
        store = engine::UserDefaults::getInstance();
        m_prevStore = store->getFilePath();
        // The store is a shared singleton, so it is pointed at a file in the test tree and
        // reloaded; otherwise values from the previous file would show up in the tests.
        store->setFilePath(tree.file("UserDefault.xml"));
        store->reload();
        account = GbkText("雾泽旅人");
        // Points into the buffer of `account`, so that string must not be reassigned while the
        // global is in use.
        g_szLoginAcc = &account[0];
        m_prevServer = g_nServerID;
        g_nServerID = 3;
        m_prevChar = pChar;
        player = std::make_unique<UserData>();
        pChar = player.get();
        m_prevUi = pMainInterface;
        ui = std::make_unique<DInterface>("ui/guide.IFP");
        pMainInterface = ui.get();
        m_prevGuide = pGuideCenter;
        // NewCenter deletes whatever this global holds. Clearing it first keeps the center that
        // was there before the test alive for TearDown to put back.
        pGuideCenter = nullptr;
        // Kill marks and once-per-process flags live here and not in the center, so without this
        // reset one test's triggers would stay spent in the next.
        g_guideProcess = GuideProcessState();
    }
    void TearDown() override {
        // The center goes first, while the interface and player globals still point at live
        // objects. Each of those globals is then redirected before its object is destroyed, so
        // neither dangles.
        delete pGuideCenter;
        pGuideCenter = m_prevGuide;
        pMainInterface = m_prevUi;
        ui.reset();
        pChar = m_prevChar;
        player.reset();
        // Cleared and not restored, because it points into a string that dies with the fixture.
        g_szLoginAcc = nullptr;
        g_nServerID = m_prevServer;
        g_nDFScreenPix = m_prev[0];
        g_nDFScreenWidth = m_prev[1];
        g_nDFScreenHeight = m_prev[2];
        nowScreenWidth = m_prev[3];
        nowScreenHeight = m_prev[4];
        nowRateW = m_prevRate[0];
        nowRateH = m_prevRate[1];
        store->setFilePath(m_prevStore);
        store->reload();
        WorldFixture::TearDown();
    }
    // Creates missing folders and replaces an existing file of that name, which the window tests
    // use to swap the step table. Binary mode keeps line ends exactly as written.
    void Write(const std::string& name, const char* text) {
        std::filesystem::create_directories(std::filesystem::path(tree.file(name)).parent_path());
        std::ofstream(tree.file(name), std::ios::binary) << text;
    }
    // The "3" is the server id set in SetUp, so both must change together. Key("Aquit") gives
    // "Aquit3", then the account bytes, then "_guideid"; "A" is the prefix for the step, "Aquit"
    // for the quest and "Alvup" for the level.
    std::string Key(const char* prefix) { return std::string(prefix) + "3" + account + "_guideid"; }
    // Stands for a new scene or login: saved values are read again, while g_guideProcess keeps its
    // state. A pointer from an earlier call is invalid afterwards, so tests take the returned one.
    GuideCenter* NewCenter() {
        delete pGuideCenter;
        pGuideCenter = new GuideCenter();
        return pGuideCenter;
    }
    // Returns 0 when no step is active, an id that neither step table uses. A center must exist.
    int Active() { return pGuideCenter->current ? pGuideCenter->current->id : 0; }
    // Selects a monster of the type with that hp, as a touch on the map would.
    void Select(uint32_t id, uint32_t type, int hp) {
        // Each call adds another monster to the map but reuses the one sprite, so the selection
        // moves to the newest monster and the earlier ones stay behind unselected.
        MapAIObj* o = AddObj(MAPOBJ_MONSTER, id);
        o->typeId = type;
        o->hp = hp;
        spr.obj = o;
        spr.hostile = 1;
        map->selected = &spr;
    }

    engine::UserDefaults* store = nullptr;
    std::string account;
    std::unique_ptr<UserData> player;
    std::unique_ptr<DInterface> ui;
    MapSprObj spr;

private:
    // Pix, DF width, DF height, screen width, screen height.
    std::array<int, 5> m_prev{};
    float m_prevRate[2] = {0, 0};
    int32_t m_prevServer = 0;
    std::string m_prevStore;
    UserData* m_prevChar = nullptr;
    DInterface* m_prevUi = nullptr;
    GuideCenter* m_prevGuide = nullptr;
};

}  // namespace

TEST_F(GuideTest, FreshAccountStartsAtStepOneAndStoresItUnderServerAndGbkAccount) {
    GuideCenter* g = NewCenter();
    EXPECT_EQ(g->savedStep, 0);
    g->SetGameSceneGuide();
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(g->stepId, 1);
    // Reloading proves that the step reached the file and not just memory. The default of -1 tells
    // a missing key from a stored 0.
    store->reload();
    EXPECT_EQ(store->getIntegerForKey(Key("A"), -1), 1);
    // Each step runs once per game scene; a new scene starts it again.
    g->NextGuide();
    EXPECT_EQ(Active(), 101);
    // Asking for a step that has already run does more than get ignored: step 101 was active and
    // is gone afterwards.
    g->SetGuide(1);
    EXPECT_EQ(Active(), 0);
}

TEST_F(GuideTest, SavedStepResumesAfterItOrAtItsChainStart) {
    // The saved step is not replayed. Steps 2 and 3 have no `next` in the table and 203 has no
    // entry at all, so the place to resume comes from the center's own rules and not from the
    // chain links.
    const struct {
        int saved, resumed;
    } cases[] = {{2, 201}, {3, 4}, {203, 204}};
    for (const auto& c : cases) {
        store->setIntegerForKey(Key("A"), c.saved);
        GuideCenter* g = NewCenter();
        EXPECT_EQ(g->stepId, c.saved);
        g->SetGameSceneGuide();
        EXPECT_EQ(Active(), c.resumed) << c.saved;
    }
}

TEST_F(GuideTest, WithoutAccountNothingIsReadOrWritten) {
    store->setIntegerForKey(Key("A"), 3);
    g_szLoginAcc = nullptr;
    GuideCenter* g = NewCenter();
    EXPECT_EQ(g->savedStep, 0);
    g->SetGameSceneGuide();
    EXPECT_EQ(Active(), 1);
    // Starting step 1 would have overwritten the 3 if anything had been stored.
    EXPECT_EQ(store->getIntegerForKey(Key("A"), -1), 3);
}

TEST_F(GuideTest, LevelLimitAndEndOfChain) {
    GuideCenter* g = NewCenter();
    const uint16_t quest = 1008;  // step 7 keeps the default limit 0
    g->SetQuestInfoGuide(&quest);
    EXPECT_EQ(Active(), 0);
    // The limit is inclusive: level 10 still gets a step with lvlimit 10, and level 11 below does
    // not.
    player->level = 10;
    g->SetGuide(102);
    EXPECT_EQ(Active(), 102);
    g->NextGuide();  // next 0
    EXPECT_EQ(Active(), 0);
    player->level = 11;
    g->SetGuide(201);
    EXPECT_EQ(Active(), 0);
}

TEST_F(GuideTest, QuestRowFiresOncePerSceneAndAgainUnlessSaved) {
    const uint16_t quest = 1005;
    GuideCenter* g = NewCenter();
    g->SetQuestInfoGuide(&quest);
    EXPECT_EQ(Active(), 605);
    EXPECT_EQ(store->getIntegerForKey(Key("Aquit"), 0), 1005);
    // Moves to another step so that the second report of the same quest can be told apart: had the
    // row fired again, 605 or nothing would be active instead of 2.
    g->SetGuide(2);
    g->SetQuestInfoGuide(&quest);
    EXPECT_EQ(Active(), 2);
    // A new login: 1005 is the saved quest now, so its row stays quiet.
    g = NewCenter();
    EXPECT_EQ(g->savedQuest, 1005);
    g->SetQuestInfoGuide(&quest);
    EXPECT_EQ(Active(), 0);
    // With a different quest saved, the row for 1005 counts as new again. The key must be changed
    // before the center is built.
    store->setIntegerForKey(Key("Aquit"), 1013);
    g = NewCenter();
    g->SetQuestInfoGuide(&quest);
    EXPECT_EQ(Active(), 605);
    // Stage marks and the removal table.
    const uint16_t mark = 1031, removed = 1100;
    g->SetQuestInfoGuide(&mark);
    // 5005 is the stage at which the kill rule for monster type 1010 applies.
    EXPECT_EQ(g->stepId, 5005);
    g->SetQuestRemoveGuide(&removed);
    // The same flag is used up by the window step that starts from stage 6504.
    EXPECT_EQ(g->eatArmed, 1);
}

TEST_F(GuideTest, LevelFortyGuideRunsOnceAndIsStored) {
    GuideCenter* g = NewCenter();
    player->level = 39;
    g->SetUserLvGuide();
    EXPECT_EQ(store->getIntegerForKey(Key("Alvup"), 0), 0);
    player->level = 40;
    g->SetUserLvGuide();
    // At 39 nothing was written; reaching 40 stores the level itself, and the next center reads it
    // back as savedLevel.
    EXPECT_EQ(store->getIntegerForKey(Key("Alvup"), 0), 40);
    EXPECT_EQ(g_guideProcess.levelGuide, 0);
    EXPECT_EQ(NewCenter()->savedLevel, 40);
}

TEST_F(GuideTest, StrikeGuideOnlyOnceAndUpToLevelEighteen) {
    MainMenu menu;
    pMainMenu = &menu;
    GuideCenter* g = NewCenter();
    // The refused level comes first because a successful run uses the guide up, after which a
    // refusal would prove nothing about the level.
    player->level = 19;
    g->SetStrikeGuide();
    EXPECT_EQ(g->strikeShown, 0);
    player->level = 18;
    g->SetStrikeGuide();
    EXPECT_EQ(g->strikeShown, 1);
    EXPECT_EQ(menu.nPlayEffect, 212);
    // Clearing the flag by hand shows that the once-only rule does not rest on it alone: the next
    // call leaves it at 0.
    g->strikeShown = 0;
    g->SetStrikeGuide();
    EXPECT_EQ(g->strikeShown, 0);
    // The menu is a local object, so the global must let go of it before the test returns.
    pMainMenu = nullptr;
}

TEST_F(GuideTest, KillTriggersFollowTheKillMark) {
    GuideCenter* g = NewCenter();
    g->stepId = 201;
    Select(77, 1004, 10);  // alive: nothing
    g->Update();
    EXPECT_EQ(Active(), 0);
    Select(77, 1004, 0);
    g->Update();
    EXPECT_EQ(Active(), 3);
    // After the first kill the mark holds that monster's id. Update looks at the same dead monster
    // again and again, and the id keeps it from counting twice; only the different id 78 completes
    // the pair and moves the mark to 5.
    EXPECT_EQ(g_guideProcess.killMark, 77);
    g->Update();  // the same monster again: still step 3
    EXPECT_EQ(Active(), 3);
    Select(78, 1004, 0);
    g->Update();
    EXPECT_EQ(Active(), 4);
    EXPECT_EQ(g_guideProcess.killMark, 5);
}

// Kill rules 3 to 6: a dead monster of the rule's type at the rule's stage starts its step,
// once for the process; rule 3 also moves the kill mark on for a living one.
TEST_F(GuideTest, KillRulesThreeToSixStartTheirStepOncePerProcess) {
    // `rule` is the index into g_guideProcess.killRule, where 1 means still available and 0 means
    // used.
    const struct {
        uint32_t type;
        int stage, step, rule;
    } cases[] = {{1001, 501, 6, 0}, {5005, 5405, 1301, 1}, {1010, 5005, 5001, 2}, {1135, 5105, 5101, 3}};
    uint32_t id = 100;
    for (const auto& c : cases) {
        // A new center does not clear the mark or the rule flags, so each row needs its own reset.
        g_guideProcess = GuideProcessState();
        GuideCenter* g = NewCenter();
        g->stepId = c.stage;
        // A fresh id for each selection keeps the kill mark from mistaking one monster for
        // another.
        Select(++id, c.type, 10);
        g->Update();
        EXPECT_EQ(Active(), 0) << c.type << " alive";
        // Only the first row touches the mark while its monster lives, setting it to 8; the others
        // leave it at 0.
        EXPECT_EQ(g_guideProcess.killMark, c.rule == 0 ? 8 : 0) << c.type;
        Select(++id, c.type + 1, 0);
        g->Update();
        EXPECT_EQ(Active(), 0) << c.type << ": another type";
        Select(++id, c.type, 0);
        g->Update();
        EXPECT_EQ(Active(), c.step) << c.type;
        EXPECT_EQ(g_guideProcess.killRule[c.rule], 0) << c.type;
        // A new game scene at the same stage: the process flag keeps the rule quiet.
        g = NewCenter();
        g->stepId = c.stage;
        // The dead monster is still selected and the stage matches, so the used flag is the only
        // thing that changed since the rule fired.
        g->Update();
        EXPECT_EQ(Active(), 0) << c.type << " again";
    }
    g_guideProcess = GuideProcessState();
}

TEST_F(GuideTest, GuideResetFlagRestoresTheKillRules) {
    MainMenu menu;
    pMainMenu = &menu;
    // Starts from a used state, with a second kill already counted and the first rule spent, so
    // the reset has something to undo.
    g_guideProcess.killMark = 5;
    g_guideProcess.killRule[0] = 0;
    menu.byGuideReset = 1;
    GuideCenter* g = NewCenter();
    // A living monster of a type that none of the kill tests use, so no kill rule moves the mark
    // after the reset.
    Select(9, 2000, 1);
    g->Update();
    EXPECT_EQ(g_guideProcess.killMark, 0);
    EXPECT_EQ(g_guideProcess.killRule[0], 1);
    // The request is used up by one Update; left set, it would keep restoring the rules.
    EXPECT_EQ(menu.byGuideReset, 0);
    pMainMenu = nullptr;
}

TEST_F(GuideTest, MissingConfigLeavesNoSteps) {
    // SetUp has already written the table, so it is removed before the center is built. The list
    // then exists but is empty, and starting the scene guide finds no step.
    std::filesystem::remove(tree.file("cfg/GuideConfig.txt"));
    GuideCenter* g = NewCenter();
    EXPECT_EQ(g->steps->nCount, 0);
    g->SetGameSceneGuide();
    EXPECT_EQ(Active(), 0);
}

// The layer over a guide whose forms come from the test interface (960 x 640, pix 1).
class GuideLayerTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        // Level 1 is below the limits of 10 in the table, and job 2 makes the step for form
        // "zhiye" use "zhiye2".
        player->level = 1;
        player->job = 2;
        NewCenter();
        layer = GuideLayer::create();
        // Holds the layer until the matching release in TearDown, which runs before the base
        // fixture deletes the center and the forms.
        layer->retain();
    }
    void TearDown() override {
        layer->release();
        GuideTest::TearDown();
    }
    // The result tells who gets the touch: true means the layer keeps it, false means it goes on
    // to what lies beneath. y counts upwards from the bottom.
    bool Touch(float x, float y) {
        engine::Touch t(1, engine::Vec2(x, y));
        return layer->onTouchBegan(&t);
    }
    // Opened and shown by the interface layer.
    DForm* Show(const char* name) {
        DForm* f = ui->GetDForm(name);
        // Being open and being on screen are separate conditions, and the layer needs both. No
        // interface layer runs here, so bHasLayer is set by hand.
        f->Open(0);
        f->bHasLayer = true;
        return f;
    }
    GuideLayer* layer = nullptr;
};

TEST_F(GuideLayerTest, FreeStepAdvancesOnAnyTouchAndClaimsIt) {
    EXPECT_FALSE(Touch(10, 10));  // nothing shown yet
    pGuideCenter->SetGameSceneGuide();
    layer->update(0);
    EXPECT_EQ(layer->showing, 1);
    // A free step has no target, so a touch at any point moves it on at once, without counting to
    // three.
    EXPECT_TRUE(Touch(10, 10));
    EXPECT_EQ(Active(), 101);
}

TEST_F(GuideLayerTest, ComponentRectangleAndTheThirdOutsideTouch) {
    Show("main");
    pGuideCenter->SetGuide(101);
    layer->update(0);
    ASSERT_EQ(layer->showing, 1);
    // Form at (600, 400), button at (100, 50) sized 80 x 40; y turns upwards from 640.
    EXPECT_FLOAT_EQ(layer->highlight.origin.x, 700);
    // The origin is the lower edge of the button: 640 - (400 + 50 + 40) = 150.
    EXPECT_FLOAT_EQ(layer->highlight.origin.y, 150);
    EXPECT_FLOAT_EQ(layer->highlight.size.width, 80);
    EXPECT_FLOAT_EQ(layer->highlight.size.height, 40);
    EXPECT_EQ(pGuideCenter->current->shownForm, ui->GetDForm("main"));
    EXPECT_TRUE(Touch(10, 10));
    EXPECT_TRUE(Touch(10, 10));
    EXPECT_EQ(Active(), 101);
    EXPECT_FALSE(Touch(10, 10));  // the third goes through and skips the step
    EXPECT_EQ(Active(), 102);
    // The count starts over with the new step; otherwise a single further touch outside could skip
    // step 102 as well.
    EXPECT_EQ(layer->touchCount, 0);
}

TEST_F(GuideLayerTest, InsideTouchAdvancesAndReachesTheComponent) {
    Show("main");
    Show("zhiye2");
    pGuideCenter->SetGuide(101);
    layer->update(0);
    EXPECT_TRUE(Touch(10, 10));
    // The point lies within x 700 to 780 and y 150 to 190. It advances the step and still returns
    // false, so the button beneath receives the press the guide asked for.
    EXPECT_FALSE(Touch(740, 170));
    EXPECT_EQ(Active(), 102);
    EXPECT_EQ(layer->touchCount, 0);
    // The job form stands in for "zhiye": job 2's form at (100, 100), its component 68 x 34.
    layer->update(0);
    EXPECT_EQ(pGuideCenter->current->shownForm, ui->GetDForm("zhiye2"));
    EXPECT_FLOAT_EQ(layer->highlight.origin.x, 120);
    // The component starts 100 + 20 = 120 down and is 34 high, so its lower edge is 154 from the
    // top.
    EXPECT_FLOAT_EQ(layer->highlight.origin.y, 640 - 154);
}

TEST_F(GuideLayerTest, ClosedFormShowsNothingUntilItOpens) {
    pGuideCenter->SetGuide(101);
    layer->update(0);
    EXPECT_EQ(layer->showing, 0);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // A form that exists but is closed makes the step wait: the touch passes through and does not
    // skip it. A form missing from the interface is treated differently, as the test with step 300
    // shows.
    EXPECT_FALSE(Touch(740, 170));
    EXPECT_EQ(Active(), 101);
    Show("main");
    layer->update(0);
    EXPECT_EQ(layer->showing, 1);
    EXPECT_GT(layer->getChildrenCount(), 0u);
}

TEST_F(GuideLayerTest, StepOnAWindowNotBuiltIsSkippedByTheThirdTouch) {
    // The bag window is not in this interface: the step shows without a rectangle of its
    // own and the third touch moves past it.
    pGuideCenter->SetGuide(300);
    layer->update(0);
    EXPECT_EQ(layer->showing, 1);
    EXPECT_EQ(pGuideCenter->current->shownForm, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(Touch(10, 10));
    EXPECT_TRUE(Touch(10, 10));
    EXPECT_FALSE(Touch(10, 10));
    EXPECT_EQ(Active(), 301);
}

TEST_F(GuideLayerTest, FormOpenButNotOnScreenHidesTheLayer) {
    DForm* main = Show("main");
    main->bHasLayer = false;
    pGuideCenter->SetGuide(101);
    layer->update(0);
    // The layer hides as a whole and lets touches through, but the step stays active and comes
    // back once the form is on screen.
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(Touch(740, 170));
    EXPECT_EQ(Active(), 101);
    main->bHasLayer = true;
    layer->update(0);
    EXPECT_TRUE(layer->isVisible());
}

namespace {

// The windows the guide points into: the bag, the activity list, gem inlay and feeding.
const char kWindowIfp[] =
    "[INTERFACE_bag]\nPositionPer=0,0\nPosition=100,100\nSize=400,300\n\n"
    "[COMPONENT_bag_di3]\ntype=1\nPosition=0,0\nSize=360,280\n\n"
    "[COMPONENT_bag_bag1]\ntype=1\nPosition=10,10\nSize=60,60\n\n"
    "[INTERFACE_huodong]\nPositionPer=0,0\nPosition=100,100\nSize=400,300\n\n"
    "[COMPONENT_huodong_row]\ntype=1\nPosition=20,20\nSize=360,50\n\n"
    "[COMPONENT_huodong_go]\ntype=1\nPosition=300,20\nSize=60,30\n\n"
    "[INTERFACE_xiangqian]\nPositionPer=0,0\nPosition=100,100\nSize=400,300\n\n"
    "[COMPONENT_xiangqian_di2]\ntype=1\nPosition=0,0\nSize=300,200\n\n"
    "[INTERFACE_jinglian]\nPositionPer=0,0\nPosition=100,100\nSize=400,300\n\n"
    "[COMPONENT_jinglian_di2]\ntype=1\nPosition=0,0\nSize=300,200\n";

// None of the steps has a `next`, so NextGuide ends each one. Of the components named here only
// "go" exists in the layouts above.
const char kWindowGuide[] =
    "[408]\nform=bag\ncomp=beng\nlvlimit=10\n[4305]\nform=huodong\ncomp=go\nlvlimit=10\n"
    "[3707]\nform=xiangqian\ncomp=inlay\nlvlimit=10\n[6505]\nform=jinglian\ncomp=eat\nlvlimit=10\n";

// Covers the steps that start by themselves when a window opens. The base interface, which lacks
// those windows, stays current until a test switches to `windows`.
class GuideWindowStepTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        player->level = 1;
        player->job = 2;
        // Replaces the base table completely, so only the four window steps exist, and it must be
        // written before the center reads it.
        Write("cfg/GuideConfig.txt", kWindowGuide);
        NewCenter();
        Write("ui/windows.IFP", kWindowIfp);
        windows = std::make_unique<DInterface>("ui/windows.IFP");
        party.nID = 1002;
    }
    void TearDown() override {
        // The list holds the address of a fixture member, so the entry is taken out before the
        // base TearDown destroys the player. Tests that did not add it pass through here too.
        if (pChar && pChar->activityCenter) pChar->activityCenter->pListOpen->Remove(&party);
        GuideTest::TearDown();
    }
    // Every window step armed and waiting.
    void Arm(int step) {
        // Both flags are set whatever the step, so a test can check that a step uses up its own
        // flag.
        pGuideCenter->stepId = step;
        pGuideCenter->inlayArmed = pGuideCenter->eatArmed = 1;
    }
    std::unique_ptr<DInterface> windows;
    // Its id, 1002, is the activity that the step from stage 4303 looks for in the open list.
    GameActivity party;
};

}  // namespace

TEST_F(GuideWindowStepTest, StepsIntoWindowsNotBuiltAreSkipped) {
    // The interface of the test has none of these forms: nothing starts, nothing is lost.
    pChar->activityCenter->pListOpen->Add(&party);
    for (int step : {407, 4303, 3706, 6504}) {
        Arm(step);
        pGuideCenter->Update();
        EXPECT_EQ(Active(), 0) << step;
        EXPECT_EQ(pGuideCenter->stepId, step);
        EXPECT_EQ(pGuideCenter->inlayArmed, 1);
        EXPECT_EQ(pGuideCenter->eatArmed, 1);
    }
}

TEST_F(GuideWindowStepTest, StepsIntoWindowsStartOnceTheirFormIsOpen) {
    // TearDown moves the global back before the members, and `windows` with them, are destroyed.
    pMainInterface = windows.get();
    pChar->activityCenter->pListOpen->Add(&party);
    struct Row { int step; const char* form; int next; };
    const Row rows[] = {{407, "bag", 408}, {4303, "huodong", 4305}, {3706, "xiangqian", 3707}, {6504, "jinglian", 6505}};
    for (const Row& r : rows) {
        Arm(r.step);
        pGuideCenter->Update();  // closed: it waits
        EXPECT_EQ(Active(), 0) << r.step;
        windows->GetDForm(r.form)->Open(0);
        pGuideCenter->Update();
        EXPECT_EQ(Active(), r.next) << r.step;
        if (r.step == 3706) {
            EXPECT_EQ(pGuideCenter->inlayArmed, 0);
        }
        if (r.step == 6504) {
            EXPECT_EQ(pGuideCenter->eatArmed, 0);
        }
        // Closed again so that the next row meets only its own window.
        windows->GetDForm(r.form)->Close();
        pGuideCenter->NextGuide();  // the end of its chain
    }
    // No such item in the bag, the activity first in the list, no gem and no fodder.
    EXPECT_EQ(pGuideCenter->bagCell, 0);
    EXPECT_EQ(pGuideCenter->activityRow, 0);
    EXPECT_EQ(pGuideCenter->inlayCell, 0);
    EXPECT_EQ(pGuideCenter->eatCell, 0);
}

TEST_F(GuideWindowStepTest, AnActivityMissingFromTheListStartsNothing) {
    pMainInterface = windows.get();
    windows->GetDForm("huodong")->Open(0);
    Arm(4303);
    pGuideCenter->Update();
    EXPECT_EQ(Active(), 0);
    // The form is open, so the missing activity alone holds the step back, and the stage stays put
    // for a later try.
    EXPECT_EQ(pGuideCenter->stepId, 4303);
}

TEST_F(GuideWindowStepTest, ABagStepTurnsToThePageAndCellOfTheItem) {
    Write("cfg/guideitems.txt", "[11000]\ntype=6\nnum=99\n[30001]\ntype=6\nnum=99\n");
    ItemConfig table;  // current while it lives
    table.LoadFile("cfg/guideitems.txt");
    // Job 2's item 11000 at bag position 23: page 1, cell 3; another item before it.
    auto give = [&](int index, int base, int pos) {
        // One entry whose varying fields are the index (twice), the item type and the bag
        // position.
        Bytes b;
        b.u8(1).i32(index).i32(32).i32(0).i32(index).i32(base).i32(1).i32(0).i32(pos).i32(0).i32(0);
        PacketCopy p(200, 0, b);
        pChar->amzData->PacketProcess(p.packet);
        // The order matters: the data manager takes the packet, its Update works through it, and
        // only then can the item center pick the item up.
        pChar->amzData->Update();
        pChar->itemCenter->Update();
    };
    give(1, 30001, 2);
    // 23 = 1 * 20 + 3 with twenty cells to a page, which gives page 1 and cell 3, both counted
    // from 0.
    give(2, 11000, 23);
    ASSERT_NE(pChar->itemCenter->GetItemByIndex(2), nullptr);
    pMainInterface = windows.get();
    DForm* bag = windows->GetDForm("bag");
    bag->pFrame = new CCtrlFrame(0, 0, 360, 280);
    bag->Open(0);
    Arm(407);
    pGuideCenter->Update();
    EXPECT_EQ(Active(), 408);
    EXPECT_EQ(pGuideCenter->bagCell, 3);
    EXPECT_EQ(bag->pFrame->nMoveX, -360);  // one page of "di3"'s width
    // The items are dropped while `table`, the current item table, still exists.
    pChar->itemCenter->ClearItems();
    pChar->amzData->ClearData();
}

TEST_F(GuideWindowStepTest, AnActivityStepScrollsTheListAndPointsAtTheRowsButton) {
    pMainInterface = windows.get();
    DForm* list = windows->GetDForm("huodong");
    list->pFrame = new CCtrlFrame(0, 0, 400, 300);
    DComponent* row = list->GetComponent("row");
    DComponent* go = list->GetComponent("go");
    ASSERT_NE(row, nullptr);
    // Makes "row" the template of the list, with "go" as its one button; the next line asks for
    // eight such rows.
    list->pFrame->InitFParts(row, &go, 1);
    list->pFrame->SetFPCnt(8, false, false);
    GameActivity others[3];
    for (int i = 0; i < 3; i++) {
        others[i].nID = 900 + i;
        pChar->activityCenter->pListOpen->Add(&others[i]);
    }
    pChar->activityCenter->pListOpen->Add(&party);  // the fourth row
    list->Open(0);
    list->bHasLayer = true;
    Arm(4303);
    pGuideCenter->Update();
    EXPECT_EQ(Active(), 4305);
    EXPECT_EQ(pGuideCenter->activityRow, 3);
    // Scrolling by (3 - 1) * 50 = 100 leaves row 3, which starts at 150, at 50 from the top.
    EXPECT_EQ(list->pFrame->nMoveY, 50 * 2);  // rows of 50: row 3 comes second from the top
    GuideLayer* layer = GuideLayer::create();
    layer->retain();
    layer->update(0);
    EXPECT_EQ(layer->showing, 1);
    // The template button at (100 + 300, 100 + 20) one row lower, y upwards from 640.
    EXPECT_FLOAT_EQ(layer->highlight.origin.x, 400);
    // Form 100, button 20, one row of 50 and the button's height of 30 add up to 200, so the lower
    // edge is at 440.
    EXPECT_FLOAT_EQ(layer->highlight.origin.y, 640 - (100 + 20 + 50 + 30));
    EXPECT_FLOAT_EQ(layer->highlight.size.width, 60);
    EXPECT_FLOAT_EQ(layer->highlight.size.height, 30);
    // Near the top the row lies r rows down; a row past the list's parts shows nothing.
    pGuideCenter->activityRow = 1;
    // Clearing the form and `showing` makes the next update set the step up again with the changed
    // row.
    pGuideCenter->current->shownForm = nullptr;
    layer->showing = 0;
    layer->update(0);
    EXPECT_FLOAT_EQ(layer->highlight.origin.y, 640 - (100 + 20 + 50 + 30));
    pGuideCenter->activityRow = 8;  // parts 0 to 7
    layer->showing = 0;
    layer->update(0);
    EXPECT_EQ(layer->showing, 0);
    layer->release();
    // These activities live on the stack, so their addresses must leave the list before the
    // function returns. TearDown removes `party`.
    for (GameActivity& a : others) pChar->activityCenter->pListOpen->Remove(&a);
}

TEST_F(GuideTest, TheGatheringGuideSwitchesAutoPlayOnInTheNextUpdate) {
    MainMenu menu;
    MainMenu* prev = pMainMenu;
    pMainMenu = &menu;
    NewCenter();
    pGuideCenter->autoPlayOn = 1;
    EXPECT_FALSE(menu.pAutoMenu->bActive);
    pGuideCenter->Update();
    EXPECT_TRUE(menu.pAutoMenu->bActive);
    // The flag is a one-time request: Update switches auto-play on and clears it, so a later
    // switch-off by the player is not undone.
    EXPECT_EQ(pGuideCenter->autoPlayOn, 0);
    pMainMenu = prev;
}

TEST_F(GuideTest, AttackingTheSelectionMovesTheAttackAndFuryLessonsOn) {
    MainMenu menu;
    MainMenu* prev = pMainMenu;
    pMainMenu = &menu;
    // At 412 and 2222 the lesson wants type 1001, at 112 type 1004; the other type leaves the
    // lesson alone. `fury` is the armed flag before the Update.
    struct Case {
        int step;
        uint32_t type;
        uint8_t fury;
        int want;  // 0: the lesson stays where it was
    } cases[] = {{412, 1001, 0, 5}, {412, 1004, 0, 0}, {112, 1004, 0, 2}, {112, 1001, 0, 0},
                 {2222, 1001, 1, 2201}, {2222, 1004, 0, 0}};
    for (const Case& c : cases) {
        GuideCenter* g = NewCenter();
        g->stepId = c.step;
        g->furyArmed = c.fury;
        // A local object, so the map command must drop its pointer before the loop body ends.
        _BaseGuidePt guide;
        g_pMapCommand->guidePoint = &guide;
        // Auto-play and a guide point are both in place beforehand, so that it shows whether the
        // lesson removed them.
        menu.pAutoMenu->SwitchActive(true, 0, 0);
        // The monster is alive: these lessons move on when the attack starts, unlike the kill
        // rules, which wait for hp 0.
        Select(90, c.type, 50);
        g->Update();
        EXPECT_EQ(Active(), c.want) << c.step << " " << c.type;
        const bool fury = c.want == 2201;
        // Only the fury lesson takes the guided walk and auto-play away.
        EXPECT_EQ(g_pMapCommand->guidePoint == nullptr, fury) << c.step;
        EXPECT_EQ(menu.pAutoMenu->bActive, !fury) << c.step;
        EXPECT_EQ(g->furyArmed, fury ? 0 : c.fury) << c.step;
        g_pMapCommand->guidePoint = nullptr;
        menu.pAutoMenu->SwitchActive(false, 0, 0);
    }
    pMainMenu = prev;
}

// Quest 1032's lesson folds the HUD's button panel out; reaching step 1602 on another map
// folds it away again, as a tap on the map does, and brings the joystick back.
TEST_F(GuideTest, TheHudLessonFoldsThePanelAwayOnceStep1602IsReachedOnAnotherMap) {
    ControlLayer* stick = ControlLayer::create();
    stick->retain();
    ControlLayer* prevStick = pCtrlLayer;
    pCtrlLayer = stick;
    // The second pass starts with the panel already folded. Nothing may move then and the joystick
    // stays hidden, yet the restore request is still used up.
    for (const bool panelOpen : {true, false}) {
        ASSERT_EQ(map->EnterMap(60, 60), 1);
        // Without this, a quest number saved by the first pass could keep the row for 1032 quiet
        // in the second. It precedes NewCenter because the saved quest is read there.
        store->setIntegerForKey(Key("Aquit"), 0);
        NewCenter();
        Bytes quest;
        quest.u16(1032).u16(0).u16(0);
        PacketCopy reported(PlayerPacket::kGroup, PlayerPacket::CMD_QUEST_INFO, quest);
        // The quest arrives the way a reported one does, through the player, which passes it to
        // the current center.
        ASSERT_EQ(player->PacketProcess(reported.packet), 1);
        ASSERT_EQ(Active(), 1501);
        ASSERT_EQ(pGuideCenter->hudRestore, 1);
        DForm* main = ui->GetDForm("main");
        // Sets the unfolded state by hand: "main" and "main6" open, "main5" and "renwuxs" closed.
        // Closing "main" alone is what makes the panel count as folded.
        for (const char* f : {"main", "main6"}) ui->GetDForm(f)->Open(1);
        for (const char* f : {"main5", "renwuxs"}) ui->GetDForm(f)->Close();
        if (!panelOpen) main->Close();
        stick->setVisible(false);

        pGuideCenter->Update();
        pGuideCenter->NextGuide();  // the player moves the lesson on to 1602
        ASSERT_EQ(pGuideCenter->stepId, 1602);
        pGuideCenter->Update();
        EXPECT_EQ(main->bOpened, panelOpen) << "still on the lesson's map";
        EXPECT_EQ(pGuideCenter->hudRestore, 1);

        // Step 1602 is active already, so the change of map from 60 to 61 is the last condition to
        // be met.
        ASSERT_EQ(map->EnterMap(61, 61), 1);
        pGuideCenter->Update();
        EXPECT_FALSE(main->bOpened);
        EXPECT_EQ(ui->GetDForm("main6")->bOpened, !panelOpen) << panelOpen;
        EXPECT_EQ(ui->GetDForm("main5")->bOpened, panelOpen) << panelOpen;
        EXPECT_EQ(ui->GetDForm("renwuxs")->bOpened, panelOpen) << panelOpen;
        EXPECT_EQ(stick->isVisible(), panelOpen) << panelOpen;
        EXPECT_EQ(pGuideCenter->hudRestore, 0);
    }
    pCtrlLayer = prevStick;
    // Released only after the global has gone back to the previous joystick.
    stick->release();
}

TEST_F(GuideTest, TheFishingItemWatchShowsTheBarsButtonInItsZoneUntilTheItemIsGone) {
    // The small test layouts have no fishing button, so this test uses the full interface file,
    // copied to where DInterface looks for it.
    std::filesystem::copy_file(DUSKMERE_ASSETS "/ui/Interface.IFP", tree.file("ui/Interface.IFP"),
                               std::filesystem::copy_options::overwrite_existing);
    DInterface ui("ui/Interface.IFP");
    DInterface* prevUi = pMainInterface;
    pMainInterface = &ui;
    MainMenu* prev = pMainMenu;
    {
        // The inner scope ends the menu's life before that of the local `ui`, and the global is
        // put back just before that.
        MainMenu menu;
        pMainMenu = &menu;
        NewCenter();
        DComponent* fish = menu.pFastEquipMenu->pFish;
        ASSERT_NE(fish, nullptr);
        Write("cfg/fishitems.txt", "[22000]\ntype=6\nnum=99\n");
        ItemConfig table;
        table.LoadFile("cfg/fishitems.txt");
        auto give = [&]() {
            Bytes b;
            b.u8(1).i32(1).i32(32).i32(0).i32(1).i32(22000).i32(1).i32(0).i32(0).i32(0).i32(0);
            PacketCopy p(200, 0, b);
            pChar->amzData->PacketProcess(p.packet);
            pChar->amzData->Update();
            pChar->itemCenter->Update();
        };
        map->mapId = 30;
        // With map 30, the view at (1000, 1800) and later at (2000, 2400) is inside the zone,
        // while (1000, 1699) is outside.
        map->viewLeft = 1000;
        map->viewBottom = 1800;
        pGuideCenter->itemWatch = 1;
        pGuideCenter->Update();
        EXPECT_FALSE(fish->bVisible) << "no item yet and never seen: nothing";
        EXPECT_EQ(pGuideCenter->itemWatch, 1);

        give();
        ASSERT_NE(pChar->itemCenter->GetItemByTypeID(22000, 1), nullptr);
        pGuideCenter->Update();
        EXPECT_TRUE(fish->bVisible);
        EXPECT_TRUE(menu.pFastEquipMenu->pFormTips->bOpened);
        EXPECT_EQ(g_guideProcess.itemStepNotRun, 0) << "the fishing step starts once";
        // This decides what an empty bag means. Before the item has been seen, its absence keeps
        // the watch waiting; from here on, its absence means it is gone and ends the watch.
        EXPECT_EQ(g_guideProcess.itemNeverSeen, 0);

        // Only the view moves and the item stays in the bag, so the button hides for the zone
        // alone.
        map->viewBottom = 1699;  // out of the zone
        pGuideCenter->Update();
        EXPECT_FALSE(fish->bVisible);
        EXPECT_EQ(fish->byAction, 16);
        EXPECT_EQ(pGuideCenter->itemWatch, 1) << "leaving the zone keeps the watch";

        map->viewLeft = 2000;
        map->viewBottom = 2400;
        pGuideCenter->Update();
        EXPECT_TRUE(fish->bVisible);
        pChar->itemCenter->ClearItems();
        pChar->amzData->ClearData();
        pGuideCenter->Update();
        EXPECT_FALSE(fish->bVisible) << "the item seen once and gone: the watch ends";
        EXPECT_EQ(pGuideCenter->itemWatch, 0);
        pGuideCenter->Update();
        pMainMenu = prev;
    }
    pMainInterface = prevUi;
    // The item flags in the process state were used here, so they return to their starting values.
    g_guideProcess = GuideProcessState();
}
