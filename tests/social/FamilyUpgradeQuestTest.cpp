/*
 * Drives the guild's skill, building and quest tabs through their forms and checks what each
 * shows, refuses and sends. Each fixture takes its window from the main menu and opens it, and the
 * tests then feed state (guild packets, player bytes or quest flags), refresh the window and read
 * captions or click. A click ends either in a tip, read by TakeTip, or in a request frame, read by
 * Sent. Fed state reaches the captions only after Update, so the order feed, update, check
 * matters. The expected numbers derive from the cost tables tested first.
 */
#include "social/FamilyFixture.h"

#include "data/QuestCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "ui/SpecialTextCenter.h"
#include "windows/social/FamilyBuildMenu.h"
#include "windows/social/FamilyQuestMenu.h"
#include "windows/social/FamilySkillMenu.h"

namespace {

// The bytes a tip must match exactly, written as escapes so that they do not depend on the
// encoding of the source file.
const char kTopLevel[] = "\xb8\xc3\xbc\xbc\xc4\xdc\xd2\xd1\xb5\xbd\xd7\xee\xb8\xdf\xbc\xb6";
// The trailing space belongs to the expected text.
const char kLowGuild[] = "\xbe\xfc\xcd\xc5\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xc9\xfd\xbc\xb6\xa1\xa3 ";
const char kBuiltOut[] = "\xb8\xc3\xbd\xa8\xd6\xfe\xd2\xd1\xc2\xfa\xbc\xb6";
const char kNoResource[] = "\xcb\xf9\xd0\xe8\xbe\xfc\xcd\xc5\xd7\xca\xd4\xb4\xb2\xbb\xd7\xe3";
// The literal is split because a hex escape takes every hex digit after it: unsplit, the digits of
// "10" would join \xa1 into one out-of-range value.
const char kDayDone[] = "\xc3\xbf\xcc\xec\xd7\xee\xb6\xe0\xc1\xec\xc8\xa1" "10\xb4\xce\xbe\xfc\xcd\xc5\xc8\xce\xce\xf1";

// The index is the current level, so a cost is that of leaving it: 250 << 2 = 1000 takes the guild
// from level 3 to 4. The zeros are the ends where nothing is charged: skill level 10 and guild
// level 0. The quest award does not double but grows by 3 a step, from 3 to 30.
TEST(FamilyTables, TheCostTablesDoubleFromTheirFirstEntries) {
    for (int l = 0; l < 10; l++) EXPECT_EQ(nHomeSkillCost[l], 100 << l) << l;
    EXPECT_EQ(nHomeSkillCost[10], 0);
    EXPECT_EQ(nHomeLvUpRes[0], 0);
    for (int g = 1; g < 10; g++) EXPECT_EQ(nHomeLvUpRes[g], 250 << (g - 1)) << g;
    for (int r = 0; r < 10; r++) EXPECT_EQ(nHomeInstituteRes[r], 50 << r) << r;
    for (int n = 0; n < 10; n++) EXPECT_EQ(nHomeQuestAward[n], 3 * (n + 1)) << n;
}

class FamilySkillTest : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        skills = pMainMenu->pFamilySkillMenu;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use the window
        // and its list without checking them again.
        ASSERT_TRUE(skills && skills->pForm && List("juntuan3"));
        skills->Open(1);
    }
    FamilySkillMenu* skills = nullptr;
};

// The cost shown is 100 << level: level 3 gives 800 and level 9 gives 51200, while level 10 reads
// the table's closing 0.
TEST_F(FamilySkillTest, RowsShowEachSkillsLevelAndTheNextCost) {
    const uint8_t levels[5] = {0, 3, 9, 10, 12};
    // One byte per skill, in row order. The 12 lies outside the cost table and so tests the clamp
    // to 10.
    std::memcpy(player->legionNote, levels, 5);
    FeedInfo(5, 0, 0, {{kMe, 0, 1, "me", 777}}, 9);
    skills->Update();
    ASSERT_EQ(List("juntuan3")->GetFPCnt(), 5);
    EXPECT_EQ(RowCaption("juntuan3", 0, "name"), GbkText("生命强化0级"));
    EXPECT_EQ(RowCaption("juntuan3", 1, "ms"), GbkText("魔法强化3%"));
    EXPECT_EQ(RowCaption("juntuan3", 1, "num"), "800");
    EXPECT_EQ(RowCaption("juntuan3", 2, "num"), "51200");
    EXPECT_EQ(RowCaption("juntuan3", 3, "num"), "0");
    // A level past the top is shown as the top.
    EXPECT_EQ(RowCaption("juntuan3", 4, "name"), GbkText("暴击强化10级"));
    EXPECT_FALSE(List("juntuan3")->GetFPComp(0, "mb")->bVisible);
    EXPECT_STREQ(List("juntuan3")->GetFPComp(3, "icon")->szSprName, "BHSKILL4.png");
    EXPECT_EQ(Caption("juntuan3", "num1"), "777");
}

