/*
 * Checks the award tab group page by page: online gifts, the sign-in calendar, level-up rows and
 * login-day rows. Each test puts state into the player through packets, flags or fields, has the
 * award center recompute it, opens a page and runs a frame before reading the components. Clicks
 * are then judged by the messages they send, while direct calls to a center show that it refuses
 * on its own, whatever the window displays. After a flag is written, RefreshFlag() must come
 * before Frame(), otherwise the page draws from old data.
 */
#include "activity/AwardFixture.h"

#include <cstdint>
#include <string>

#include "core/xnTime.h"
#include "state/LoginAwardCenter.h"
#include "state/LvupAwardCenter.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "support/GbkText.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/LoginAwardMenu.h"
#include "windows/activity/LvupAwardMenu.h"
#include "windows/activity/MounthAwardMenu.h"
#include "windows/activity/OnlineAwardMenu.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/SlaveInfoMenu.h"

namespace {

// Group number of the award messages, both those fed to the centers and those the windows send.
constexpr uint8_t kAward = 205;
// The values are positions in tab->pTabs and the page argument of tab->Open(), so their order must
// match the tab group.
enum Tab { kOnline = 0, kMonthly = 1, kLevelUp = 2, kEmpty = 3, kInvite = 4, kLogin = 5 };

// The award tab group over the client's gift table (cfg/GameAwardCfg.txt): online gifts at 5,
// 15, 30, 60 and 120 minutes; monthly gifts at 3, 7, 14, 21 and 28 days; level-up rows at 10,
// 20, 30 and 40; login rows at days 1, 2, 3, 4, 5 and 7, the second series at 1, 3 and 5.
class AwardWindowTest : public AwardFixture {
protected:
    void SetUp() override {
        AwardFixture::SetUp();
        tab = pMainMenu->pAwardTab;
        ASSERT_TRUE(tab && Missing().empty()) << Missing();
    }
    // Feeds the number of gifts already claimed, which are taken in order, and the seconds counted
    // so far.
    void OnlineState(uint8_t claimed, int32_t counted) {
        PacketCopy p(kAward, 0, Bytes().u8(claimed).i32(counted));
        EXPECT_EQ(player->onlineAward->PacketProcess(p.packet), 1);
    }
    // Feeds the calendar for December 2026: the 0-based cell on which day 1 lies, and today's day
    // of the month.
    void Month(int32_t firstCell, int32_t today) {
        PacketCopy p(kAward, 4, Bytes().i32(firstCell).i32(2026).i32(12).i32(today));
        EXPECT_EQ(player->monthAward->PacketProcess(p.packet), 1);
    }
    // Updates the whole main menu, as one frame of the game would, and not just the open page.
    void Frame() { pMainMenu->Update(); }
    TabMenuCtrl* tab = nullptr;
};

TEST_F(AwardWindowTest, OnlineGiftsCountDownAndOnlyTheNextOneBecomesClaimableWhenItsTimeIsUp) {
    Connect();
    // 30 * 60 - 10 is 1790 of the 1800 seconds needed, so the page counts down from 00:10.
    OnlineState(2, 30 * 60 - 10);  // two claimed, the third (30 minutes) due in 10 s
    tab->Open(2, kOnline);
    Frame();
    EXPECT_EQ(Caption("jiangli1", "time"), "00:10");
    const int waiting[] = {2, 2, 0, 0, 0};
    for (int i = 0; i < 5; i++) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(State("jiangli1", ("get" + n).c_str(), ("yi" + n).c_str()), waiting[i]) << i;
    }
    EXPECT_EQ(Spr("jiangli1", "icon1"), "item/1001.png");
    EXPECT_EQ(Caption("jiangli1", "icon1"), "5");
    EXPECT_EQ(Spr("jiangli1", "icon2"), "MB_MONEY1.png");
    EXPECT_EQ(Caption("jiangli1", "icon2"), "2000");
    TakeLastTip();
    // Gifts are indexed from 0, so 2 is the third one, the same value the accepted claim sends
    // below.
    player->onlineAward->RequestForGift(2);  // the center refuses while the time runs
    EXPECT_EQ(TakeLastTip(), GbkText("时间没到，暂时不能领取"));
    // Moving the clock changes nothing on screen by itself: UpdateSec() makes the center count
    // again and Frame() draws the result. Nine of the ten seconds leave 00:01 and the gift still
    // waiting.
    clock.advanceMs(9000);
    player->onlineAward->UpdateSec();
    Frame();
    EXPECT_EQ(Caption("jiangli1", "time"), "00:01");
    EXPECT_EQ(State("jiangli1", "get3", "yi3"), 0);
    clock.advanceMs(1000);
    player->onlineAward->UpdateSec();
    Frame();
    EXPECT_EQ(State("jiangli1", "get3", "yi3"), 1);
    // The fourth gift stays waiting when the third falls due, since it needs 60 minutes.
    EXPECT_EQ(State("jiangli1", "get4", "yi4"), 0);
    Click("jiangli1", "get3");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, kAward);
    EXPECT_EQ(sent[0].cmd, 1);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{2});
    // All five claimed: only marks, and nothing left to count.
    OnlineState(5, 0);
    Frame();
    for (int i = 1; i <= 5; i++) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(State("jiangli1", ("get" + n).c_str(), ("yi" + n).c_str()), 2) << i;
    }
    EXPECT_EQ(Caption("jiangli1", "time"), "00:00");
}

