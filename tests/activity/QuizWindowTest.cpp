/*
 * Drives the quiz window and its ranking window from both ends: server packets go in through the
 * center's PacketProcess, and clicks on form components come out as packets collected by Sent(). A
 * window draws from the center's state when its Update() runs, so the tests feed or set that state
 * first, update, and then read captions and visibility. Connect() comes before whatever a test
 * expects to find in Sent(). The cases cover answer order, number limits, the give-up prompt and
 * the time display.
 */
#include "social/WindowFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/xnTime.h"
#include "state/StatePackets.h"
#include "state/WorldTestCenter.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "ui/CCtrlRadio.h"
#include "windows/activity/WTestMenu.h"
#include "windows/activity/WTestRankMenu.h"
#include "windows/hud/MyMessageBox.h"

namespace {

using WT = WorldTestCenter;

// The quiz and its ranking over the client's forms and question bank, fed through the
// center the player record made.
class QuizWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        quiz = pMainMenu->pWTestMenu;
        ranking = pMainMenu->pWTestRankMenu;
        center = player->testCenter;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(quiz && quiz->pForm && ranking && ranking->pForm && center);
    }
    void Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(WT::kGroup, cmd, payload);
        EXPECT_EQ(center->PacketProcess(p.packet), 1);
    }
    // Question `id` as number `index`, `seconds` to answer, answers in the server's order.
    void Question(int index, int id, int seconds, std::vector<uint8_t> order) {
        // The constants come back as captions: 40 as "jifen", 3 as the total behind the slash in
        // "tishu", 7 as "paiming". The order bytes close the record, one for each answer slot from
        // d1 on.
        Bytes b;
        b.i32(index).i32(40).i32(id).u8(0).i32(3).i32(seconds).i32(7);
        for (uint8_t o : order) b.u8(o);
        Feed(WT::CMD_QUESTION, b);
    }
    // A null component and a null caption both read as "", which keeps std::string from being
    // built on a null pointer.
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    WTestMenu* quiz = nullptr;
    WTestRankMenu* ranking = nullptr;
    WT* center = nullptr;
};

TEST_F(QuizWindowTest, OneTouchAnswersUntilTheNextQuestionAndTheAnswersFollowTheServersOrder) {
    Connect();
    Feed(WT::CMD_STARTED, Bytes().i32(1));
    ASSERT_TRUE(quiz->pForm->bOpened);
    // Index 0 shows as "1/3" because the window counts from one. Order {3, 1, 0, 2} fills the
    // slots left to right: 3 puts the second wrong answer at A, 1 the right one at B, 0 leaves C
    // blank without even its letter, and 2 fills D.
    Question(0, 2, 20, {3, 1, 0, 2});
    quiz->Update();
    EXPECT_EQ(Caption("dati", "tishu"), "1/3");
    EXPECT_EQ(Caption("dati", "jifen"), "40");
    EXPECT_EQ(Caption("dati", "paiming"), "7");
    EXPECT_EQ(Caption("dati", "time"), "20");
    EXPECT_EQ(Caption("dati", "timu"), GbkText("野狼谷在新手村的哪个方向?"));
    EXPECT_EQ(Caption("dati", "d1"), GbkText("A.南边"));  // wrong answer 2
    EXPECT_EQ(Caption("dati", "d2"), GbkText("B.东边"));  // the right one
    EXPECT_EQ(Caption("dati", "d3"), "");
    EXPECT_EQ(Caption("dati", "d4"), GbkText("D.西边"));
    EXPECT_TRUE(Comp("dati", "x2")->bVisible);  // two stars
    EXPECT_FALSE(Comp("dati", "x3")->bVisible);
    Click("dati", "k2");
    Click("dati", "k1");  // already answered: nothing
    // GetSel() counts from zero, so 1 is k2; the later tap on k1 did not move it.
    EXPECT_EQ(quiz->pRadio->GetSel(), 1);
    // The next question clears the choice; an order byte past the wrong answers shows empty.
    Question(1, 1, 0, {9, 1, 2, 3});
    quiz->Update();
    EXPECT_EQ(quiz->pRadio->GetSel(), -1);
    EXPECT_EQ(Caption("dati", "d1"), "");
    EXPECT_EQ(Caption("dati", "time"), "");  // no running limit
    Click("dati", "k4");
    const auto sent = Sent();
    // Three taps but two packets: the refused k1 sent nothing. The payload is a single byte, 1 for
    // k2 and 3 for k4.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, WT::CMD_ANSWER);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{1});
    EXPECT_EQ(sent[1].payload, std::vector<uint8_t>{3});
}

