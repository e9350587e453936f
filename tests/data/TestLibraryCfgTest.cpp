/*
 * Checks the quiz question bank, then the quiz schedule with its awards by star and by rank. Each
 * test loads fixture files into local tables and reads records back through the lookups, which
 * answer null for a number they do not hold. Chinese text is compared through GbkText, since the
 * tables keep the bytes of their files.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TableFixture.h"
#include "data/TestLibraryCfg.h"

namespace {

class TestLibraryCfgTest : public TableFixture {};

TEST_F(TestLibraryCfgTest, QuestionsAndAnswerSlots)
{
    TestLibraryCfg bank;
    // Asked before loading: an empty bank answers null instead of drawing from zero questions.
    EXPECT_EQ(bank.RandTest(), nullptr);
    bank.LoadFile("cfg/TestLibrary.txt");
    TestQuestion* q = bank.GetTest(1);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->strQuestion, GbkText("天下第一剑是哪一把?"));
    EXPECT_EQ(q->nStar, 2);
    EXPECT_EQ(q->GetSlotText(1), GbkText("轩辕剑"));
    EXPECT_EQ(q->GetSlotText(2), GbkText("倚天剑"));
    EXPECT_EQ(q->GetSlotText(4), GbkText("干将"));
    EXPECT_EQ(q->GetSlotText(0), nullptr);
    EXPECT_EQ(q->GetSlotText(5), nullptr);

    TestQuestion* bare = bank.GetTest(2);
    EXPECT_EQ(bare->strAnswer, GbkText("选项"));
    EXPECT_EQ(bare->strChoose[2], GbkText("选项"));
    EXPECT_EQ(bare->nStar, 1);
    EXPECT_EQ(bank.GetTest(3), nullptr);
    TestQuestion* any = bank.RandTest();
    // The draw is random, so either question is accepted.
    EXPECT_TRUE(any == q || any == bare);
}

TEST_F(TestLibraryCfgTest, QuizSettingsAndAwards)
{
    TestAwardCfg quiz;
    quiz.LoadFile("cfg/TestAward.txt");
    EXPECT_EQ(quiz.nCount, 10); // no "count": ten questions
    EXPECT_EQ(quiz.nStartH, 20);
    EXPECT_EQ(quiz.nStartM, 50);
    EXPECT_EQ(quiz.nEndH, 20);
    EXPECT_EQ(quiz.nEndM, 70); // kept as read, not carried into the hour

    // Stars count from 1, so 0 is outside, while ranks below count from 0 and have their first
    // award there.
    EXPECT_EQ(quiz.GetAwardByStar(0), nullptr);
    ASSERT_NE(quiz.GetAwardByStar(3), nullptr);
    EXPECT_EQ(quiz.GetAwardByStar(4), nullptr);
    EXPECT_EQ(quiz.GetAwardByStar(1)->nExp, 1000);
    EXPECT_EQ(quiz.GetAwardByStar(2)->nExp, 1);
    EXPECT_EQ(quiz.GetAwardByStar(3)->nMoney, 1);

    TestAward* firstRank = quiz.GetAwardByRank(0);
    ASSERT_NE(firstRank, nullptr);
    EXPECT_EQ(firstRank->nMoney, 500);
    // Comparing as a vector checks the length, the values and their order at once.
    EXPECT_EQ(IntsOf(firstRank->items), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(quiz.GetAwardByRank(1)->nMoney, 1);
    EXPECT_EQ(quiz.GetAwardByRank(1)->items->nCount, 0);
    EXPECT_EQ(quiz.GetAwardByRank(2), nullptr);
    EXPECT_EQ(quiz.GetAwardByRank(-1), nullptr);

    TestAwardCfg none;
    none.LoadFile("cfg/missing.txt");
    // A missing file leaves 0, not the ten that a file without "count" gets, so the two cases stay
    // distinct.
    EXPECT_EQ(none.nCount, 0);
}

} // namespace
