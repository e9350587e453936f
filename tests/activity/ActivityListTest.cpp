/*
 * Checks the activity list and the invitation list from server answer to drawn row to sent
 * request. Add puts test activities in the shared table, Feed and OpenList hand answers to the
 * activity center, Update draws the rows, and ClickRow calls the row handler. Between an answer
 * and the next Update the drawn rows and the center's list differ, and several tests click in just
 * that gap. Sent gives the requests that arrived since its last call, so each check counts only
 * its own clicks.
 */
#include "social/WindowFixture.h"

#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/GameActivityCenter.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/ActivityJoinMenu.h"
#include "windows/activity/ActivityMenu.h"
#include "world/MapControl.h"

namespace {

constexpr uint8_t kGroup = GameActivityCenter::kGroup;
constexpr uint8_t kAskList = 10, kEnter = 11, kOpenList = 12, kStarted = 27;

// The activity list and the invitation list over the client's forms, with activities of the
// test's own in the activity table and requests read back from a loopback server.
class ActivityListTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        table = GameActivityCfg::GetInstance();
        center = player->activityCenter;
        list = pMainMenu->pActivityMenu;
        join = pMainMenu->pActivityJoinMenu;
        ASSERT_TRUE(table && center && list && list->pForm && list->pForm->pFrame && join && join->pForm);
        m_prevMap = g_pMapCenter;
        g_pMapCenter = &map;
        // Map 1 lets the player enter activities; one test switches to 66 to be refused.
        map.mapIndex = 1;
    }
    void TearDown() override {
        // The table is a singleton that outlives the test, so each added entry is unlinked before
        // it is deleted.
        for (GameActivity* a : m_added) {
            table->pList->Remove(a);
            delete a;
        }
        g_pMapCenter = m_prevMap;
        WindowFixture::TearDown();
    }
    // The fixture owns the result and frees it in TearDown; a test may go on changing its fields
    // until then. Ids are not checked for duplicates.
    GameActivity* Add(int id, std::vector<int> days, int start, int end, unsigned char action = 1, int flag = 0) {
        GameActivity* a = new GameActivity();
        a->nID = id;
        a->strName = "act" + std::to_string(id);
        a->strDesc = "desc" + std::to_string(id);
        a->weekDays->Clear();
        for (int d : days) xnListAddInt(a->weekDays, d);
        a->nStart = start;
        a->nEnd = end;
        a->byAction = action;
        a->nFlag = flag;
        // The limit behind the "/5" in the captions below.
        a->nNumMax = 5;
        table->pList->Insert(0, a);
        m_added.push_back(a);
        return a;
    }
    void Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(kGroup, cmd, payload);
        EXPECT_EQ(center->PacketProcess(p.packet), 1);
    }
    // The open list answer (203/12) with its ids.
    void OpenList(const std::vector<uint16_t>& ids) {
        Bytes b;
        // The 77 is the list's stamp, which the client sends back when it next asks for the list.
        // The ids follow the count as 16-bit numbers.
        b.u8(1).u32(77).i32(int32_t(ids.size()));
        for (uint16_t id : ids) b.u16(id);
        Feed(kOpenList, b);
    }
    std::string RowText(DForm* form, int row, const char* part) {
        DComponent* c = form->pFrame->GetFPComp(row, part);
        // A missing component or caption reads as empty, so a comparison fails instead of
        // crashing.
        return c && c->szCaption ? c->szCaption : "";
    }
    std::string Desc(DForm* form) {
        DComponent* c = form->GetComponent("ms");
        return c && c->szCaption ? c->szCaption : "";
    }
    void ClickRow(DForm* form, int row, const char* part) {
        // Calls the handler without any hit test, so a test can also click a row that does not
        // exist.
        form->pFrame->pfnEventEx(row, const_cast<char*>(part), form->pFrame->pParam);
    }

    GameActivityCfg* table = nullptr;
    GameActivityCenter* center = nullptr;
    ActivityMenu* list = nullptr;
    ActivityJoinMenu* join = nullptr;
    MapControl map;

