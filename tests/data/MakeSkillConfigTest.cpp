#include "TableFixture.h"

#include <vector>

#include "data/MakeSkillConfig.h"

namespace {
std::vector<int> ids(xnList* list) {
    std::vector<int> out;
    for (int i = 0; i < list->nCount; ++i) out.push_back(static_cast<MakeSkillTag*>(list->pItems[i])->id);
    list->Clear();
    return out;
}
} // namespace

class MakeSkillConfigTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        cfg.LoadFile("cfg/makeitem.txt");
        out = xnList::Create();
    }
    void TearDown() override {
        out->Free();
        TableFixture::TearDown();
    }
    MakeSkillConfig cfg;
    xnList* out = nullptr;
};

TEST_F(MakeSkillConfigTest, RecipesReadWithMaterials) {
    tempstring group(GbkText("药品").c_str());
    cfg.GetMakeList(1, 0, group, out);
    ASSERT_EQ(out->nCount, 2);
    auto* r = static_cast<MakeSkillTag*>(out->pItems[1]);
    EXPECT_EQ(r->id, 30);
    EXPECT_EQ(r->product, 1001);
    EXPECT_EQ(r->productCount, 5);
    EXPECT_EQ(r->level, 10);
    EXPECT_EQ(r->target1, 8);
    EXPECT_EQ(r->target2, 6);
    EXPECT_EQ(r->vigor, 5);
    EXPECT_EQ(r->gold, 100);
    ASSERT_EQ(r->pListNeed->nCount, 2);
    EXPECT_EQ(static_cast<MakeSkillNeed*>(r->pListNeed->pItems[0])->item, 2001);
    EXPECT_EQ(static_cast<MakeSkillNeed*>(r->pListNeed->pItems[0])->count, 3);
    EXPECT_EQ(static_cast<MakeSkillNeed*>(r->pListNeed->pItems[1])->count, 0);
}

TEST_F(MakeSkillConfigTest, ListsByGroupJobAndAscendingId) {
    const std::string drugs = GbkText("药品"), weapons = GbkText("武器"), fallback = GbkText("缺省");
    struct Case { int skill; int job; std::string group; std::vector<int> ids; std::string groupAfter; };
    const std::vector<Case> cases = {
        {1, 1, drugs, {10, 30}, drugs},        // later 10 replaced the job-1-only one; ascending ids
        {1, 2, weapons, {20}, weapons},
        {1, 3, "nosuch", {}, fallback},        // unknown group: the skill's first group in byte order
        {1, 40, drugs, {}, drugs},             // a job of 32 or more matches nothing
        {5, 0, drugs, {}, drugs},              // skill above 4: nothing, group kept
        {7, 0, drugs, {}, drugs},              // stored but never listed
        {2, 0, "x", {}, "x"},                  // skill without recipes
    };
    for (const auto& c : cases) {
        tempstring group(c.group.c_str());
        cfg.GetMakeList(c.skill, c.job, group, out);
        EXPECT_EQ(ids(out), c.ids) << c.skill << "/" << c.job;
        EXPECT_EQ(std::string(group.c_str()), c.groupAfter) << c.skill << "/" << c.job;
    }
    // The recipe without "sort" and "job1" sits in the default group and is listed for no job.
    const MakeSkillConfig::GroupMap* groups = cfg.GetGroups(1);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->size(), 3u);
    EXPECT_EQ(std::string(groups->begin()->first.c_str()), fallback);
    EXPECT_EQ(groups->begin()->second.begin()->second->jobMask, 0u);
    EXPECT_EQ(cfg.GetGroups(2), nullptr);
}