// The institute must be strictly above the skill's level: at institute 9 a skill of level 9 is
// refused, and the tip names level 10. Skills at 10 or beyond get the top-level tip instead.
TEST_F(FamilySkillTest, LearningNeedsTheInstituteAboveTheSkillAndStopsAtTen) {
    Connect();
    const uint8_t levels[5] = {9, 0, 0, 10, 12};
    std::memcpy(player->legionNote, levels, 5);
    FeedInfo(10, 0, 0, {{kMe, 0, 1, "me"}}, 9);
    skills->Update();
    ClickRow("juntuan3", 0, "learn");
    EXPECT_EQ(TakeTip(), GbkText("需要研究院等级达到10级"));
    ClickRow("juntuan3", 3, "learn");
    EXPECT_EQ(TakeTip(), kTopLevel);
    ClickRow("juntuan3", 4, "learn");
    EXPECT_EQ(TakeTip(), kTopLevel);
    EXPECT_TRUE(Sent().empty());
    // Only the institute's level changes here, from 9 to 10, which is enough to let the same click
    // on row 0 through.
    Feed(FamilyPacket::CMD_RESEARCH, {10});
    ClickRow("juntuan3", 0, "learn");
    ClickRow("juntuan3", 1, "learn");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The payload is the row index, not the skill's level.
    EXPECT_EQ(sent[0].raw, Frame(50, 43, {0}));
    EXPECT_EQ(sent[1].raw, Frame(50, 43, {1}));
}

class FamilyBuildTest : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        build = pMainMenu->pFamilyBuildMenu;
        ASSERT_TRUE(build && build->pForm && List("juntuan4"));
        build->Open(1);
    }
    FamilyBuildMenu* build = nullptr;
};

// Row 0 is the guild itself, at level 4 costing 250 << 3 = 2000. Row 1 is the institute, at level
// 2 costing 50 << 2 = 200 and needing a guild level one above its own, hence 3. At level 10 the
// cost gives way to a text and the need to "none".
TEST_F(FamilyBuildTest, TheHallAndTheInstituteShowTheirLevelsCostsAndNeeds) {
    FeedInfo(4, 1234, 0, {{kMe, 0, 1, "me"}}, 2);
    build->Update();
    EXPECT_EQ(Caption("juntuan4", "res"), "1234");
    EXPECT_EQ(RowCaption("juntuan4", 0, "name"), GbkText("军团等级4级"));
    EXPECT_EQ(RowCaption("juntuan4", 0, "ms"), GbkText("消耗军团资源2000"));
    EXPECT_EQ(RowCaption("juntuan4", 0, "num"), GbkText("无"));
    EXPECT_EQ(RowCaption("juntuan4", 1, "name"), GbkText("研究院2级"));
    EXPECT_EQ(RowCaption("juntuan4", 1, "ms"), GbkText("消耗军团资源200"));
    EXPECT_EQ(RowCaption("juntuan4", 1, "num"), GbkText("军团等级3"));
    EXPECT_STREQ(List("juntuan4")->GetFPComp(1, "icon")->szSprName, "BHJZ2.png");
    FeedInfo(10, 0, 0, {{kMe, 0, 1, "me"}}, 10);
    build->Update();
    EXPECT_EQ(RowCaption("juntuan4", 0, "ms"), GbkText("已满级"));
    EXPECT_EQ(RowCaption("juntuan4", 1, "ms"), GbkText("已满级"));
    EXPECT_EQ(RowCaption("juntuan4", 1, "num"), GbkText("无"));
}

