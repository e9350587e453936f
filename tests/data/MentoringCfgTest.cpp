/*
 * Checks the teacher level table and the couple gift and skill table as loaded from fixture files.
 * Teacher lookups take a mentoring value and answer with the level reached and the level to come,
 * either of which can be null. Gifts are looked up by number and skills by index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "TableFixture.h"
#include "core/xnList.h"
#include "data/MentoringCfg.h"

namespace {

class MentoringCfgTest : public TableFixture {};

TEST_F(MentoringCfgTest, TeacherLevelsByRunningThreshold)
{
    MentoringCfg mentor;
    mentor.LoadFile("cfg/MentoringCfg.txt"); // needval 100, 200, 300
    EXPECT_EQ(mentor.nExpAddID, 5);
    EXPECT_EQ(mentor.nGraduateGold, 1000);
    ASSERT_EQ(mentor.pList->nCount, 3);
    // cur and next are record indexes, -1 for null. The needed values add up to thresholds of 100,
    // 100 + 200 = 300 and 300 + 300 = 600, so 299 is still on the first level and 300 reaches the
    // second. At 600 and above both lookups give null, the current level included.
    const struct {
        int value, cur, next;
    } cases[] = {{50, -1, 0}, {100, 0, 1}, {299, 0, 1}, {300, 1, 2},
                 {599, 1, 2}, {600, -1, -1}, {5000, -1, -1}};
    for (const auto& c : cases) {
        MentoringBase* cur = mentor.GetCurBase(c.value);
        MentoringBase* next = mentor.GetNextBase(c.value);
        // The first record has byLevel 2, so subtracting 2 turns a level into its index.
        EXPECT_EQ(cur ? cur->byLevel - 2 : -1, c.cur) << c.value;
        EXPECT_EQ(next ? next->byLevel - 2 : -1, c.next) << c.value;
    }
    MentoringBase* first = mentor.GetNextBase(0);
    EXPECT_EQ(first->nThreshold, 100);
    EXPECT_STREQ(first->szName, GbkText("见习导师").c_str());
    ASSERT_EQ(first->exItems->nCount, 2);
    EXPECT_EQ(ItemOf<MentoringItem>(first->exItems, 1)->nItemID, 5002);
    EXPECT_EQ(ItemOf<MentoringItem>(first->exItems, 1)->nNum, 2);
    EXPECT_EQ(ItemOf<MentoringItem>(first->exItems, 1)->nPer, 200);

    // A long name keeps at most 20 bytes, cut before a character would split.
    std::string full = GbkText("A德高望重的传道授业解惑大宗师");
    // The leading A shifts the two-byte characters by one, so the twentieth byte is the first half
    // of one and 1 + 9 * 2 = 19 bytes stay.
    EXPECT_EQ(std::string(mentor.GetNextBase(100)->szName), full.substr(0, 19));
}

TEST_F(MentoringCfgTest, CoupleGiftsAndSkills)
{
    MarrySkillCfg marry;
    marry.LoadFile("cfg/MarrySkillCfg.txt");
    ASSERT_EQ(marry.pGiftList->nCount, 3);
    // Gifts are asked for from 1 and skills from 0: with three gifts number 4 is null, and with
    // two skills index 2 is.
    EXPECT_EQ(marry.GetGift(1)->nNeed, 10000);
    EXPECT_EQ(marry.GetGift(2)->nExp, 50);
    EXPECT_EQ(marry.GetGift(4), nullptr);

    ASSERT_EQ(marry.pSkillList->nCount, 2);
    MarrySkillBase* s = marry.GetSkill(0);
    EXPECT_EQ(s->strName, GbkText("心心相印"));
    EXPECT_EQ(s->strIcon, "marry_1.png");
    std::vector<std::pair<int, int>> levels;
    for (int k = 0; k < s->levels->nCount; k++)
        levels.push_back({ItemOf<MarrySkillLv>(s->levels, k)->nCost, ItemOf<MarrySkillLv>(s->levels, k)->nValue});
    EXPECT_EQ(levels, (std::vector<std::pair<int, int>>{{10, 5}, {20, 9}, {30, 0}}));
    EXPECT_STREQ(MarrySkillTypeText(s->nType), GbkText("增加物理攻击").c_str());
    // A type without a text gives an empty string and not null; STREQ would fail on null.
    EXPECT_STREQ(MarrySkillTypeText(5), "");

    MarrySkillBase* bare = marry.GetSkill(1); // no cost list: no levels
    EXPECT_EQ(bare->strName, GbkText("梦中情人"));
    EXPECT_EQ(bare->levels->nCount, 0);
    EXPECT_EQ(marry.GetSkill(2), nullptr);
}

} // namespace