private:
    std::vector<GameActivity*> m_added;
    MapControl* m_prevMap = nullptr;
};

TEST_F(ActivityListTest, LevelAndScheduleTextsReadAsTheCalendarSays) {
    // A bound of 0 means no limit on that side; with both at 0 the text says there is none.
    const struct {
        int lvMin, lvMax;
        const char* text;
    } levels[] = {{0, 0, "无"}, {30, 0, "30级以上"}, {0, 40, "40级以下"}, {30, 40, "30级~40级"}};
    for (const auto& l : levels) EXPECT_EQ(ActivityLevelText(l.lvMin, l.lvMax), GbkText(l.text)) << l.text;
    const int start = ActivityTime(20, 0), end = ActivityTime(21, 30);
    // All seven days shorten to "every day", while an empty set leaves the prefix with no day
    // after it.
    const struct {
        std::vector<int> days;
        const char* text;
    } schedules[] = {
        {{1, 2, 3, 4, 5, 6, 7}, "每天20:00到21:30"},
        {{1, 3, 5}, "每周一、周三、周五20:00到21:30"},
        {{}, "每20:00到21:30"},
        {{7}, "每周日20:00到21:30"},
        // Numbers outside the week name no day.
        {{0, 2, 8, -1}, "每周二20:00到21:30"},
    };
    for (const auto& s : schedules) {
        GameActivity* a = Add(600, s.days, start, end);
        EXPECT_EQ(ActivityScheduleText(a), GbkText(s.text)) << s.text;
    }
    // Hours and minutes below ten are padded to two digits.
    GameActivity* early = Add(601, {1, 2, 3, 4, 5, 6, 7}, ActivityTime(8, 5), ActivityTime(9, 0));
    EXPECT_EQ(ActivityScheduleText(early), GbkText("每天08:05到09:00"));
}

TEST_F(ActivityListTest, AListAnswerRebuildsTheRowsEvenWhileClosedAndOpeningAsksForAFreshOne) {
    Connect();
    Add(610, {1, 2, 3, 4, 5, 6, 7}, ActivityTime(12, 0), ActivityTime(13, 0), 0);
    GameActivity* counted = Add(611, {6, 7}, ActivityTime(20, 0), ActivityTime(21, 0), 1, 9);
    // Picks the money picture checked below.
    counted->nAwardType = 2;
    GameActivity* copy = Add(612, {1}, 0, 0, 6, 404);
    copy->nLvMin = 30;
    // Two sources of the count: activity 611 reads flag 9 and shows 2, while 612, with action 6,
    // reads the entry counter of 404 and shows 1, not the flag's 4.
    player->flagCenter->mapFlag[9] = 2;
    player->flagCenter->mapFlag[404] = 4;
    player->flagCenter->mapCPLimit[404] = 1;
    OpenList({610, 611, 612});
    // The window is still closed; the rows must be built all the same.
    list->Update();
    DForm* form = list->pForm;
    ASSERT_EQ(form->pFrame->GetFPCnt(), 3);
    EXPECT_EQ(RowText(form, 0, "name"), "act610");
    EXPECT_FALSE(form->pFrame->GetFPComp(0, "go")->bVisible);  // nothing to enter
    EXPECT_EQ(RowText(form, 1, "name"), "act611(2/5)");
    EXPECT_TRUE(form->pFrame->GetFPComp(1, "go")->bVisible);
    EXPECT_STREQ(form->pFrame->GetFPComp(1, "leixing")->szSprName, "MB_HD_MONEY.png");
    EXPECT_EQ(RowText(form, 2, "name"), "act612(1/5)");  // a dungeon activity counts entries
    EXPECT_EQ(RowText(form, 2, "lv"), GbkText("30级以上"));
    EXPECT_EQ(RowText(form, 1, "time"), GbkText("每周六、周日20:00到21:00"));
    // Drawing from an answer sends nothing. The request below comes from opening the window.
    EXPECT_TRUE(Sent().empty());
    pMainMenu->pActivityTab->Open(2, 0);
    EXPECT_TRUE(form->bOpened);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, kGroup);
    EXPECT_EQ(sent[0].cmd, kAskList);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({77, 0, 0, 0}));  // the stamp of the last list
    // Open, the counters follow the server every frame and the selection shows its text.
    player->flagCenter->mapFlag[9] = 3;
    list->Update();
    EXPECT_EQ(RowText(form, 1, "name"), "act611(3/5)");
    // Nothing was clicked yet, so the first row is the selected one.
    EXPECT_TRUE(form->pFrame->GetFPComp(0, "mb")->bVisible);
    EXPECT_EQ(Desc(form), "desc610");
    ClickRow(form, 2, "icon");
    list->Update();
    EXPECT_FALSE(form->pFrame->GetFPComp(0, "mb")->bVisible);
    EXPECT_TRUE(form->pFrame->GetFPComp(2, "mb")->bVisible);
    EXPECT_EQ(Desc(form), "desc612");
    // A shorter list leaves the selection past its end: nothing highlighted, no text.
    OpenList({611});
    list->Update();
    EXPECT_EQ(form->pFrame->GetFPCnt(), 1);
    EXPECT_FALSE(form->pFrame->GetFPComp(0, "mb")->bVisible);
    EXPECT_EQ(Desc(form), "");
    OpenList({});
    list->Update();
    EXPECT_EQ(form->pFrame->GetFPCnt(), 0);
}

