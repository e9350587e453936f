/*
 * Checks the skill table with its levels, the skill lists per job, and the state table with its
 * flags and modifiers. The job file refers to skills by id, so LoadFile must have filled a
 * SkillConfig before LoadFileJob can resolve anything; the state table loads on its own. The
 * lookups tried here give null for an unknown id, level or slot.
 */
#include "TableFixture.h"

#include "data/SkillConfig.h"
#include "data/StateConfig.h"

class SkillStateConfigTest : public TableFixture {};

TEST_F(SkillStateConfigTest, SkillsLevelsAndDefaults) {
    SkillConfig cfg;
    cfg.LoadFile("cfg/SkillConfig.txt");
    SkillBase* fire = cfg.GetSkillBase(101);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->name, GbkText("火球术"));
    EXPECT_EQ(fire->mpcost, 20);
    ASSERT_EQ(fire->pListState->nCount, 1);
    EXPECT_EQ(static_cast<SkillState*>(fire->pListState->pItems[0])->stateid, 5100);
    ASSERT_EQ(fire->pListLv->nCount, 3);
    EXPECT_EQ(fire->GetSELv(1, false)->lvdesc, GbkText("造成$1点伤害"));
    EXPECT_EQ(fire->GetSELv(2, false)->lvdesc, GbkText("不详"));
    EXPECT_EQ(fire->GetSELv(3, false)->lvstl, 2);

    struct Case { unsigned char level; bool clamp; int cooldown; };  // -1: null
    // Levels count from 1, so 0 is null even when clamped. Past the top level 3 the answer is null
    // without clamping and level 3, with its 800, when clamped; 255 is the largest level the
    // argument can hold.
    const Case cases[] = {{0, true, -1}, {1, false, 1000}, {2, false, 900}, {4, false, -1}, {4, true, 800}, {255, true, 800}};
    for (const auto& c : cases) {
        SEffLvInfo* lv = fire->GetSELv(c.level, c.clamp);
        EXPECT_EQ(lv ? lv->lvcd : -1, c.cooldown) << int(c.level) << " " << c.clamp;
    }

    SkillBase* plain = cfg.GetSkillBase(103);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->atkrange, 300);
    EXPECT_EQ(plain->aoetype, 1);
    EXPECT_EQ(plain->lvpoint, 1);
    // Clamping needs a level to fall back on, so an empty level list gives null even with it.
    EXPECT_EQ(plain->GetSELv(1, true), nullptr);  // no "lvcnt": no levels at all
    EXPECT_EQ(cfg.GetSkillBase(102)->atkrange, 9999);
    EXPECT_EQ(cfg.GetSkillBase(101)->name, GbkText("火球术"));  // earlier duplicate wins
    // 65637 equals 101 in its low 16 bits; the id must be compared in full or skill 101 would
    // answer.
    EXPECT_EQ(cfg.GetSkillBase(65536 + 101), nullptr);
    EXPECT_EQ(cfg.GetSkillBase(-1), nullptr);
}

TEST_F(SkillStateConfigTest, JobListsSkipUnknownSkills) {
    SkillConfig cfg;
    cfg.LoadFileJob("cfg/jobskill.txt");  // before the skills: nothing resolves
    // Unknown ids are skipped and not stored as null entries, so the lists stay empty.
    for (int j = 0; j < SkillConfig::JOB_COUNT; ++j) EXPECT_EQ(cfg.pListJob[j]->nCount, 0);
    cfg.LoadFile("cfg/SkillConfig.txt");
    // The job file is read a second time now that the skills exist, since the first pass left
    // nothing in the lists.
    cfg.LoadFileJob("cfg/jobskill.txt");
    EXPECT_EQ(cfg.GetJobSkill(1, 0)->id, 101);
    EXPECT_EQ(cfg.GetJobSkill(1, 1)->id, 102);
    EXPECT_EQ(cfg.GetJobSkill(1, 2), nullptr);
    EXPECT_EQ(cfg.GetJobSkill(0, 0)->id, 103);
    EXPECT_EQ(cfg.GetJobSkill(3, 0)->id, 102);  // slot 12 fills the first free place
    EXPECT_EQ(cfg.pListJob[2]->nCount, 0);
    EXPECT_EQ(cfg.pListJob[4]->nCount, 0);      // the sixth section is not read
    // Job 5 is one past the last list, index 4, so the lookup has to check its range before it
    // indexes pListJob.
    EXPECT_EQ(cfg.GetJobSkill(5, 0), nullptr);
}

TEST_F(SkillStateConfigTest, StatesFlagsModifiersAndDuplicates) {
    StateConfig cfg;
    cfg.LoadFile("cfg/StateConfig.txt");
    ASSERT_EQ(cfg.pList->nCount, 4);
    StateBase* poison = cfg.GetStateBase(5100);
    ASSERT_NE(poison, nullptr);
    EXPECT_EQ(poison->icon, 7);  // the first of the two 5100 sections
    EXPECT_EQ(poison->name, GbkText("中毒"));
    EXPECT_EQ(poison->eff, 101);
    EXPECT_EQ(poison->effex, 102);
    ASSERT_EQ(poison->pListModifier->nCount, 2);
    auto* m1 = static_cast<StateModifier*>(poison->pListModifier->pItems[0]);
    auto* m2 = static_cast<StateModifier*>(poison->pListModifier->pItems[1]);
    EXPECT_EQ(m1->spmtype, 4);
    EXPECT_EQ(m1->spmpper, -500);
    EXPECT_EQ(m1->spmval, 10);
    EXPECT_EQ(m2->spmtype, 0);  // keys missing for the second entry
    EXPECT_EQ(m2->spmpper, 0);

    struct Case { unsigned short id; uint8_t flags[8]; };
    // Flags go by position: GetFlag counts from 1, so flag k is the kth digit and is expected at
    // flags[k - 1]. The default has seven digits for eight flags, and flag 8 still reads 0.
    const Case cases[] = {
        {5100, {0, 0, 0, 0, 0, 0, 0, 1}},  // "00000001": flag 8 only
        {5200, {1, 0, 0, 0, 0, 0, 0, 0}},  // "1": flag 1, the rest past the end stay 0
        {5300, {0, 0, 0, 0, 0, 0, 0, 0}},  // default "0000000"
    };
    for (const auto& c : cases)
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(cfg.GetStateBase(c.id)->GetFlag(k), c.flags[k - 1]) << c.id << " flag " << k;

    StateBase* bare = cfg.GetStateBase(5300);
    EXPECT_EQ(bare->icon, 1);
    EXPECT_EQ(bare->time, 3000);
    EXPECT_EQ(bare->syncclient, 1);
    // A key that is present but empty reads as 0, which differs from the 3000 that state 5300 has
    // above.
    EXPECT_EQ(cfg.GetStateBase(5200)->time, 0);  // present and empty
    EXPECT_EQ(cfg.GetStateBase(1), nullptr);
}
