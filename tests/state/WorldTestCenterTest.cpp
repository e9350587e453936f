/*
 * Feeds hand-built packets to the quiz center and checks its fields, the requests it sends and the
 * windows it opens or closes. Feed goes to the player's own testCenter under the wire group, and
 * Sent returns what went out in that group. Deadlines are compared with the test clock, which the
 * cases move by hand. Question and ranking packets cut one byte short must leave the stored state
 * as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CenterFixture.h"
#include "core/xnTime.h"
#include "ui/DForm.h"
#include "windows/activity/WTestMenu.h"
#include "windows/activity/WTestRankMenu.h"
#include "data/TestLibraryCfg.h"
#include "state/WorldTestCenter.h"

namespace {

using WT = WorldTestCenter;

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ANSWER = 1;
constexpr uint8_t CMD_GIFT = 6;
constexpr uint8_t CMD_GIVEUP = 4;
constexpr uint8_t CMD_QUESTION = 0;
constexpr uint8_t CMD_RANKING = 5;
constexpr uint8_t CMD_START = 2;
constexpr uint8_t CMD_STARTED = 3;
constexpr uint8_t kGroup = 203;
// Six 32-bit numbers, the finished byte and four order bytes: 24 + 1 + 4.
constexpr size_t kQuestionSize = 29;
// Count, ten names of 20 bytes, ten scores and the minutes: 4 + 200 + 40 + 4.
constexpr size_t kRankingSize = 248;
}  // namespace wire

class WorldTestTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        center = player->testCenter;
    }
    // Score 40, 3 right, rank 7 and the order 2, 1, 4, 0 are fixed, and the first test checks
    // them; the arguments are what the cases vary.
    Bytes Question(int32_t index, int32_t id, uint8_t finished, int32_t seconds) {
        Bytes b;
        b.i32(index).i32(40).i32(id).u8(finished).i32(3).i32(seconds).i32(7).u8(2).u8(1).u8(4).u8(0);
        return b;
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) { return CenterFixture::Feed(center, wire::kGroup, cmd, payload); }
    WT* center = nullptr;
};

TEST_F(WorldTestTest, AQuestionSetsItsDeadlineOnTheWallClock) {
    // Without question 1 in the table, the pointer comparison below would pass with null on both
    // sides.
    ASSERT_NE(TestLibraryCfg::GetInstance()->GetTest(1), nullptr);
    EXPECT_EQ(Feed(wire::CMD_QUESTION, Question(2, 1, 0, 20)), 1);
    EXPECT_EQ(center->nIndex, 2);
    EXPECT_EQ(center->nScore, 40);
    EXPECT_EQ(center->nRight, 3);
    EXPECT_EQ(center->nRank, 7);
    EXPECT_EQ(center->pQuestion, TestLibraryCfg::GetInstance()->GetTest(1));
    EXPECT_EQ(center->byFinished, 0);
    EXPECT_EQ(center->byNewQuestion, 1);
    EXPECT_EQ(std::vector<int>(center->byOrder, center->byOrder + 4), (std::vector<int>{2, 1, 4, 0}));
    EXPECT_EQ(center->nDeadline, int32_t(xnGetSecCount() + 20));
    EXPECT_EQ(center->GetTimeLeft(), 20);
    // 19 of the 20 seconds gone leave 1, and one more second leaves 0.
    clock.advanceMs(19000);
    EXPECT_EQ(center->GetTimeLeft(), 1);
    clock.advanceMs(1000);
    EXPECT_EQ(center->GetTimeLeft(), 0);
    // No limit, and an id the table lacks shows no question.
    Feed(wire::CMD_QUESTION, Question(3, 99999, 0, 0));
    // Zero seconds are kept as deadline 0 rather than as the current time.
    EXPECT_EQ(center->nDeadline, 0);
    EXPECT_EQ(center->GetTimeLeft(), 0);
    EXPECT_EQ(center->pQuestion, nullptr);
    // A server count of seconds past 32 bits of wall time is held at the largest time.
    Feed(wire::CMD_QUESTION, Question(3, 0, 0, INT32_MAX));
    EXPECT_EQ(center->nDeadline, INT32_MAX);
    // One byte short: the old question stays.
    center->byNewQuestion = 0;
    Feed(wire::CMD_QUESTION, Bytes(Question(5, 1, 0, 9)).cut(wire::kQuestionSize - 1));
    // Index 5 would show here if any part of the short packet had been taken over.
    EXPECT_EQ(center->nIndex, 3);
    EXPECT_EQ(center->byNewQuestion, 0);
}

TEST_F(WorldTestTest, AnswersGoOnlyForARunningQuestionAndSlot) {
    // Finished starts at 1: nothing before the first question.
    EXPECT_EQ(center->AnswerQuestion(0), 0);
    // Index 9 can still be answered, with a slot from 0 to 3; index 10 below is refused even
    // though its slot is valid.
    Feed(wire::CMD_QUESTION, Question(9, 1, 0, 10));
    EXPECT_EQ(center->AnswerQuestion(4), 0);
    EXPECT_EQ(center->AnswerQuestion(3), 1);
    Feed(wire::CMD_QUESTION, Question(10, 1, 0, 10));
    EXPECT_EQ(center->AnswerQuestion(0), 0);
    Feed(wire::CMD_QUESTION, Question(1, 1, 1, 10));
    EXPECT_EQ(center->AnswerQuestion(0), 0);
    center->RequestStart();
    center->RequestGiveup();
    center->RequestForGift();
    const auto sent = Sent(wire::kGroup);
    // Four packets are one answer and three requests, so the refused answers sent nothing. The
    // answer carries the slot itself, 3, and not the order value 0 stored for that slot.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_ANSWER);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{3});
    EXPECT_EQ(sent[1].cmd, wire::CMD_START);
    EXPECT_EQ(sent[2].cmd, wire::CMD_GIVEUP);
    EXPECT_EQ(sent[3].cmd, wire::CMD_GIFT);
}

TEST_F(WorldTestTest, StartResultsTipOnlyForPauseAndAbort) {
    const struct { int32_t result; std::string tip; } cases[] = {
        {1, ""},
        {0, ""},
        {-1, ""},
        {-2, "\xbb\xee\xb6\xaf\xd2\xd1\xb1\xbb\xd4\xdd\xcd\xa3\xa3\xac\xc7\xeb\xc9\xd4\xba\xf2\xd4\xd9\xca\xd4"},
        {-3, "\xbb\xee\xb6\xaf\xd2\xe2\xcd\xe2\xd6\xd0\xd6\xb9\xa3\xac\xc7\xeb\xc9\xd4\xba\xf2\xd4\xd9\xca\xd4"},
    };
    DForm* quiz = pMainMenu->pWTestMenu->pForm;
    ASSERT_NE(quiz, nullptr);
    for (const auto& c : cases) {
        // Closed before each case, so an open form can come from this packet alone.
        quiz->Close();
        EXPECT_EQ(Feed(wire::CMD_STARTED, Bytes().i32(c.result)), 1);
        EXPECT_EQ(LastTip(), c.tip) << c.result;
        EXPECT_EQ(quiz->bOpened, c.result == 1) << c.result;  // only a started quiz opens its window
    }
    // Two bytes, the low half of -2, are too few for a result: the packet is handled, but without
    // a tip.
    EXPECT_EQ(Feed(wire::CMD_STARTED, Bytes().u16(0xFFFE)), 1);
    EXPECT_EQ(LastTip(), "");
}

TEST_F(WorldTestTest, TheRankingKeepsTenTerminatedRows) {
    Bytes b;
    // Claims 12 rows while the packet carries ten, so the stored count must be held at 10.
    b.i32(12);
    for (int i = 0; i < WT::kRankRows; i++) b.text(i == 0 ? std::string(20, 'n') : "row" + std::to_string(i), 20);
    for (int i = 0; i < WT::kRankRows; i++) b.i32(100 - i);
    b.i32(30);
    DForm* quiz = pMainMenu->pWTestMenu->pForm;
    DForm* ranking = pMainMenu->pWTestRankMenu->pForm;
    ASSERT_TRUE(quiz && ranking);
    pMainMenu->pWTestMenu->Open();
    Feed(wire::CMD_RANKING, Bytes(b).cut(wire::kRankingSize - 1));  // short: the quiz stays
    EXPECT_TRUE(quiz->bOpened);
    EXPECT_FALSE(ranking->bOpened);
    EXPECT_EQ(Feed(wire::CMD_RANKING, b), 1);
    EXPECT_FALSE(quiz->bOpened);  // the ranking replaces the quiz
    EXPECT_TRUE(ranking->bOpened);
    EXPECT_EQ(center->nRankCnt, WT::kRankRows);
    EXPECT_EQ(std::string(center->szRankName[0]), std::string(19, 'n'));
    EXPECT_EQ(std::string(center->szRankName[9]), "row9");
    // Row 9 scores 100 - 9 = 91, and the 30 minutes become 1800 seconds from now.
    EXPECT_EQ(center->nRankScore[9], 91);
    EXPECT_EQ(center->nRankEnd, int32_t(xnGetSecCount() + 1800));
    // Minutes that would overflow 32 bits of seconds are held; a negative count shows none.
    Bytes c;
    c.i32(-4);
    for (int i = 0; i < WT::kRankRows; i++) c.text("", 20);
    for (int i = 0; i < WT::kRankRows; i++) c.i32(0);
    c.i32(INT32_MAX);
    Feed(wire::CMD_RANKING, c);
    EXPECT_EQ(center->nRankCnt, 0);
    EXPECT_EQ(center->nRankEnd, INT32_MAX);
    // Taking over this packet would bring the count back to 10, so 0 shows that it was dropped.
    Feed(wire::CMD_RANKING, Bytes(b).cut(wire::kRankingSize - 1));
    EXPECT_EQ(center->nRankCnt, 0);
    EXPECT_EQ(Feed(7, {}), 0);
}

} // namespace