TEST_F(AwardWindowTest, TheCalendarPlacesDayOneOnItsCellAndMarksTheSignedDays) {
    // Day 1 lies on cell 6, so day d lies on cell 5 + d: day 5 on cell 10 and day 31 on cell 36.
    Month(6, 10);
    // Bit n stands for day n + 1. Four days are signed, which is enough for the 3-day gift but not
    // for the 7-day one.
    Flag(7, (1u << 0) | (1u << 1) | (1u << 4) | (1u << 30));  // days 1, 2, 5 and 31
    Flag(8, 1u << 0);                                           // the 3-day gift taken
    player->monthAward->RefreshFlag();
    tab->Open(2, kMonthly);
    Frame();
    EXPECT_EQ(Spr("jiangli2", "ditu"), "202612.png");
    EXPECT_EQ(Caption("jiangli2", "cishu"), "4");
    // Cells are counted from 0 and their components from 1, so the mark of cell 36 is on "q37".
    for (int i = 0; i < MounthAwardMenu::kCells; i++) {
        const bool marked = i == 6 || i == 7 || i == 10 || i == 36;  // days 1, 2, 5, 31
        EXPECT_EQ(Spr("jiangli2", ("q" + std::to_string(i + 1)).c_str()), marked ? "MB_QIANDAO.png" : "") << i;
    }
    // Today, day 10, is unsigned, so signing is possible, and days such as 3 and 4 were missed, so
    // re-signing is too.
    EXPECT_TRUE(Comp("jiangli2", "qd")->bEnable);
    EXPECT_TRUE(Comp("jiangli2", "bu")->bEnable);
    EXPECT_EQ(State("jiangli2", "get1", "yi1"), 2);
    EXPECT_EQ(State("jiangli2", "get2", "yi2"), 0);
    EXPECT_EQ(Spr("jiangli2", "icon2"), "MB_ZUANSHI1.png");
    // Today and every day before it signed: nothing left to sign or re-sign.
    Flag(7, (1u << 10) - 1);
    player->monthAward->RefreshFlag();
    Frame();
    EXPECT_FALSE(Comp("jiangli2", "qd")->bEnable);
    EXPECT_FALSE(Comp("jiangli2", "bu")->bEnable);
    EXPECT_EQ(State("jiangli2", "get2", "yi2"), 1);
}