TEST_F(ActivityListTest, GoEntersFromTheListOnlyOutOfAFightAndOffTheActivityMap) {
    Connect();
    Add(620, {1}, 0, 0, 1);
    OpenList({620});
    list->Update();
    DForm* form = list->pForm;
    // Puts the player in a fight as of now.
    player->fightTick = clock.tickMs();
    ClickRow(form, 0, "go");
    EXPECT_EQ(TakeLastTip(), GbkText("战斗状态下无法前往活动!"));
    // The fight has lapsed by then, so the next click gets as far as the map check.
    clock.advanceMs(5000);
    map.mapIndex = 66;
    ClickRow(form, 0, "go");
    EXPECT_EQ(TakeLastTip(), GbkText("该活动地图内，无法打开该界面!"));
    EXPECT_TRUE(Sent().empty());
    map.mapIndex = 1;
    // A value no row of this list has, so a click that selected its row would show.
    list->nSel = 5;
    ClickRow(form, 0, "go");
    EXPECT_EQ(list->nSel, 5);  // entering selects nothing
    ClickRow(form, 1, "go");   // past the list: nothing
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kEnter);
    // 620 is 0x026c, sent as a 32-bit number with the low byte first.
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x6c, 0x02, 0, 0}));
}

TEST_F(ActivityListTest, GoOnARowDrawnBeforeANewListEntersTheActivityItShowsOrNothing) {
    Connect();
    for (int id : {650, 651, 652}) Add(id, {1}, 0, 0, 1);
    OpenList({650, 651});
    list->Update();
    DForm* form = list->pForm;
    // The next list comes before a frame redraws the rows: 650 left, 651 moved up.
    OpenList({651, 652});
    // Row 0 still shows 650, which the new list lacks, so nothing is sent. Row 1 still shows 651
    // and enters it; going by position in the new list would have entered 652.
    ClickRow(form, 0, "go");
    ClickRow(form, 1, "go");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kEnter);
    // 651 is 0x028b.
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x8b, 0x02, 0, 0}));
    list->Update();
    // After the redraw the same row shows 652, which is 0x028c.
    ClickRow(form, 1, "go");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x8c, 0x02, 0, 0}));
}