// The question number is the server's: at the ends of the 32-bit range it shows without
// overflow, the most a caption holds.
TEST_F(QuizWindowTest, QuestionNumbersAtTheEndsOfTheRangeShowWithoutOverflow) {
    Connect();
    Feed(WT::CMD_STARTED, Bytes().i32(1));
    // The window shows index + 1, so INT32_MIN gives -2147483647 and -1 gives 0. INT32_MAX has no
    // successor in 32 bits and stays at 2147483647, the same text as for INT32_MAX - 1.
    const struct {
        int32_t index;
        const char* shown;
    } cases[] = {{INT32_MIN, "-2147483647/3"}, {-1, "0/3"},           {2, "3/3"},
                 {INT32_MAX - 1, "2147483647/3"}, {INT32_MAX, "2147483647/3"}};
    for (const auto& c : cases) {
        Question(c.index, 2, 20, {3, 1, 0, 2});
        quiz->Update();
        EXPECT_EQ(Caption("dati", "tishu"), c.shown) << c.index;
    }
}

TEST_F(QuizWindowTest, GivingUpAsksFirstAndCancelKeepsTheQuiz) {
    Connect();
    quiz->Open();
    MyMessageBox* box = pMainMenu->pMessageBox;
    Click("dati", "close");
    ASSERT_NE(box->pfnCallback, nullptr);
    // The second argument is the player's choice: 0 cancels, 1 confirms. The give-up packet goes
    // out on confirmation, not on the click on "close", and a new click is needed to ask again.
    box->pfnCallback(box->pParam, 0);
    EXPECT_TRUE(quiz->pForm->bOpened);
    EXPECT_TRUE(Sent().empty());
    Click("dati", "close");
    box->pfnCallback(box->pParam, 1);
    EXPECT_FALSE(quiz->pForm->bOpened);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, WT::CMD_GIVEUP);
}

TEST_F(QuizWindowTest, TheRankingShowsItsRowsOwnResultAndTheTimeLeft) {
    Connect();
    Bytes b;
    b.i32(12);  // more than the ten rows
    // The names come as one block of 20-byte fields, followed by a block of scores, rather than
    // row by row. The count of 12 is held to kRankRows when the list is drawn.
    for (int i = 0; i < WT::kRankRows; i++) b.text("p" + std::to_string(i), 20);
    for (int i = 0; i < WT::kRankRows; i++) b.i32(100 - i);
    b.i32(1);
    Feed(WT::CMD_RANKING, b);
    ASSERT_TRUE(ranking->pForm->bOpened);
    // Rank 0 means the player took no part, so the gift button is hidden. Other ranks show as they
    // are: 3 reads "3", with nothing added.
    center->nRank = 0;
    ranking->Update();
    ASSERT_NE(ranking->pForm->pFrame, nullptr);
    EXPECT_EQ(ranking->pForm->pFrame->GetFPCnt(), WT::kRankRows);
    EXPECT_EQ(Caption("datibang", "paiming"), GbkText("未参加"));
    EXPECT_FALSE(Comp("datibang", "jiangli")->bVisible);
    // Below an hour a begun minute counts as a whole one, so 59 seconds give 1 minute and 3599
    // give 60. From 3600 on, whole hours show and the rest is dropped: 7199 is still 1 hour.
    const struct {
        int secondsLeft;
        std::string shown;
    } times[] = {{59, GbkText("1分钟")},   {3599, GbkText("60分钟")}, {3600, GbkText("1小时")},
                 {7199, GbkText("1小时")}, {0, GbkText("0分钟")}};
    center->nRank = 3;
    for (const auto& t : times) {
        // nRankEnd is a moment on the xnGetSecCount() clock, not a duration, so it is set anew for
        // each case. Zero stands for no end and shows as 0 minutes.
        center->nRankEnd = t.secondsLeft ? int32_t(xnGetSecCount() + t.secondsLeft) : 0;
        ranking->Update();
        EXPECT_EQ(Caption("datibang", "time"), t.shown) << t.secondsLeft;
    }
    EXPECT_EQ(Caption("datibang", "paiming"), "3");
    Click("datibang", "jiangli");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, WT::CMD_GIFT);
}

} // namespace
