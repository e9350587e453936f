#include "activity/AwardFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "engine/base/Clock.h"
#include "state/CAchievementCenter.h"
#include "support/GbkText.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/AchievementAwardMenu.h"
#include "windows/activity/AchievementListMenu.h"
#include "windows/activity/AchievementMenu.h"
#include "windows/activity/AchievementOpenMenu.h"
#include "windows/activity/AchievementShowMenu.h"

namespace {

constexpr uint8_t kGroup = 203;

// The achievement windows over the client's tables: category 1 holds group 1 (floor 11:
// 1001 and 1002) and group 3 (floors 31 to 35: 3101 of 15 points and target 5, 3102 of 5
// points, 3201, 3301, 3401, 3501); category 2 group 2 (floor 21: 2001, target 100).
// Milestones: 30 points, floor 11 complete, group 3 complete.
class AchievementWindowTest : public AwardFixture {
protected:
    void SetUp() override {
        AwardFixture::SetUp();
        center = player->achievement;
        tree = pMainMenu->pAchievementMenu1;
        list = pMainMenu->pAchievementListMenu;
        // A fatal failure in SetUp keeps the test body from running on null windows.
        ASSERT_TRUE(center && tree && list && Missing().empty()) << Missing();
    }
    // Floor and group travel beside the id, so callers pass the ones the table gives it, such as
    // 31 and 3 for 3101.
    void Record(int id, int count, bool done, int floor, int group) {
        PacketCopy p(kGroup, 21, Bytes().i32(id).i32(count).u8(done ? 1 : 0).i32(floor).i32(group));
        EXPECT_EQ(center->PacketProcess(p.packet), 1);
    }
    void Completed(int id) {
        PacketCopy p(kGroup, 22, Bytes().i32(id));
        EXPECT_EQ(center->PacketProcess(p.packet), 1);
    }
    CCtrlFrame* Rows() { return Form("chengjiu1")->pFrame; }
    // The ids the list shows, in row order.
    std::vector<int> Shown() {
        std::vector<int> ids;
        for (int i = 0; i < list->pList->nCount; i++) ids.push_back(static_cast<AchieveObj*>(list->pList->pItems[i])->nID);
        return ids;
    }
    void ClickTree(int row, const char* part) { ClickRow("chengjiu1", row, part); }
    CAchievementCenter* center = nullptr;
    AchievementMenu* tree = nullptr;
    AchievementListMenu* list = nullptr;
};

TEST_F(AchievementWindowTest, OpeningACategoryUnfoldsItsFirstGroupAndListsAllOfItsAchievements) {
    // The only record fed: one completed achievement.
    Record(1001, 1, true, 11, 1);
    pMainMenu->pAchievementTab->Open(2, 0);
    ASSERT_TRUE(Form("chengjiu1")->bOpened);
    EXPECT_TRUE(Form("chengjiu4")->bOpened);
    // Group 1, its one floor, group 3.
    ASSERT_EQ(Rows()->GetFPCnt(), 3);
    EXPECT_EQ(tree->nFloorRows, 1);
    // A group row shows its base component with the group's picture; a floor row hides it and
    // carries its name in s2.
    EXPECT_TRUE(Rows()->GetFPCompBase(0)->bVisible);
    EXPECT_EQ(Spr(Rows()->GetFPCompBase(0)), "MB_CJ_CHENGZHANG.png");
    EXPECT_FALSE(Rows()->GetFPCompBase(1)->bVisible);
    EXPECT_EQ(Caption(Rows()->GetFPComp(1, "s2")), GbkText("初出茅庐"));
    EXPECT_EQ(Spr(Rows()->GetFPCompBase(2)), "MB_CJ_TANSUO.png");
    EXPECT_EQ(Shown(), (std::vector<int>{1001, 1002}));
    // The total spans both categories: two in group 1, six in group 3 and one in group 2.
    EXPECT_EQ(Caption("chengjiu1", "dc"), "1/9");
    EXPECT_EQ(Caption("chengjiu1", "dian"), "10");
    // The entry of the character tab group lands on this same first tab.
    pMainMenu->pAchievementTab->Close();
    // Both windows are closed first, so that the check below can only pass if the entry opens the
    // tree again.
    list->Close();
    pMainMenu->pAchievementOpenMenu->Open(2);
    EXPECT_TRUE(Form("chengjiu1")->bOpened);
}

TEST_F(AchievementWindowTest, RowClicksOpenGroupsAndSelectFloorsCountingTheFloorRowsAbove) {
    pMainMenu->pAchievementTab->Open(2, 0);
    ClickTree(2, "b1");  // group 3, after the one floor row of group 1
    // nGroup is the position within the category, counted from 1, not the group's id: group 3 is
    // the second here.
    EXPECT_EQ(tree->nGroup, 2);
    ASSERT_EQ(tree->nFloorRows, 5);
    // Two group rows and five floors. Group 1 has folded, so group 3 is now row 1 and its floors
    // are rows 2 to 6.
    ASSERT_EQ(Rows()->GetFPCnt(), 7);
    // With nothing completed, 3102 (5 points) comes before 3101 (15 points).
    EXPECT_EQ(Shown(), (std::vector<int>{3102, 3101, 3201, 3301, 3401, 3501}));
    // Floor tints by depth; the fifth keeps the fourth's.
    const int greens[] = {153, 183, 203, 233, 233};
    for (int k = 0; k < 5; k++) {
        DComponent* tab = Rows()->GetFPComp(2 + k, "s1");
        EXPECT_EQ(tab->nColorR, 204) << k;
        EXPECT_EQ(tab->nColorG, greens[k]) << k;
        // Opening a group selects none of its floors, so no row is marked yet.
        EXPECT_FALSE(Rows()->GetFPComp(2 + k, "xuan")->bVisible) << k;
    }
    ClickTree(3, "s1");  // the second floor of group 3
    EXPECT_EQ(tree->nFloor, 2);
    EXPECT_TRUE(Rows()->GetFPComp(3, "xuan")->bVisible);
    EXPECT_EQ(Shown(), (std::vector<int>{3201}));
    ClickTree(1, "b1");  // the open group's own row: whole group again
    EXPECT_EQ(tree->nGroup, 2);
    // -1 stands for no single floor, which makes the list show the whole group.
    EXPECT_EQ(tree->nFloor, -1);
    EXPECT_EQ(Shown().size(), 6u);
    ClickTree(0, "b1");
    EXPECT_EQ(tree->nGroup, 1);
    // Group 3 folds again: two group rows and the one floor of group 1.
    EXPECT_EQ(Rows()->GetFPCnt(), 3);
}

TEST_F(AchievementWindowTest, ListRowsShowProgressAndPutCompletedOnesFirst) {
    Record(3101, 2, false, 31, 3);
    Record(3102, 1, true, 31, 3);
    pMainMenu->pAchievementTab->Open(2, 0);
    ClickTree(2, "b1");
    // The same row number as the click before, but another row: group 1 folded, group 3 moved up
    // to row 1 and its first floor took row 2.
    ClickTree(2, "s1");  // floor 31
    ASSERT_EQ(Shown(), (std::vector<int>{3102, 3101}));
    CCtrlFrame* rows = Form("chengjiu4")->pFrame;
    // A target of 1 has no partial progress to show, so the text is hidden.
    EXPECT_FALSE(rows->GetFPComp(0, "jd")->bVisible);  // target 1
    EXPECT_EQ(rows->GetFPComp(0, "name")->nColorG, 255);
    EXPECT_EQ(rows->GetFPComp(0, "name")->nColorR, 160);
    EXPECT_EQ(Spr(rows->GetFPComp(0, "fen")), "MB_CHENGJIUDIAN5.png");
    // Red 112 marks an unfinished row here, against 160 on a completed one.
    EXPECT_EQ(rows->GetFPComp(1, "fen")->nColorR, 112);
    EXPECT_TRUE(rows->GetFPComp(1, "jd")->bVisible);
    EXPECT_EQ(Caption(rows->GetFPComp(1, "jd")), GbkText("完成度2/5"));
    Record(3101, 5, true, 31, 3);
    // The record alone is not relied on to refresh the open list; the two clicks rebuild it.
    ClickTree(1, "b1");  // the whole group, then the floor again: drawn anew
    ClickTree(2, "s1");
    // Both done: by points, and the progress reads full.
    EXPECT_EQ(Shown(), (std::vector<int>{3102, 3101}));
    EXPECT_EQ(Caption(rows->GetFPComp(1, "jd")), GbkText("完成度5/5"));
    EXPECT_EQ(rows->GetFPComp(1, "jd")->nColorR, 160);
    ClickTree(3, "s1");
    ASSERT_EQ(Shown(), (std::vector<int>{3201}));
    EXPECT_FALSE(rows->GetFPComp(0, "jd")->bVisible);
    // An unfinished name has red 255, so the tint of the completed row that stood here before must
    // not linger.
    EXPECT_EQ(rows->GetFPComp(0, "name")->nColorR, 255);
}

TEST_F(AchievementWindowTest, MilestoneGiftsFollowTheirConditionAndFlagTwentyFive) {
    Connect();
    Record(1001, 1, true, 11, 1);
    Record(1002, 1, true, 11, 1);  // 30 points, floor 11 complete
    // Bit 0 marks the first milestone as taken. The states below follow: 2 for taken, 1 for
    // reached but not taken, 0 for group 3, which has no completed achievement.
    Flag(25, 1u << 0);
    pMainMenu->pAchievementTab->Open(2, 2);
    pMainMenu->Update();
    CCtrlFrame* rows = Form("chengjiu3")->pFrame;
    ASSERT_EQ(rows->GetFPCnt(), 3);
    EXPECT_EQ(RowState("chengjiu3", 0, "get1"), 2);
    EXPECT_EQ(RowState("chengjiu3", 1, "get1"), 1);
    EXPECT_EQ(RowState("chengjiu3", 2, "get1"), 0);
    EXPECT_EQ(Spr(rows->GetFPComp(0, "icon1")), "item/1001.png");
    EXPECT_EQ(Spr(rows->GetFPComp(0, "icon2")), "MB_MONEY1.png");
    EXPECT_FALSE(rows->GetFPComp(1, "icon2")->bVisible);  // one prize
    EXPECT_EQ(Caption("chengjiu3", "dian"), "30");
    ClickRow("chengjiu3", 1, "get1");
    center->RequestForGift(3);  // beyond the awards: nothing
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, kGroup);
    EXPECT_EQ(sent[0].cmd, 23);
    // The milestone's index as a little-endian 32-bit number. One packet in all shows that index 3
    // was refused before sending.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(AchievementWindowTest, ThePopUpShowsTheLastOfACompletionBatchOnItsTimeline) {
    AchievementShowMenu* show = pMainMenu->pAchievementShowMenu;
    DForm* banner = Form("chengjiu5");
    // The last id the table knows wins: 3201 is shown although the unknown 88888 came after it,
    // and 1001 gets no banner of its own.
    Completed(1001);
    Completed(99999);  // not in the table: dropped
    Completed(3201);
    Completed(88888);
    show->Update();
    // The first update takes the whole batch, unknown ids included.
    EXPECT_EQ(center->pListCompleted->nCount, 0);
    ASSERT_TRUE(banner->bOpened);
    EXPECT_EQ(Caption("chengjiu5", "name"), GbkText("古道行者"));
    EXPECT_FALSE(Comp("chengjiu5", "name")->bVisible);
    clock.advanceMs(AchievementShowMenu::kBlankMs);
    show->Update();
    // The limit is exclusive: at exactly kBlankMs the name is still hidden, one millisecond later
    // it shows.
    EXPECT_FALSE(Comp("chengjiu5", "name")->bVisible);
    clock.advanceMs(1);
    show->Update();
    EXPECT_TRUE(Comp("chengjiu5", "name")->bVisible);
    EXPECT_EQ(Comp("chengjiu5", "name")->byAction, 23);
    // Arrives while the banner is up, so it has to wait for its own turn.
    Completed(1002);
    // The show time counts from the frame that revealed the name, not from the opening, and is
    // exclusive too.
    clock.advanceMs(AchievementShowMenu::kShowMs);
    show->Update();
    EXPECT_TRUE(banner->bOpened);
    clock.advanceMs(1);
    show->Update();
    EXPECT_FALSE(banner->bOpened);
    EXPECT_EQ(banner->byOpenEffect, 7);
    // The next completion waits a second after the fade.
    clock.advanceMs(AchievementShowMenu::kGapMs);
    show->Update();
    EXPECT_FALSE(banner->bOpened);
    clock.advanceMs(1);
    show->Update();
    EXPECT_TRUE(banner->bOpened);
    EXPECT_EQ(Caption("chengjiu5", "name"), GbkText("小有名气"));
}

