/*
 * Drives the skill tree, the skill popup with its shortcut editor, and the rage list with its
 * popup, then checks what they draw and what they send. The tests set level, points, gold and
 * learned skills straight on the player, open a window or feed a server packet, click components
 * by name, and read back captions, tints, tips and captured payloads. Expected values follow from
 * the small skill and job tables below, so a number changed there changes expectations further
 * down. Time comes from a test clock, which the request wait and the pulsing links depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestSkillFixture.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"
#include "state/SkillObj.h"
#include "state/StatePackets.h"
#include "support/GbkText.h"
#include "ui/SpecialTextCenter.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/SkillMenu.h"
#include "windows/hud/SkillSPMenu.h"

namespace {

namespace PP = PlayerPacket;

// The wire's own numbers and offsets, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ONE_SKILL = 36;
constexpr uint8_t REQ_RAGE_REMOVE = 83;
constexpr uint8_t REQ_SKILL_LVUP = 35;
constexpr uint8_t REQ_SKILL_RESET = 41;
constexpr uint8_t REQ_SKILL_SLOT = 38;
constexpr uint8_t kGroup = 50;
}  // namespace wire

// Collects the text runs of a component in list order, so a test can compare a whole text or pick
// one run by index. A null component or one without text gives an empty vector.
std::vector<std::string> Runs(DComponent* c) {
    std::vector<std::string> out;
    for (int i = 0; c && c->pSText && i < c->pSText->pListSText->nCount; i++)
        out.push_back(static_cast<STextObj*>(c->pSText->pListSText->pItems[i])->szText);
    return out;
}

class SkillWindowTest : public QuestSkillFixture {
protected:
    // Skill 13 needs skill 11 at level 2, 14 needs it at level 1 plus character level 20, and 15
    // names a prerequisite, 99, that has no section. Skill 12 is passive; 401 and 402 are rage
    // skills that differ in costisper. lvcnt is the number of levels.
    std::string SkillTable() override {
        return "[11]\nname=Slash\ntype=1\nico=11\nmpcost=7\natkrange=9999\nlvlgold=100\nlvpoint=2\nlvcnt=2\n"
               "lvlimit1=1\nlvcd1=1500\nlvmp1=12\nlvdesc1=Cut\nlvlimit2=10\nlvcd2=0\nlvdesc2=Cut more\n"
               "[12]\nname=Guard\ntype=0\nico=12\nlvcnt=1\nlvlimit1=5\nlvdesc1=Hold\n"
               "[13]\nname=Dash\ntype=3\nico=13\natkrange=250\npreskillid=11\npreskilllv=2\nlvcnt=1\nlvlimit1=0\n"
               "[14]\nname=Storm\ntype=1\nico=14\npreskillid=11\npreskilllv=1\nlvcnt=1\nlvlimit1=20\n"
               "[15]\nname=Orphan\ntype=1\nico=15\npreskillid=99\npreskilllv=1\nlvcnt=1\nlvlimit1=1\n"
               "[401]\nname=Rage1\ntype=4\nico=41\ncostisper=0\nspcost=30\nlvcnt=1\nlvdesc1=Roar\n"
               "[402]\nname=Rage2\ntype=4\nico=42\ncostisper=1\nspcost=30\nlvcnt=1\nlvdesc1=Howl\n";
    }
    std::string JobTable() override { return "[0]\n[1]\nskill1=11\nskill2=12\nskill3=13\nskill4=14\nskill5=15\n[2]\nskill1=12\n[3]\n[4]\n"; }

    // The base SetUp has to run first, as the menu and player used here come from it. The starting
    // level, gold and points cover the costs in the table, so a test lowers what it wants refused.
    void SetUp() override {
        QuestSkillFixture::SetUp();
        skillMenu = menu->pSkillMenu;
        rage = menu->pSkillSPMenu;
        player->job = 1;
        player->level = 30;
        player->money = 1000;
        player->skillPoints = 10;
    }
    SkillBase* S(int id) { return skills->GetSkillBase(id); }

    SkillMenu* skillMenu = nullptr;
    SkillSPMenu* rage = nullptr;
};

TEST_F(SkillWindowTest, TreeShowsTheJobsSkillsWithLevelsAndLearnableTint) {
    player->skillCenter->SetSkill(11, 1);
    player->level = 19;
    skillMenu->Open(2);
    DForm* tree = Form("zhiye1");
    ASSERT_TRUE(tree->bOpened);
    EXPECT_EQ(Caption(Comp("zhiye1", "n1")), "0/2");  // as the form opens
    skillMenu->Update();
    EXPECT_EQ(Caption(Comp("zhiye1", "n1")), "1/2");
    EXPECT_EQ(Caption(Comp("zhiye1", "n2")), "0/1");
    EXPECT_EQ(Comp("zhiye1", "j1")->nColorR, 255);
    EXPECT_EQ(Comp("zhiye1", "j3")->nColorR, 150);  // its prerequisite is one level short
    EXPECT_EQ(Comp("zhiye1", "j4")->nColorR, 150);  // level 19 of 20
    player->level = 20;
    skillMenu->Update();
    EXPECT_EQ(Comp("zhiye1", "j4")->nColorR, 255);
    EXPECT_EQ(Comp("zhiye1", "j5")->nColorR, 150);  // a prerequisite the table lacks
    EXPECT_EQ(Comp("zhiye1", "j6")->pfnEvent, nullptr);  // past the job's list
    EXPECT_EQ(Caption(Comp("zhiye1", "yu")), "10");
    // These are the points already spent; the first level gives none, which is why 3 is taken off.
    EXPECT_EQ(Caption(Comp("zhiye1", "xue")), "47");  // 20 x 3 - 10 - 3
}

TEST_F(SkillWindowTest, JobOutsideTheFourShowsAnEmptyTree) {
    // Job 0 has an empty section in the job table, 5 and 255 have none. All three have to end on
    // the first form with cells that do nothing.
    for (int job : {0, 5, 255}) {
        SCOPED_TRACE(job);
        player->job = uint8_t(job);
        skillMenu->Open(1);
        skillMenu->Update();
        EXPECT_TRUE(Form("zhiye1")->bOpened);
        EXPECT_EQ(skillMenu->pForm, Form("zhiye1"));
        EXPECT_EQ(Comp("zhiye1", "j1")->pfnEvent, nullptr);
        EXPECT_EQ(Caption(Comp("zhiye1", "n1")), "");
        Form("zhiye1")->Close();
    }
    player->job = 2;
    skillMenu->Open(1);
    EXPECT_TRUE(Form("zhiye2")->bOpened);
    EXPECT_EQ(Comp("zhiye2", "j1")->pEventParam, S(12));
}

TEST_F(SkillWindowTest, PopupShowsRangeCooldownAndTheLevelTexts) {
    skillMenu->ViewSkillInfo(S(11), 1);
    EXPECT_TRUE(Form("skill2")->bOpened);
    EXPECT_EQ(Caption(Comp("skill2", "jl")), GbkText("自身"));
    EXPECT_EQ(Caption(Comp("skill2", "time")), "1.5s");
    // Level 1 has its own cost, lvmp1=12, which wins over the skill's mpcost of 7.
    EXPECT_EQ(Caption(Comp("skill2", "xh")), "12");
    EXPECT_FALSE(Comp("skill2", "xx")->bVisible);
    EXPECT_TRUE(Comp("skill2", "kj")->bVisible);
    // The runs are the heading and text of the current level, a spacer, then the heading, point
    // cost (lvpoint=2) and text of the next level.
    EXPECT_EQ(Runs(Comp("skill2", "ms")),
              (std::vector<std::string>{GbkText("当前等级:"), "Cut", " ", GbkText("下一等级:"), GbkText("  (消耗 2 技能点)"), "Cut more"}));
    skillMenu->ViewSkillInfo(S(11), 2);
    EXPECT_EQ(Caption(Comp("skill2", "time")), GbkText("无"));
    EXPECT_EQ(Runs(Comp("skill2", "ms")).back(), GbkText("已满级"));

    skillMenu->ViewSkillInfo(S(11), 0);  // not learned: the next level's cooldown, the mana of the skill
    EXPECT_EQ(Caption(Comp("skill2", "time")), "1.5s");
    EXPECT_EQ(Caption(Comp("skill2", "xh")), "7");
    EXPECT_TRUE(Comp("skill2", "xx")->bVisible);
    EXPECT_FALSE(Comp("skill2", "kj")->bVisible);
    // The requirement is spelled out even though the level 30 player already meets it.
    EXPECT_EQ(Runs(Comp("skill2", "ms"))[1], GbkText("需要人物等级达到1级才能学习。"));

    skillMenu->ViewSkillInfo(S(12), 1);  // passive
    EXPECT_TRUE(Comp("skill2", "beidong")->bVisible);
    for (const char* row : {"djz", "dj", "jlz", "jl", "timez", "time", "xhz", "xh", "kj"}) EXPECT_FALSE(Comp("skill2", row)->bVisible) << row;

    skillMenu->ViewSkillInfo(S(13), 1);  // active but never on the bar
    EXPECT_FALSE(Comp("skill2", "kj")->bVisible);
    EXPECT_EQ(Caption(Comp("skill2", "jl")), "250");
    skillMenu->ViewSkillInfo(S(13), 0);
    EXPECT_EQ(Runs(Comp("skill2", "ms"))[1], GbkText("需要 前置技能 [Slash] 达到lv.2"));
    skillMenu->ViewSkillInfo(S(14), 0);
    EXPECT_EQ(Runs(Comp("skill2", "ms"))[1], GbkText("需要人物等级达到20级才能学习;且前置技能 [Slash] 达到lv.1"));
    skillMenu->ViewSkillInfo(S(15), 0);  // the prerequisite is not in the table: no requirement run
    EXPECT_EQ(Runs(Comp("skill2", "ms")).size(), 5u);

    skillMenu->ViewPetSkillInfo(S(11), 0);
    // The pet view fills the same popup but leaves pShowSkill on skill 15, the last one shown by
    // ViewSkillInfo.
    EXPECT_EQ(skillMenu->pShowSkill, S(15));
    EXPECT_EQ(Runs(Comp("skill2", "ms")), (std::vector<std::string>{GbkText("当前等级:"), GbkText("未学习"), " ", GbkText("下一等级:"), "Cut"}));
    for (const char* row : {"xx", "kj", "sj", "qc", "xhz", "xh"}) EXPECT_FALSE(Comp("skill2", row)->bVisible) << row;
}

// The first click sends at 0 ms, the ones at 0 and 799 ms are dropped, the one at 800 ms sends and
// restarts the wait, and the last follows 801 ms later: three requests. The learn button xx and
// the upgrade button sj share the wait.
TEST_F(SkillWindowTest, LevelUpWaitsEightHundredMillisecondsBetweenRequests) {
    player->skillPoints = 100;
    player->money = 100000;
    skillMenu->Open(2);
    Touch(Comp("zhiye1", "j1"));
    ASSERT_EQ(skillMenu->pShowSkill, S(11));
    Click("skill2", "sj");
    Click("skill2", "sj");  // at once: dropped without a tip
    clock.advanceMs(799);
    Click("skill2", "sj");
    EXPECT_EQ(TakeLastTip(), "");
    clock.advanceMs(1);
    Click("skill2", "xx");
    clock.advanceMs(801);
    Click("skill2", "sj");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.cmd, wire::REQ_SKILL_LVUP);
        EXPECT_EQ(r.payload, Bytes16(11));
    }
}

TEST_F(SkillWindowTest, LevelUpRefusalsComeInOrder) {
    // The rows for skill 11 stop just short of a limit: level 9 of 10, 1 of 2 points, 99 of 100
    // gold. The row with exactly 10, 2 and 100 sends, so the limits are inclusive. Skill 13 sets
    // no level, point or gold demand and turns on Slash alone, refused at level 1 and sent at
    // level 2.
    struct Case {
        int skill, learned, level, points;
        unsigned gold;
        int preLevel;
        const char* tip;  // "" = the request goes out
    } cases[] = {
        {11, 2, 30, 10, 1000, 0, "该技能已满级"},
        {11, 1, 9, 10, 1000, 0, "需要人物等级lv.10"},
        {11, 1, 10, 1, 1000, 0, "技能点不足，人物等级每提升1级可获得3点技能点！"},
        {11, 1, 10, 2, 99, 0, "金币不足"},
        {11, 1, 10, 2, 100, 0, ""},
        {13, 0, 1, 10, 1000, 1, "需要前置技能 [Slash] 达到lv.2"},
        {13, 0, 1, 10, 1000, 2, ""},
        {15, 0, 1, 10, 1000, 0, "-"},  // a prerequisite the table lacks: nothing at all
    };
    int requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        player->skillCenter->ClearSkill();
        if (c.learned) player->skillCenter->SetSkill(uint16_t(c.skill), uint8_t(c.learned));
        if (c.preLevel) player->skillCenter->SetSkill(11, uint8_t(c.preLevel));
        player->level = uint8_t(c.level);
        player->skillPoints = uint16_t(c.points);
        player->money = c.gold;
        // RequestLvUp takes no skill: it works on the one the popup shows, so the popup is filled
        // first.
        skillMenu->ViewSkillInfo(S(c.skill), uint8_t(c.learned));
        // Longer than the 800 ms wait between requests; otherwise a row could be dropped silently
        // for the wrong reason.
        clock.advanceMs(1000);
        skillMenu->RequestLvUp();
        const std::string tip = TakeLastTip();
        // A dash stands for a refusal without a tip; unlike the empty string it adds nothing to
        // the expected requests.
        if (std::string(c.tip) == "-")
            EXPECT_EQ(tip, "");
        else
            EXPECT_EQ(tip, c.tip[0] ? GbkText(c.tip) : "");
        if (!c.tip[0]) requests++;
    }
    auto sent = Sent();
    ASSERT_EQ(int(sent.size()), requests);
    EXPECT_EQ(sent[0].payload, Bytes16(11));
    EXPECT_EQ(sent[1].payload, Bytes16(13));
}

TEST_F(SkillWindowTest, ResetIsFreeBelowThirtyFiveElseCostsThirtyDiamonds) {
    // The limits are tried from both sides: levels 34 and 35 for the free reset, 29 and 30
    // diamonds for the price. The first row has nothing to give back, since (20 - 1) x 3 = 57
    // points are all unspent.
    struct Case {
        int level, points;
        unsigned diamonds;
        const char* asked;  // null: the tip that nothing was spent
    } cases[] = {
        {20, 57, 0, nullptr},
        {34, 50, 0, "35级以下免费, 确定重置?"},
        {35, 50, 29, "钻石不足，是否前往充值?"},
        {35, 50, 30, "消耗30钻石, 确定重置?"},
        {36, 50, 31, "消耗30钻石, 确定重置?"},
    };
    int resets = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        player->level = uint8_t(c.level);
        player->skillPoints = uint16_t(c.points);
        player->rmb = c.diamonds;
        // With the previous row's callback gone, a question answered below can only be this row's.
        menu->pMessageBox->pfnCallback = nullptr;
        skillMenu->Open(1);
        Click("zhiye1", "cz");
        if (!c.asked) {
            EXPECT_EQ(TakeLastTip(), GbkText("未分配技能点"));
            EXPECT_FALSE(Answer(1));
            continue;
        }
        EXPECT_EQ(Asked(), GbkText(c.asked));
        const bool pays = c.diamonds >= 30 || c.level < 35;
        // An earlier row may have left the recharge window open, and bOpened is checked after the
        // answer.
        Form("chongzhi")->Close();
        ASSERT_TRUE(Answer(1));
        if (pays) resets++;
        EXPECT_EQ(Form("chongzhi")->bOpened, !pays);  // the recharge answer opens the recharge window
    }
    // The player is still at level 36 with 31 diamonds, so a yes here would send a reset.
    skillMenu->RequestCZSkillPnt();
    ASSERT_TRUE(Answer(0));  // refused: nothing sent
    auto sent = Sent();
    ASSERT_EQ(int(sent.size()), resets);
    for (const auto& r : sent) {
        EXPECT_EQ(r.cmd, wire::REQ_SKILL_RESET);
        EXPECT_EQ(r.payload, std::vector<uint8_t>(11, 0));
    }
}

TEST_F(SkillWindowTest, ShortcutEditorSendsTheWireSlot) {
    player->skillCenter->SetSkill(11, 1);
    // Bar index 2 counts from 0, while the editor's cells and the wire count from 1: cell "3"
    // shows the icon, and clicking it sends slot 3.
    player->skillCenter->SetActSkill(11, 1, 2, 0);
    skillMenu->ViewSkillInfo(S(11), 1);
    EXPECT_TRUE(Comp("skill2", "qc")->bVisible);
    Click("skill2", "kj");
    EXPECT_TRUE(Form("skill3")->bOpened);
    EXPECT_STREQ(Comp("skill3", "3")->szSprName, "skill/11.png");
    EXPECT_STREQ(Comp("skill3", "1")->szSprName, "MB_SKILL.png");
    Click("skill3", "3");
    EXPECT_FALSE(Form("skill3")->bOpened);
    EXPECT_FALSE(Form("skill2")->bOpened);
    skillMenu->ViewSkillInfo(S(11), 1);
    // Taking the skill off the bar sends slot 0. Closing the editor through min adds nothing, so
    // two requests are expected in all.
    Click("skill2", "qc");
    skillMenu->OpenShortCut();
    Click("skill3", "min");
    EXPECT_FALSE(Form("skill3")->bOpened);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, wire::REQ_SKILL_SLOT);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{11, 0, 3}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{11, 0, 0}));
}

TEST_F(SkillWindowTest, ServerLevelRebuildsTheOpenPopupOfThatSkill) {
    skillMenu->ViewSkillInfo(S(11), 0);
    PacketCopy p(wire::kGroup, wire::CMD_ONE_SKILL, {11, 0, 1});
    EXPECT_EQ(player->PacketProcess(p.packet), 1);
    EXPECT_EQ(Caption(Comp("skill2", "dj")), "1");
    EXPECT_FALSE(Comp("skill2", "xx")->bVisible);
    PacketCopy other(wire::kGroup, wire::CMD_ONE_SKILL, {12, 0, 1});
    player->PacketProcess(other.packet);
    EXPECT_EQ(Caption(Comp("skill2", "dj")), "1");
    EXPECT_EQ(Caption(Comp("skill2", "name")), "Slash");
}

TEST_F(SkillWindowTest, RageTabOpensFromLevelEighteen) {
    for (int level : {17, 18, 19}) {
        player->level = uint8_t(level);
        // Level 18 leaves the form open; without closing it, level 19 would pass on the old
        // window.
        Form("nuqi1")->Close();
        menu->pSkillTab->Open(1, 2);
        EXPECT_EQ(Form("nuqi1")->bOpened, level >= 18) << level;
        EXPECT_EQ(TakeLastTip(), level < 18 ? GbkText("等级达到18级完成追查任务开启怒气技能") : "") << level;
    }
}

TEST_F(SkillWindowTest, RageListShowsTwelveOfThirteenAndTheActivePanel) {
    rage->Open(1);
    for (int i = 1; i <= 12; i++) EXPECT_FALSE(Comp("nuqi1", ("j" + std::to_string(i)).c_str())->bVisible) << i;
    rage->Update();
    EXPECT_EQ(Caption(Comp("nuqi1", "name")), GbkText("无"));
    EXPECT_EQ(Caption(Comp("nuqi1", "lv")), "0");
    EXPECT_EQ(Caption(Comp("nuqi1", "nuqi")), "0");
    EXPECT_EQ(Caption(Comp("nuqi1", "miaosu")), "");

    // Thirteen learned: the first twelve in the order they came.
    for (int i = 0; i < 13; i++) player->skillCenter->pListRage->Add(new SkillObj(uint16_t(i % 2 ? 402 : 401), 1));
    rage->Open(2);
    for (int i = 1; i <= 12; i++) {
        EXPECT_TRUE(Comp("nuqi1", ("j" + std::to_string(i)).c_str())->bVisible) << i;
        EXPECT_TRUE(Comp("nuqi1", ("jn" + std::to_string(i)).c_str())->bVisible) << i;
    }
    // The list alternates 401 and 402 starting with 401, so the twelfth cell, index 11, holds 402.
    EXPECT_EQ(Caption(Comp("nuqi1", "n12")), "Rage2");
    // This test allocated the objects, so it deletes them while the list still holds their
    // pointers and empties the list afterwards.
    for (int i = 0; i < player->skillCenter->pListRage->nCount; i++) delete static_cast<SkillObj*>(player->skillCenter->pListRage->pItems[i]);
    player->skillCenter->pListRage->Clear();

    // The panel writes spcost 30 with a percent sign for 401, whose costisper is 0, and bare for
    // 402, whose costisper is 1. A level past lvcnt=1 has no text, but cost and level are still
    // shown.
    struct Case {
        int skill, level;
        const char* cost;
        const char* desc;
    } cases[] = {{401, 1, "30%", "Roar"}, {402, 1, "30", "Howl"}, {401, 2, "30%", ""}};  // level 2 has no record
    for (const Case& c : cases) {
        player->skillCenter->SetActSkill(uint16_t(c.skill), uint8_t(c.level), SkillSPMenu::kActiveBarIndex, 0);
        rage->Update();
        EXPECT_EQ(Caption(Comp("nuqi1", "nuqi")), c.cost) << c.skill;
        EXPECT_EQ(Caption(Comp("nuqi1", "miaosu")), c.desc) << c.skill;
        EXPECT_EQ(Caption(Comp("nuqi1", "lv")), std::to_string(c.level));
    }
}

TEST_F(SkillWindowTest, RagePopupActivatesOnSlotFiveAndDeletesAfterTheQuestion) {
    player->skillCenter->SetSkill(401, 1);
    rage->Open(1);
    Click("nuqi1", "j1");
    EXPECT_TRUE(Form("nuqi2")->bOpened);
    EXPECT_EQ(Caption(Comp("nuqi2", "xh")), "30");
    EXPECT_EQ(Runs(Comp("nuqi2", "ms"))[1], "Roar");
    Click("nuqi2", "zb");
    EXPECT_FALSE(Form("nuqi2")->bOpened);
    Click("nuqi1", "j1");
    Click("nuqi2", "qc");
    EXPECT_EQ(Asked(), GbkText("确定删除该怒气技能?"));
    ASSERT_TRUE(Answer(0));
    EXPECT_FALSE(Form("nuqi2")->bOpened);  // refused: closed, nothing sent
    Click("nuqi1", "j1");
    Click("nuqi2", "qc");
    ASSERT_TRUE(Answer(1));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, wire::REQ_SKILL_SLOT);
    // 401 is 0x0191, so the low byte 0x91 comes first; the last byte is the slot.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x91, 0x01, 5}));
    EXPECT_EQ(sent[1].cmd, wire::REQ_RAGE_REMOVE);
    EXPECT_EQ(sent[1].payload, Bytes16(401));

    // The server takes it away while the list is open: the list follows.
    PacketCopy gone(wire::kGroup, wire::CMD_ONE_SKILL, {0x91, 0x01, 0});
    // Level 0 takes the skill away. No Open or Update follows, so the packet itself has to refresh
    // the list.
    player->PacketProcess(gone.packet);
    EXPECT_FALSE(Comp("nuqi1", "j1")->bVisible);
}

// The scale falls from 110 to 90 in the first second and climbs back in the next, one percent per
// full 50 ms. At 999 ms that is 110 - 19 = 91, at 1001 ms still 90, at 1999 ms 90 + 19 = 109.
TEST_F(SkillWindowTest, TreeLinksPulseBetweenNinetyAndOneHundredTenPercent) {
    skillMenu->Open(1);
    DComponent* link = Comp("zhiye1", "jd1");
    ASSERT_NE(link, nullptr);
    struct Step {
        uint32_t phase;  // ms into the two-second cycle
        int scale;
    } steps[] = {{0, 110}, {999, 91}, {1000, 90}, {1001, 90}, {1500, 100}, {1999, 109}};
    uint32_t at = clock.tickMs() % 2000;
    for (const Step& s : steps) {
        // Adding 2000 keeps the unsigned difference from wrapping: going from phase 300 to phase 0
        // advances 1700 ms, and equal phases advance nothing.
        clock.advanceMs((s.phase + 2000 - at) % 2000);
        at = s.phase;
        skillMenu->Update();
        EXPECT_EQ(link->byScaleYPer, s.scale) << s.phase;
    }
}

} // namespace