TEST_F(AwardWindowTest, SigningSendsTodayAndReSigningNeedsFiveDiamonds) {
    Connect();
    Month(0, 3);
    player->monthAward->RefreshFlag();
    tab->Open(2, kMonthly);
    Frame();
    Click("jiangli2", "qd");
    // One diamond short of the five: a question opens and, once declined, nothing is sent. The
    // total of three messages at the end confirms that.
    player->rmb = 4;
    Click("jiangli2", "bu");
    EXPECT_TRUE(Form("messagebox")->bOpened);
    EXPECT_NE(box->pfnCallback, nullptr);
    box->ClickAnswer(false);
    player->rmb = 5;
    Click("jiangli2", "bu");
    Flag(7, 0x7);  // three days: the first gift
    player->monthAward->RefreshFlag();
    Frame();
    Click("jiangli2", "get1");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].cmd, 5);
    // Signing and re-signing share command 5 and differ in the single byte: 1 signs today, 0 makes
    // up a missed day.
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{1});
    EXPECT_EQ(sent[1].cmd, 5);
    EXPECT_EQ(sent[1].payload, std::vector<uint8_t>{0});
    EXPECT_EQ(sent[2].cmd, 6);
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(AwardWindowTest, LevelUpRowsFollowTheLevelAndTheirClaimedMarks) {
    Connect();
    // Level 25 has reached the rows at 10 and 20 but not those at 30 and 40. With the first marked
    // claimed in flag 9, the rows read claimed, claimable and waiting.
    player->level = 25;
    Flag(9, 1u << 0);
    player->lvupAward->RefreshFlag();
    tab->Open(2, kLevelUp);
    Frame();
    CCtrlFrame* list = List("jiangli3");
    ASSERT_EQ(list->GetFPCnt(), 4);
    EXPECT_EQ(RowState("jiangli3", 0), 2);
    EXPECT_EQ(RowState("jiangli3", 1), 1);
    EXPECT_EQ(RowState("jiangli3", 2), 0);
    EXPECT_EQ(Spr(list->GetFPComp(2, "xuan")), "DB_ZAIXIAN3.png");
    // Row 3 has three prizes: slots 4 and 5 go with their frames.
    EXPECT_TRUE(list->GetFPComp(2, "icon3")->bVisible);
    EXPECT_FALSE(list->GetFPComp(2, "icon4")->bVisible);
    EXPECT_FALSE(list->GetFPComp(2, "gezi4")->bVisible);
    EXPECT_EQ(Spr(list->GetFPComp(0, "icon2")), "MB_ZI_EXP1.png");
    EXPECT_EQ(Caption(list->GetFPComp(0, "icon2")), "5000");
    TakeLastTip();
    // Asks the center directly for the claimed row 0. It answers with a tip and sends nothing, so
    // the one message counted below comes from the click on row 1.
    player->lvupAward->RequestGift(0);
    EXPECT_EQ(TakeLastTip(), GbkText("奖励已领取，不能重复领取"));
    ClickRow("jiangli3", 1, "get");
    // A currency prize does nothing; equipment opens its tooltip without actions.
    ClickRow("jiangli3", 2, "icon2");
    EXPECT_FALSE(pMainMenu->pEquipInfoMenu->pForm->bOpened);
    ClickRow("jiangli3", 2, "icon1");
    EXPECT_TRUE(pMainMenu->pEquipInfoMenu->pForm->bOpened);
    EXPECT_EQ(pMainMenu->pEquipInfoMenu->nMode, 6);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 3);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(AwardWindowTest, PastOneThousandLoginDaysTheSecondSeriesCountsFromOneThousand) {
    // The change comes after day 1000 and not on it. 1003 counts as day 3 of the second series,
    // which reaches its rows for days 1 and 3 but not 5, so two of three are claimable.
    const struct {
        uint32_t days;
        int rows;
        bool second;
        int claimable;  // rows whose day is reached
    } cases[] = {{1000, 6, false, 6}, {1003, 3, true, 2}, {3, 6, false, 3}};
    for (const auto& c : cases) {
        player->loginDays = c.days;
        Flag(50, 0);
        player->loginAward->RefreshFlag();
        // Each case opens the page from the closed state, so its rows are built for the new day
        // count.
        if (Form("jiangli7")->bOpened) Form("jiangli7")->Close();
        tab->Open(2, kLogin);
        Frame();
        ASSERT_EQ(List("jiangli7")->GetFPCnt(), c.rows) << c.days;
        EXPECT_EQ(Comp("jiangli7", "z2")->bVisible, c.second) << c.days;
        EXPECT_EQ(Comp("jiangli7", "z1")->bVisible, !c.second) << c.days;
        for (int r = 0; r < c.rows; r++) EXPECT_EQ(RowState("jiangli7", r), r < c.claimable ? 1 : 0) << c.days << " " << r;
    }
}