// The tick runs with its top bit set half of the time: a next time of 0 waits for nothing
// there as well, and a set one is waited for across the wrap.
TEST_F(AchievementWindowTest, TheMainMenuShowsThePopUpWhereverTheTickStands) {
    const struct {
        uint32_t tick;
        uint32_t wait;  // next time = tick + wait; 0 for none
    } cases[] = {{0x7FFFFFFFu, 0}, {0x80000000u, 0}, {0x80000001u, 0}, {0x80000001u, 500}, {0xFFFFFF00u, 0x200}};
    AchievementShowMenu* show = pMainMenu->pAchievementShowMenu;
    DForm* banner = Form("chengjiu5");
    for (const auto& c : cases) {
        engine::Clock::setManual(true, uint64_t(c.tick) * 1000u);
        show->Close();
        show->byState = 0;
        show->dwNextTick = c.wait ? c.tick + c.wait : 0;
        Completed(1001);
        if (c.wait) {
            clock.advanceMs(c.wait);
            pMainMenu->Update();
            EXPECT_FALSE(banner->bOpened) << std::hex << c.tick;
            clock.advanceMs(1);
        }
        pMainMenu->Update();
        EXPECT_TRUE(banner->bOpened) << std::hex << c.tick;
        EXPECT_EQ(center->pListCompleted->nCount, 0) << std::hex << c.tick;
    }
}

}  // namespace
