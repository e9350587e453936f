/*
 * Covers the life skill windows from the level gate, through the recipe list and the checks behind
 * the make button, to the end of a tile clearing round. The fixture gives the player enough of
 * everything, and a test then lowers just the values it is about. Effects are read back from
 * captions, the last tip, the question box and the requests that reached the fake server. The
 * tests that count requests connect first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MakeSkillConfig.h"
#include "social/WindowFixture.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "support/GbkText.h"
#include "support/QuestionBox.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/trade/MakeLayer.h"
#include "windows/trade/MakeSkillMenu.h"

namespace {

// The client's recipes (cfg/makeitem.txt): forging 1 (warrior) and 2 (gunner) make weapons,
// 3 (both, level 60) armour; tailoring 11 (mage) and 12 (priest); jewelry 21, alchemy 31 and
// cooking 41 (no gold, make1 = 0) for every class.
class MakeSkillMenuTest : public WindowFixture {
protected:
    // The base set-up has to come first, since menu and player are used right after it. Level 50
    // lies between the recipes on purpose: enough for weapon recipe 1 at level 35, too low for
    // armour recipe 3 at level 60.
    void SetUp() override {
        WindowFixture::SetUp();  // with the tooltip center
        m = menu->pMakeSkillMenu;
        player->level = 50;
        player->money = 100000;
        player->rmb = 100;
        player->vigor = 60;
    }
    // Ids come in the order of the list, so a comparison checks the order as well as the content.
    std::vector<int> Listed() {
        std::vector<int> ids;
        for (MakeSkillTag* r : m->vMakes) ids.push_back(r->id);
        return ids;
    }
    // A missing component and a null caption both read as "", so an empty result does not tell the
    // two apart.
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    bool Answer(int answer) { return AnswerQuestion(answer); }
    // Searches every skill and group for the id, because the table is nested by other keys first.
    // The record still belongs to the config; an unknown id gives null.
    MakeSkillTag* Recipe(int id) {
        for (auto& skill : MakeSkillConfig::GetInstance()->mapSkill)
            for (auto& group : skill.second)
                for (auto& r : group.second)
                    if (r.first == id) return r.second;
        return nullptr;
    }
    // Sent() hands over what came in since its last call, so a request is found once and the next
    // count starts from zero. Requests of other groups are dropped by the same call and can't be
    // asked for afterwards.
    std::vector<FakeGameServer::Request> SentOf(uint8_t group, uint8_t cmd) {
        std::vector<FakeGameServer::Request> out;
        for (auto& r : Sent())
            if (r.group == group && r.cmd == cmd) out.push_back(r);
        return out;
    }

    MakeSkillMenu* m = nullptr;
};

}  // namespace

// Checks both sides of the limit, 34 and 35. Taking a tip also clears it, so the empty string at
// the end shows that the allowed case says nothing.
TEST_F(MakeSkillMenuTest, CraftingOpensFromLevel35) {
    EXPECT_EQ(Missing(), "");
    player->level = 34;
    EXPECT_FALSE(m->CheckCanOpen());
    EXPECT_EQ(TakeLastTip(), GbkText("需要等级达到35级才能学习生活技能"));
    player->level = 35;
    EXPECT_TRUE(m->CheckCanOpen());
    EXPECT_EQ(TakeLastTip(), "");
}

TEST_F(MakeSkillMenuTest, TheTabShowsTheChooserAGatheringPageOrTheCraftingPage) {
    // Skill 0 means none learned yet, which leads to the chooser; 2 leads to a gathering page and
    // 5 to the crafting page.
    player->lifeSkill = 0;
    m->Open(1);
    EXPECT_TRUE(Form("zhizuo2")->bOpened);
    EXPECT_FALSE(Form("zhizuo1")->bOpened);
    Form("zhizuo2")->Close();

    player->lifeSkill = 2;
    m->Open(1);
    EXPECT_TRUE(Form("zhizuo5")->bOpened);
    EXPECT_EQ(Caption("zhizuo5", "name"), GbkText("采集"));
    EXPECT_FALSE(Caption("zhizuo5", "zi").empty());

    player->lifeSkill = 5;
    m->Open(1);
    EXPECT_TRUE(Form("zhizuo1")->bOpened);
    EXPECT_EQ(m->nShowSkill, 5);
    EXPECT_EQ(Caption("zhizuo1", "name"), GbkText("裁缝"));
    EXPECT_TRUE(Comp("zhizuo1", "zz")->bVisible);
    EXPECT_TRUE(Comp("zhizuo1", "wang")->bVisible);
    EXPECT_FALSE(Comp("zhizuo1", "xx")->bVisible);
    // Another skill's page: learn and back instead of make and give up.
    Click("zhizuo2", "zb");
    // The player's own skill is still 5 while the page shows 6. The buttons follow whether the two
    // match.
    EXPECT_EQ(m->nShowSkill, 6);
    EXPECT_FALSE(Comp("zhizuo1", "zz")->bVisible);
    EXPECT_TRUE(Comp("zhizuo1", "xx")->bVisible);
    EXPECT_TRUE(Comp("zhizuo1", "fh")->bVisible);
    EXPECT_FALSE(Comp("zhizuo1", "zy2")->bVisible);  // one class only
}

// Recipe 3 serves both fighting classes and armour is the first category of forging, so it is
// listed under either class button until the weapon category narrows the list to 1 or 2.
TEST_F(MakeSkillMenuTest, RecipesFollowTheClassButtonsAndTheCategory) {
    struct Case {
        int skill, cls;
        const char* sort;  // null: the make type's first category
        std::vector<int> ids;
        const char* className;
    } cases[] = {
        {4, 0, nullptr, {3}, "战士"}, {4, 1, nullptr, {3}, "火枪手"}, {4, 0, "武器", {1}, "战士"},
        {4, 1, "武器", {2}, "火枪手"}, {5, 0, nullptr, {11}, "法师"},  {5, 1, nullptr, {12}, "牧师"},
        {6, 0, nullptr, {21}, "全部"}, {7, 0, nullptr, {31}, "全部"},  {8, 0, nullptr, {41}, "全部"},
    };
    for (const Case& k : cases) {
        m->OpenMenu(k.skill);
        // Set after OpenMenu and before the refill, since the list is built from the category held
        // at that moment.
        if (k.sort) m->szSort = tempstring(GbkText(k.sort).c_str());
        if (k.cls == 1)
            Click("zhizuo1", "zy2");  // off screen the list refills at once
        else
            m->SetMakeList();
        EXPECT_EQ(Listed(), k.ids) << k.skill << "/" << k.cls;
        EXPECT_EQ(Caption("zhizuo1", "zy"), GbkText(k.className)) << k.skill;
        EXPECT_EQ(m->nSelRow, 0);
        CCtrlFrame* list = Form("zhizuo1")->pFrame;
        ASSERT_NE(list, nullptr);
        // The first class button gives 366, the second 366 + 53 = 419.
        EXPECT_EQ(list->nY, 366 + 53 * k.cls);  // the list sits under the chosen class button
    }
    // Armour is level 60: its name is greyed for a level-50 player.
    m->OpenMenu(4);
    DComponent* name = Form("zhizuo1")->pFrame->GetFPComp(0, "zz1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->nColorR, 70);
    EXPECT_EQ(Caption("zhizuo1", "name12"), GbkText("布衣"));
    // Owned over needed: none of the 8 pieces is in the bag.
    EXPECT_EQ(Caption("zhizuo1", "icon1"), "0/8");
    EXPECT_FALSE(Comp("zhizuo1", "icon2")->bVisible);
    EXPECT_EQ(Caption("zhizuo1", "xh"), "20");
}

// Both arrows share one form and one row vector: "xia2" fills them with categories, "xia1" with
// classes. Picking a row closes the form and refills the recipe list.
TEST_F(MakeSkillMenuTest, TheDropDownListsClassesOrCategories) {
    m->OpenMenu(4);
    Click("zhizuo1", "xia2");
    ASSERT_TRUE(Form("zhizuo4")->bOpened);
    ASSERT_EQ(m->vComboRows.size(), 2u);
    EXPECT_EQ(std::string(m->vComboRows[1].c_str()), GbkText("武器"));
    CCtrlFrame* combo = Form("zhizuo4")->pFrame;
    ASSERT_NE(combo, nullptr);
    // Calls the frame's handler the way a touch on row 1 would. The handler takes a char*, hence
    // the cast on the literal.
    combo->pfnEventEx(1, const_cast<char*>("qy1"), combo->pParam);
    EXPECT_FALSE(Form("zhizuo4")->bOpened);
    EXPECT_EQ(Listed(), std::vector<int>{1});
    EXPECT_EQ(Caption("zhizuo1", "lv"), GbkText("武器"));
    Click("zhizuo1", "xia1");
    ASSERT_EQ(m->vComboRows.size(), 2u);
    EXPECT_EQ(std::string(m->vComboRows[1].c_str()), GbkText("火枪手"));
    Click("zhizuo1", "xia1");  // the same list again closes it
    EXPECT_FALSE(Form("zhizuo4")->bOpened);
}

// The flag counts the skills learned so far: 0 costs 10000 gold, 1 costs 50000 gold, 2 and 3 cost
// 50 diamonds each. The page is reopened for each value so that the caption is set again.
TEST_F(MakeSkillMenuTest, TheLearningCostFollowsFlag32) {
    const char* texts[] = {"需要消耗10000金币", "需要消耗50000金币", "需要消耗50钻石", "需要消耗50钻石"};
    for (int learned = 0; learned <= 3; ++learned) {
        player->flagCenter->mapFlag[32] = learned;
        m->OpenMenu(6);
        EXPECT_EQ(Caption("zhizuo1", "money"), GbkText(texts[learned])) << learned;
    }
}

// The checks run as energy, level, gold, then the question, and the materials only once it is
// answered. Each case misses one requirement by a single unit (9 of 10, 34 of 35, 999 of 1000) and
// meets those checked before it, so its tip shows which check stopped it.
TEST_F(MakeSkillMenuTest, TheMakeButtonChecksInOrderAndAsksForGold) {
    Connect();
    player->lifeSkill = 4;
    m->OpenMenu(4);
    m->szSort = tempstring(GbkText("武器").c_str());
    m->SetMakeList();  // recipe 1: level 35, 10 energy, 1000 gold, 5 ore and a star stone
    struct Case {
        int vigor, level, money;
        const char* tip;
    } cases[] = {
        {9, 50, 100000, "精力不足"},
        {10, 34, 100000, "制作需要人物等级35"},
        {10, 35, 999, "金币不足，制作需要消耗金币1000"},
    };
    for (const Case& k : cases) {
        player->vigor = uint32_t(k.vigor);
        player->level = uint8_t(k.level);
        player->money = uint32_t(k.money);
        Click("zhizuo1", "zz");
        EXPECT_EQ(TakeLastTip(), GbkText(k.tip));
    }
    player->money = 1000;
    Click("zhizuo1", "zz");
    EXPECT_EQ(std::string(menu->pMessageBox->pText->szCaption), GbkText("是否花费1000金币，制作该物品"));
    ASSERT_TRUE(Answer(1));
    EXPECT_EQ(TakeLastTip(), GbkText("所需材料不足"));  // no ore in the bag
    // The recipe is already stored as the current one although the materials stopped the make and
    // no request went out.
    EXPECT_EQ(m->pCurMake, Recipe(1));
    EXPECT_TRUE(SentOf(53, 23).empty());
    // Row -1 means no selection; the click ends in a tip before any recipe is read.
    m->nSelRow = -1;
    Click("zhizuo1", "zz");
    EXPECT_EQ(TakeLastTip(), GbkText("请先选择一个制作物品"));
}

// The callback's first argument is 0 for a cleared tile and 1 when no move is left; the second is
// the tile's kind. Kinds 0 and 1 count towards the two materials and the others are fillers. The
// round ends when both targets are met, and the server is told once.
TEST_F(MakeSkillMenuTest, AMakeEndsOnceWhenBothKindsAreCleared) {
    Connect();
    MakeSkillTag* cook = Recipe(41);  // make1 = 0, make2 = 4
    ASSERT_NE(cook, nullptr);
    m->StartMake(cook);
    EXPECT_TRUE(Form("zhizuo3")->bOpened);
    EXPECT_EQ(Caption("zhizuo3", "num1"), "0/0");
    EXPECT_EQ(Caption("zhizuo3", "num2"), "0/4");
    EXPECT_STREQ(Comp("zhizuo3", "ico1")->szSprName, "MB_SANXIAO5.png");
    EXPECT_STREQ(Comp("zhizuo3", "ico2")->szSprName, "MB_SANXIAO10.png");
    // The board reports through this static function, so the test can call it directly instead of
    // clearing real tiles.
    EXPECT_EQ(m->pMakeLayer->pfnResult, &MakeSkillMenu::MakeResultCallBack);
    // Of these six tiles only the three of kind 1 move the second count, giving 3/4. Kind 0 has a
    // target of 0 here, and 2 and 5 are fillers.
    for (int k : {0, 2, 5, 1, 1, 1}) MakeSkillMenu::MakeResultCallBack(0, k);
    EXPECT_EQ(Caption("zhizuo3", "num2"), "3/4");
    EXPECT_TRUE(SentOf(53, 24).empty());
    MakeSkillMenu::MakeResultCallBack(0, 1);
    std::vector<FakeGameServer::Request> done = SentOf(53, 24);
    ASSERT_EQ(done.size(), 1u);
    // The single payload byte is the outcome: 1 for a finished make, 0 for a failed one as tested
    // below.
    EXPECT_EQ(done[0].payload, std::vector<uint8_t>{1});
    EXPECT_FALSE(Form("zhizuo3")->bOpened);
    EXPECT_EQ(Caption("zhizuo3", "num2"), "4/4");
    // Late tiles of the same clear and a no-move end afterwards send nothing.
    MakeSkillMenu::MakeResultCallBack(0, 1);
    MakeSkillMenu::MakeResultCallBack(0, 0);
    MakeSkillMenu::MakeResultCallBack(1, 0);
    EXPECT_TRUE(SentOf(53, 24).empty());

    // Both counts 0: the first material tile ends the make; no moves left ends it as a failure.
    MakeSkillTag free;
    m->StartMake(&free);
    // Kind 3 is a filler, so even with both targets at 0 it does not end the round; the next tile,
    // of kind 0, does.
    MakeSkillMenu::MakeResultCallBack(0, 3);
    EXPECT_TRUE(SentOf(53, 24).empty());
    MakeSkillMenu::MakeResultCallBack(0, 0);
    EXPECT_EQ(SentOf(53, 24).size(), 1u);
    // Starting again arms the end once more, so this round can send its own result.
    m->StartMake(cook);
    MakeSkillMenu::MakeResultCallBack(1, 0);
    done = SentOf(53, 24);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].payload, std::vector<uint8_t>{0});
    EXPECT_EQ(TakeLastTip(), GbkText("没有可消除的物体,制作失败"));
    m->pCurMake = nullptr;
}

TEST_F(MakeSkillMenuTest, GivingUpAndBuyingEnergyAskFirst) {
    Connect();
    Click("zhizuo1", "wang");  // nothing shown yet: no question
    // Answer returns false when no question is waiting, which proves that none was asked.
    EXPECT_FALSE(Answer(1));
    m->OpenMenu(7);
    Click("zhizuo1", "wang");
    EXPECT_EQ(std::string(menu->pMessageBox->pText->szCaption), GbkText("是否放弃该技能?"));
    ASSERT_TRUE(Answer(1));
    std::vector<FakeGameServer::Request> give = SentOf(50, 101);
    ASSERT_EQ(give.size(), 1u);
    // The skill id goes out as four bytes, lowest first: 7, 0, 0, 0.
    EXPECT_EQ(give[0].payload, (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_FALSE(Form("zhizuo1")->bOpened);

    // Buying costs 20 diamonds: 19 gives a tip and no question, exactly 20 is enough.
    player->rmb = 19;
    Click("zhizuo1", "add");
    EXPECT_EQ(TakeLastTip(), GbkText("钻石不足20"));
    EXPECT_FALSE(Answer(1));
    player->rmb = 20;
    Click("zhizuo1", "add");
    ASSERT_TRUE(Answer(1));
    EXPECT_EQ(SentOf(50, 107).size(), 1u);
}

// The tested caps rise by 20 for each ten levels: 39 gives 3 * 20 + 10 = 70, 89 gives 170 and 100
// gives 210. Level 120 still shows 210, so the rise stops there.
TEST_F(MakeSkillMenuTest, TheEnergyPacketShowsTheEnergyAgainstTheCapOfTheLevel) {
    struct Case {
        uint8_t level;
        const char* shown;
    } cases[] = {{39, "25/70"},  {40, "25/90"},  {49, "25/90"},   {50, "25/110"},
                 {89, "25/170"}, {99, "25/190"}, {100, "25/210"}, {120, "25/210"}};
    for (const Case& k : cases) {
        player->level = k.level;
        // The packet holds the skill as one byte and the energy as four. No window is opened in
        // this test: the caption is written while the packet is processed, using the level set
        // just before.
        PacketCopy energy(50, 100, Bytes().u8(4).u32(25));
        ASSERT_EQ(player->PacketProcess(energy.packet), 1);
        EXPECT_EQ(Caption("zhizuo1", "sx"), k.shown) << int(k.level);
    }
    EXPECT_EQ(player->vigor, 25u);
    EXPECT_EQ(player->lifeSkill, 4);
}