TEST_F(AwardWindowTest, ALoginDayCountThatCrossesIntoTheOtherSeriesRedrawsTheRowsBeforeTheyClaim) {
    Connect();
    // The first series has six rows (days 1 to 5 and 7), the second three (1, 3 and 5).
    const struct {
        uint32_t from, to;
        bool frame;
        int row;
        int claimed;  // the gift index sent, -1 nothing
    } cases[] = {{1000, 1003, false, 1, -1}, {1000, 1003, true, 1, 1}, {1003, 1000, false, 2, -1},
                 {1003, 1000, true, 4, 4},   {999, 1000, false, 5, 5},  {1000, 1001, false, 0, -1},
                 {1000, 1001, true, 0, 0},   {1002, 1001, false, 0, 0}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.from) + " -> " + std::to_string(c.to) + (c.frame ? " framed" : "");
        player->loginDays = c.from;
        Flag(50, 0);
        player->loginAward->RefreshFlag();
        if (Form("jiangli7")->bOpened) Form("jiangli7")->Close();
        tab->Open(2, kLogin);
        Frame();
        // Drops what the preparation sent, so the count below covers the row click alone.
        Sent();
        // The new day count arrives as a packet, as it would during play, while the page is open
        // and drawn.
        PacketCopy days(50, 113, Bytes().u32(c.to));
        EXPECT_EQ(player->PacketProcess(days.packet), 1) << what;
        player->loginAward->RefreshFlag();
        if (c.frame) Frame();
        ClickRow("jiangli7", c.row, "get");
        const auto sent = Sent();
        if (c.claimed < 0) {
            EXPECT_TRUE(sent.empty()) << what;
        } else {
            ASSERT_EQ(sent.size(), 1u) << what;
            EXPECT_EQ(sent[0].cmd, 7) << what;
            EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{uint8_t(c.claimed), 0, 0, 0})) << what;
        }
        // The next frame shows the gifts of the series in use.
        Frame();
        EXPECT_EQ(List("jiangli7")->GetFPCnt(), c.to > 1000 ? 3 : 6) << what;
        EXPECT_EQ(Comp("jiangli7", "z2")->bVisible, c.to > 1000) << what;
    }
}

TEST_F(AwardWindowTest, TheLoginListScrollsToTheLastClaimableDayFromDayFour) {
    Connect();
    CCtrlFrame* list = List("jiangli7");
    // Day 3 leaves the list at the top and day 4 is the first to scroll it. A page step is one row
    // with its gap, so the offset for day 4 is two rows.
    for (uint32_t days : {3u, 4u}) {
        player->loginDays = days;
        Flag(50, 1u << 1);  // day 2 taken
        player->loginAward->RefreshFlag();
        ASSERT_EQ(player->loginAward->nLastDue, int(days));
        if (Form("jiangli7")->bOpened) Form("jiangli7")->Close();
        tab->Open(2, kLogin);
        EXPECT_EQ(list->nScrollPos, days == 4 ? 2 * list->nPageSize : 0) << days;
    }
    // The rest runs with the state of the last pass: four login days, day 2 taken, the page open.
    Frame();
    EXPECT_EQ(RowState("jiangli7", 1), 2);
    EXPECT_EQ(list->nPageSize, Comp("jiangli7", "xuan")->nH + LoginAwardMenu::kRowSpace);
    // Day 5 gives a pet: its head, and a tap opens the pet's information.
    DComponent* pet = list->GetFPComp(4, "icon1");
    // (The head picture needs the skin table the map loads; the frame and the glow do not.)
    ASSERT_EQ(pet->pListTagSpr->nCount, 1);
    EXPECT_STREQ(static_cast<DCompTagSpr*>(pet->pListTagSpr->pItems[0])->szName, "MB_PZ1.png");
    ASSERT_EQ(pet->pListEffect->nCount, 1);
    EXPECT_EQ(static_cast<DCompEffect*>(pet->pListEffect->pItems[0])->nEffectID, 238);
    EXPECT_EQ(Caption(pet), "");
    ClickRow("jiangli7", 4, "icon1");
    EXPECT_TRUE(pMainMenu->pSlaveInfoMenu->pForm->bOpened);
    // Compared with the value before the click, because the list is already scrolled; the button
    // moves it by one row.
    const int moved = list->nMoveY;
    Click("jiangli7", "down");
    EXPECT_EQ(list->nMoveY, moved + list->nPageSize);
    // Row 3 is day 4, the last day reached, and its 0-based index is what the message carries.
    ClickRow("jiangli7", 3, "get");
    ClickRow("jiangli7", 1, "get");  // taken: refused by the center
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 7);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{3, 0, 0, 0}));
}

TEST_F(AwardWindowTest, TheEmptyFourthPageButtonChangesNothing) {
    // Tried from the four pages that have a form here. The button belongs to the open page's own
    // form, so the click goes to that form's name.
    for (int from : {kOnline, kMonthly, kLevelUp, kLogin}) {
        tab->Open(2, from);
        DForm* open = tab->pTabs[from]->pForm;
        ASSERT_TRUE(open->bOpened);
        Click(open->szName, "page4");
        EXPECT_TRUE(open->bOpened) << from;
        EXPECT_EQ(tab->nCur, from);
        // Closed again so that the next pass starts without a page left open.
        open->Close();
    }
}

}  // namespace