// Each pair of cases sits on either side of a limit: 199 and 200 for the institute at level 2, 999
// and 1000 for the guild at level 3. With both at 10 the institute's row reports the guild level,
// not the full building, because it can never pass its guild.
TEST_F(FamilyBuildTest, UpgradesCheckLevelsThenResourcesWithTheCostItself) {
    Connect();
    struct Case {
        uint8_t guild, institute;
        uint32_t resource;
        int row;
        const char* tip;  // null: sent
    } cases[] = {
        {3, 3, 99999, 1, kLowGuild},   // institute equal to the guild level
        {3, 2, 199, 1, kNoResource},   // one below the cost
        {3, 2, 200, 1, nullptr},       // the cost itself
        {10, 10, 99999, 0, kBuiltOut},
        {10, 10, 99999, 1, kLowGuild},
        {3, 0, 999, 0, kNoResource},   // cost 1000
        {3, 0, 1000, 0, nullptr},
        {0, 0, 0, 0, nullptr},         // level 0 costs nothing
        {200, 9, 1u << 31, 0, kBuiltOut},  // a level past the top is the top
    };
    for (const Case& c : cases) {
        FeedInfo(c.guild, c.resource, 0, {{kMe, 0, 1, "me"}}, c.institute);
        build->Update();
        ClickRow("juntuan4", c.row, "up");
        // Taken before the branch, so a refused case is checked for stray requests too and the
        // next case starts with none pending.
        auto sent = Sent();
        if (c.tip) {
            EXPECT_EQ(TakeTip(), c.tip) << int(c.guild) << "/" << int(c.institute) << "/" << c.resource;
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_EQ(TakeTip(), "");
            ASSERT_EQ(sent.size(), 1u) << int(c.guild) << "/" << int(c.institute);
            EXPECT_EQ(sent[0].raw, Frame(51, 25, {uint8_t(c.row)}));
        }
    }
}

// Holds two quests that differ in their NPCs: 701 has none, 702 has giver 31 and taker 32. That
// difference decides which buttons the tab offers. Player level 20 fixes the experience at 400 per
// step.
class FamilyQuestTest : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        quests = pMainMenu->pFamilyQuestMenu;
        ASSERT_TRUE(quests && quests->pForm);
        player->level = 20;
        Add(701, "Hunt", 0, 0);
        Add(702, "Carry", 31, 32);
        quests->Open(1);
    }
    // Gives the quest two targets, one with a text and an amount and one of another kind with
    // neither, so the goal list must cope with both.
    QuestObj* Add(uint16_t id, const char* name, uint16_t giver, uint16_t taker) {
        auto* q = new QuestObj;
        q->id = id;
        q->kind = 3;
        q->name = name;
        q->giverNpc = giver;
        q->takerNpc = taker;
        q->takerText = "Beat them";
        q->giverText = "The guild asks";
        q->pListGiverDlg->Add(new std::string("Go on"));
        auto* t = new QuestTarget;
        t->kind = 1;
        t->text = "Wolf";
        t->amount = 5;
        q->pListTarget->Add(t);
        auto* item = new QuestTarget;
        item->kind = 2;
        q->pListTarget->Add(item);
        table._addNewQuest(q, 0);
        return q;
    }
    // Flag 1 is the number of quests taken today, flag 2 the quest on offer in its low 16 bits.
    // The tab is refreshed at once.
    void Flags(int taken, int quest) {
        player->flagCenter->mapFlag[1] = taken;
        player->flagCenter->mapFlag[2] = quest;
        quests->Update();
    }
    // Puts the quest among the player's current ones without refreshing the tab; a test that reads
    // the buttons must call Update itself.
    ClientQuest* Hold(uint16_t id, bool done) {
        auto* cur = new ClientQuest;
        cur->wQuestID = id;
        cur->pQuest = table.GetQuestByID(id);
        cur->byAllMet = done ? 1 : 0;
        player->questCenter->pListCur->Add(cur);
        return cur;
    }
    // Joins the names of all visible buttons, so comparing with one name also proves the other
    // three hidden.
    std::string Buttons() {
        std::string out;
        for (const char* b : {"bt1", "bt2", "bt3", "bt4"})
            if (Shown("juntuan5", b)) out += b;
        return out;
    }
    QuestCfg table;
    FamilyQuestMenu* quests = nullptr;
};

