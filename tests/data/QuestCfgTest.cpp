/*
 * Checks how the quest table turns its sections into quest lines, and a quest into targets,
 * rewards, drops, prerequisites and flags per country and job. A quest can be reached through the
 * list of lines and the quest list of its line, or by id across the lines. Null is the answer for
 * an id that is not found.
 */
#include "TableFixture.h"

#include "data/QuestCfg.h"

class QuestCfgTest : public TableFixture {};

TEST_F(QuestCfgTest, LinesTargetsRewardsAndDigits) {
    QuestCfg cfg;
    cfg.LoadFile("cfg/questcfg.txt");
    ASSERT_EQ(cfg.pListLine->nCount, 3);  // lines 1, 2, 0 in order of first occurrence
    auto* line1 = static_cast<QuestLine*>(cfg.pListLine->pItems[0]);
    EXPECT_EQ(line1->line, 1);
    ASSERT_EQ(line1->pListQuest->nCount, 2);
    EXPECT_EQ(static_cast<QuestObj*>(line1->pListQuest->pItems[1])->id, 2);
    EXPECT_EQ(static_cast<QuestLine*>(cfg.pListLine->pItems[2])->line, 0);

    QuestObj* q = cfg.GetQuestByID(1);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->name, GbkText("初入江湖"));
    EXPECT_EQ(q->takerNpc, 11);
    const uint8_t countries[3] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q->countries[i], countries[i]) << i;
    const uint8_t jobs[5] = {1, 1, 0, 0, 0};  // "11": the jobs past the value are not allowed
    for (int i = 0; i < 5; ++i) EXPECT_EQ(q->jobs[i], jobs[i]) << i;
    // This list holds pointers to std::string and not to a record type, hence the extra
    // dereference below.
    ASSERT_EQ(q->pListGiverDlg->nCount, 2);
    EXPECT_EQ(*static_cast<std::string*>(q->pListGiverDlg->pItems[1]), "txt");

    ASSERT_EQ(q->pListTarget->nCount, 4);
    // The target of kind 2 holds 0 without using up a counter, so the other three are numbered 0,
    // 1 and 2 and counterCount is 3 for four targets. A counter of 0 alone therefore does not tell
    // whether a target counts.
    const uint8_t counters[4] = {0, 0, 1, 2};  // kinds 1, 2, 1, 3
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<QuestTarget*>(q->pListTarget->pItems[i])->counter, counters[i]) << i;
    EXPECT_EQ(q->counterCount, 3);
    EXPECT_EQ(static_cast<QuestTarget*>(q->pListTarget->pItems[0])->text, GbkText("击败野狼"));
    EXPECT_EQ(static_cast<QuestTarget*>(q->pListTarget->pItems[1])->text, "QCondtion");
    ASSERT_EQ(q->pListDrop->nCount, 1);
    EXPECT_EQ(static_cast<QuestDrop*>(q->pListDrop->pItems[0])->chance, 10000);
    EXPECT_EQ(q->exp, 100);
    EXPECT_EQ(q->gold, 0);
    ASSERT_EQ(q->pListReward->nCount, 2);  // the entry with item and count 0 is dropped
    EXPECT_EQ(static_cast<QuestReward*>(q->pListReward->pItems[1])->item, 30);

    QuestObj* second = cfg.GetQuestByID(50);  // line 2 occurs before line 0
    EXPECT_EQ(second->name, GbkText("第二条线"));
    ASSERT_EQ(second->pListPrereq->nCount, 1);
    EXPECT_EQ(static_cast<QuestPrereq*>(second->pListPrereq->pItems[0])->step, 3);
    EXPECT_EQ(second->exp, 1);
    EXPECT_EQ(second->countries[1], 1);  // default "111"
    EXPECT_EQ(second->giverText, "unkown");
    EXPECT_EQ(cfg.GetQuestByID(3), nullptr);
}