TEST_F(ActivityListTest, TheInvitationListFillsWhenOpenedCountsPlainFlagsAndEntersWithoutChecks) {
    Connect();
    GameActivity* copy = Add(630, {1, 2, 3, 4, 5, 6, 7}, 0, 0, 6, 404);
    (void)copy;
    // The two counters differ on purpose: this window must show the flag's 4, where the activity
    // list would show the entry counter's 1.
    player->flagCenter->mapFlag[404] = 4;
    player->flagCenter->mapCPLimit[404] = 1;
    Feed(kStarted, Bytes().i32(3).u16(630));  // a count past the payload takes the ids that came
    ASSERT_EQ(center->pListStarted->nCount, 1);
    DForm* form = join->pForm;
    // The answer alone draws nothing here; the rows appear when the window opens.
    EXPECT_EQ(form->pFrame->GetFPCnt(), 0);
    join->OpenFrom();
    EXPECT_TRUE(form->bOpened);
    ASSERT_EQ(form->pFrame->GetFPCnt(), 1);
    EXPECT_EQ(RowText(form, 0, "name"), "act630(4/5)");
    join->Update();
    EXPECT_EQ(Desc(form), "desc630");
    // A fight that stops entry from the activity list does not stop it from an invitation.
    player->fightTick = clock.tickMs();
    ClickRow(form, 0, "go");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kEnter);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x76, 0x02, 0, 0}));
}

TEST_F(ActivityListTest, AnInvitationRowTouchedAfterANewStartedListEntersWhatItShowsAndTheNextFrameRedrawsIt) {
    Connect();
    for (int id : {660, 661, 662}) Add(id, {1}, 0, 0, 1);
    Feed(kStarted, Bytes().i32(2).u16(660).u16(661));
    join->OpenFrom();
    DForm* form = join->pForm;
    // A click on the name selects the row, which the description then follows.
    ClickRow(form, 1, "name");
    join->Update();
    EXPECT_EQ(Desc(form), "desc661");
    // 660 ends and 662 starts before a frame redraws the rows: 661 moved up.
    Feed(kStarted, Bytes().i32(2).u16(661).u16(662));
    // Row 0 shows the ended 660 and sends nothing; row 1 shows 661 and enters it, though 662 now
    // holds that place.
    ClickRow(form, 0, "go");
    ClickRow(form, 1, "go");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, kEnter);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x95, 0x02, 0, 0}));
    join->Update();
    EXPECT_EQ(RowText(form, 0, "name"), "act661");
    EXPECT_EQ(RowText(form, 1, "name"), "act662");
    ClickRow(form, 1, "go");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x96, 0x02, 0, 0}));
    // Every activity ended: the rows go, and a row touched before the frame enters nothing.
    Feed(kStarted, Bytes().i32(0));
    // The row is still drawn at this point, but its activity is no longer in the started list.
    ClickRow(form, 0, "go");
    EXPECT_TRUE(Sent().empty());
    join->Update();
    EXPECT_EQ(form->pFrame->GetFPCnt(), 0);
}

TEST_F(ActivityListTest, TheGuideScrollsAnActivityToTheSecondRow) {
    // Ids 640 to 645 take the list positions 0 to 5.
    for (int id = 640; id < 646; id++) Add(id, {1}, 0, 0);
    OpenList({640, 641, 642, 643, 644, 645});
    list->Update();
    list->SetFramStepByActID(642);
    EXPECT_EQ(list->nSel, 2);
    // Position 2 is selected without scrolling.
    EXPECT_EQ(list->pForm->pFrame->nMoveY, 0);
    list->SetFramStepByActID(644);
    EXPECT_EQ(list->nSel, 4);
    const int step = list->pForm->pFrame->nPageSize;
    // Without this, a row height of 0 would let the next check pass with no scrolling at all.
    EXPECT_GT(step, 0);
    // Three rows are scrolled away, so row 3 is on top and the wanted row 4 is second.
    EXPECT_EQ(list->pForm->pFrame->nScrollPos, 3 * step);
    // An id the list lacks leaves the selection alone.
    list->SetFramStepByActID(999);
    EXPECT_EQ(list->nSel, 4);
}

}  // namespace