// Without NPCs, 701 offers bt1 when not held and bt2 when done. With them, 702 offers bt4 to go to
// the giver, bt3 while held and unfinished, and bt4 again when done.
TEST_F(FamilyQuestTest, TheTabShowsTheQuestWithTheDaysAwardAndOneButtonByItsState) {
    // The high bits of flag 2 are not part of the quest id.
    Flags(9, 0x10000 + 701);
    EXPECT_EQ(Caption("juntuan5", "money"), "30");
    EXPECT_EQ(Caption("juntuan5", "exp"), "4000");
    EXPECT_EQ(Caption("juntuan5", "zi2"), "Hunt(9/10)");
    EXPECT_EQ(Buttons(), "bt1");
    SpecialTextCenter* goals = Comp("juntuan5", "zi1")->pSText;
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(goals->byFontSize, 18);
    ASSERT_NE(goals->GetSText(3), nullptr);
    EXPECT_STREQ(goals->GetSText(2)->szText, "Wolf:  5");
    EXPECT_STREQ(goals->GetSText(3)->szText, GbkText("物品配置").c_str());
    // Ten taken today: the last award stands for the day.
    Flags(10, 701);
    EXPECT_EQ(Caption("juntuan5", "money"), "30");
    // Only the money stops at the tenth award; the experience goes on as (10 + 1) x 400.
    EXPECT_EQ(Caption("juntuan5", "exp"), "4400");

    Flags(2, 702);
    EXPECT_EQ(Buttons(), "bt4");
    ClientQuest* held = Hold(702, false);
    quests->Update();
    EXPECT_EQ(Buttons(), "bt3");
    held->byAllMet = 1;
    quests->Update();
    EXPECT_EQ(Buttons(), "bt4");
    Flags(2, 701);
    Hold(701, true);
    quests->Update();
    EXPECT_EQ(Buttons(), "bt2");
    // A quest the table lacks leaves the tab as it was.
    Flags(3, 999);
    EXPECT_EQ(Caption("juntuan5", "zi2"), "Hunt(2/10)");
}

// The award index is bounded at both ends, giving 3 or 30. For 5368708 the product is 2147483600
// and still fits; one more would give 2147484000 and is held at the 32-bit maximum. At INT32_MAX
// even the added 1 would overflow 32 bits.
TEST_F(FamilyQuestTest, TakenCountsAtTheExtremesShowTheBoundAwardAndAClampedExperience) {
    // Level 20: the experience is (taken + 1) x 400.
    struct Case {
        int32_t taken;
        const char *money, *exp;
    } cases[] = {{INT32_MIN, "3", "-2147483648"}, {-1, "3", "0"}, {5368708, "30", "2147483600"},
                 {5368709, "30", "2147483647"}, {INT32_MAX, "30", "2147483647"}};
    for (const Case& c : cases) {
        Flags(c.taken, 701);
        EXPECT_EQ(Caption("juntuan5", "money"), c.money) << c.taken;
        EXPECT_EQ(Caption("juntuan5", "exp"), c.exp) << c.taken;
    }
}

// With quest id 0 no button sends. Otherwise the id goes out as two bytes, low first: 701 is
// 0x02bd, so bd 02, with the flag's high bits dropped. Only bt1 is visible for this state, yet bt2
// and bt3 still send when clicked.
TEST_F(FamilyQuestTest, TheButtonsSendTheQuestIdAndTakingStopsAtTen) {
    Connect();
    Flags(0, 0);
    for (const char* b : {"bt1", "bt2", "bt3", "bt4"}) Click("juntuan5", b);
    EXPECT_TRUE(Sent().empty());
    Flags(9, 0x20000 + 701);
    Click("juntuan5", "bt1");
    Click("juntuan5", "bt2");
    Click("juntuan5", "bt3");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].raw, Frame(50, 45, {0xbd, 0x02}));
    EXPECT_EQ(sent[1].raw, Frame(50, 46, {0xbd, 0x02}));
    EXPECT_EQ(sent[2].raw, Frame(50, 28, {0xbd, 0x02}));
    Flags(10, 701);
    Click("juntuan5", "bt1");
    EXPECT_EQ(TakeTip(), kDayDone);
    EXPECT_TRUE(Sent().empty());
}

// The tab is not refreshed after the quest is added or removed, so the click itself must look up
// whether the quest is held.
TEST_F(FamilyQuestTest, GoingToAnUnheldQuestsGiverClosesTheTabAndAHeldUnfinishedOneStays) {
    Flags(0, 702);
    Hold(702, false);
    Click("juntuan5", "bt4");
    EXPECT_TRUE(Form("juntuan5")->bOpened);
    // Delete takes the entry off the list and returns it, leaving the test to free it; the quest
    // then counts as not held.
    delete static_cast<ClientQuest*>(player->questCenter->pListCur->Delete(0));
    Click("juntuan5", "bt4");
    EXPECT_FALSE(Form("juntuan5")->bOpened);
}

}  // namespace
