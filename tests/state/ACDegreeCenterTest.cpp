#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CenterFixture.h"
#include "data/GameActivityCfg.h"
#include "state/ACDegreeCenter.h"
#include "windows/activity/ACBossMenu.h"

namespace {

using DC = ACDegreeCenter;

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_AWARD = 9;
constexpr uint8_t CMD_BOSSES = 19;
constexpr uint8_t CMD_DEGREE = 7;
constexpr uint8_t CMD_LEVEL = 8;
constexpr uint8_t kGroup = 203;
}  // namespace wire

// Tasks worth 10, 20 and 30 points; levels at 10, 30, 50 and 60 points.
class ACDegreeTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        table = ActiveDegree::GetInstance();
        ASSERT_NE(table, nullptr);
        saved.assign(table->pTaskList->pItems, table->pTaskList->pItems + table->pTaskList->nCount);
        table->pTaskList->Clear();
        for (int p : {10, 20, 30}) {
            tasks.push_back(new ActiveDegreeTask());
            tasks.back()->nPoint = p;
            table->pTaskList->Add(tasks.back());
        }
        const int points[ACTIVE_DEGREE_LEVELS] = {10, 30, 50, 60};
        for (int i = 0; i < ACTIVE_DEGREE_LEVELS; i++) {
            savedLevels[i] = table->levels[i].nPoint;
            table->levels[i].nPoint = points[i];
        }
        center = player->degreeCenter;
    }
    void TearDown() override {
        table->pTaskList->Clear();
        for (void* t : saved) table->pTaskList->Add(t);
        for (ActiveDegreeTask* t : tasks) delete t;
        for (int i = 0; i < ACTIVE_DEGREE_LEVELS; i++) table->levels[i].nPoint = savedLevels[i];
        CenterFixture::TearDown();
    }
    int Degree(const Bytes& b) { return Feed(center, wire::kGroup, wire::CMD_DEGREE, b); }
    std::vector<int> Entries() {
        std::vector<int> out;
        for (int i = 0; i < center->pList->nCount; i++) {
            auto* e = static_cast<ACDegreeData*>(center->pList->pItems[i]);
            out.push_back(e->byVariant * 10000 + e->byCount * 100 + e->byDone);
        }
        return out;
    }

    ActiveDegree* table = nullptr;
    std::vector<void*> saved;
    std::vector<ActiveDegreeTask*> tasks;
    int savedLevels[ACTIVE_DEGREE_LEVELS] = {};
    DC* center = nullptr;
};

TEST_F(ACDegreeTest, ListsReplaceAndSingleEntriesUpdateInPlace) {
    // One entry on an empty list is appended whatever its index says.
    EXPECT_EQ(Degree(Bytes().i32(1).u8(0).u8(7).u8(1).u8(2).u8(0)), 1);
    EXPECT_EQ(Entries(), (std::vector<int>{10200}));
    EXPECT_EQ(center->byChanged, 1);
    Degree(Bytes().i32(5).u8(1).u8(0).u8(0).u8(1).u8(1).u8(0).u8(2).u8(1).u8(0).u8(3).u8(0).u8(0).u8(4).u8(0).u8(0)
                  .u8(5).u8(0));
    EXPECT_EQ(Entries(), (std::vector<int>{101, 201, 300, 400, 500}));
    // n = 2 replaces the five by two.
    Degree(Bytes().i32(2).u8(1).u8(0).u8(1).u8(9).u8(1).u8(2).u8(8).u8(0));
    EXPECT_EQ(Entries(), (std::vector<int>{10901, 20800}));
    // An index equal to the count changes no entry, but the level and the flag follow.
    center->byChanged = 0;
    Degree(Bytes().i32(1).u8(3).u8(2).u8(5).u8(5).u8(5));
    EXPECT_EQ(Entries(), (std::vector<int>{10901, 20800}));
    EXPECT_EQ(center->byLevel, 3);
    EXPECT_EQ(center->byChanged, 1);
    Degree(Bytes().i32(1).u8(3).u8(1).u8(4).u8(4).u8(1));
    EXPECT_EQ(Entries(), (std::vector<int>{10901, 40401}));
    // n of 0 or less empties the list.
    Degree(Bytes().i32(-3).u8(0).u8(0));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ACDegreeTest, CountsAndPayloadsOnlyAsFarAsWholeEntriesCame) {
    // A count of 1000 with two and a half entries reads two.
    Degree(Bytes().i32(1000).u8(2).u8(0).u8(1).u8(1).u8(1).u8(2).u8(2).u8(0).u8(3).u8(3));
    EXPECT_EQ(Entries(), (std::vector<int>{10101, 20200}));
    // A single update whose entry was cut keeps the entries and takes the level.
    Degree(Bytes().i32(1).u8(4).u8(0).u8(9).u8(9));
    EXPECT_EQ(Entries(), (std::vector<int>{10101, 20200}));
    EXPECT_EQ(center->byLevel, 4);
    // Shorter than the head: nothing changes.
    center->byChanged = 0;
    Degree(Bytes().i32(0).u8(1));
    EXPECT_EQ(center->byLevel, 4);
    EXPECT_EQ(center->byChanged, 0);
    EXPECT_EQ(Feed(center, wire::kGroup, wire::CMD_LEVEL, Bytes().u8(2)), 1);
    EXPECT_EQ(center->byLevel, 2);
    EXPECT_EQ(Feed(center, wire::kGroup, wire::CMD_LEVEL, {}), 1);
    EXPECT_EQ(center->byLevel, 2);
    // The wheel's and the quiz's commands are for the other centers of the group.
    EXPECT_EQ(Feed(center, wire::kGroup, 15, Bytes().i32(1)), 0);
    EXPECT_EQ(Feed(center, 52, wire::CMD_DEGREE, Bytes().i32(0).u8(0).u8(0)), 0);
}

TEST_F(ACDegreeTest, TheClaimGoesOutOnlyAboveTheClaimedLevel) {
    // Nothing done: CheckLevel of 0 is 0.
    Degree(Bytes().i32(3).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0));
    EXPECT_EQ(center->RequestForAward(), 0);
    EXPECT_EQ(LastTip(), "\xc3\xbb\xd3\xd0\xbd\xb1\xc0\xf8\xbf\xc9\xd2\xd4\xc1\xec\xc8\xa1");
    // Tasks 1 and 2 done: 30 points reach level 2.
    Degree(Bytes().i32(3).u8(2).u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0));
    EXPECT_EQ(center->GetPoints(), 30);
    EXPECT_EQ(center->RequestForAward(), 0);
    EXPECT_NE(LastTip(), "");
    Feed(center, wire::kGroup, wire::CMD_LEVEL, Bytes().u8(1));
    EXPECT_EQ(center->RequestForAward(), 1);
    EXPECT_EQ(LastTip(), "");
    // Entries past the table's tasks add nothing.
    Degree(Bytes().i32(4).u8(3).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(1));
    EXPECT_EQ(center->GetPoints(), 0);
    const auto sent = Sent(wire::kGroup);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_AWARD);
}

TEST_F(ACDegreeTest, LivingBossesJoinTheBossWindowsListUpToItsCap) {
    // The main menu may not build the boss window yet; the test gives it one for its own life.
    std::unique_ptr<ACBossMenu> own;
    if (!pMainMenu->pACBossMenu) {
        own.reset(new ACBossMenu());
        pMainMenu->pACBossMenu = own.get();
    }
    ACBossMenu* menu = pMainMenu->pACBossMenu;
    auto alive = [&] {
        std::vector<int> out;
        for (int i = 0; i < menu->pListAlive->nCount; i++) out.push_back(int(uintptr_t(menu->pListAlive->pItems[i])));
        return out;
    };
    auto bosses = [&](const Bytes& b) { return Feed(center, wire::kGroup, wire::CMD_BOSSES, b); };
    EXPECT_EQ(bosses(Bytes().i32(2).u16(301).u16(302)), 1);
    EXPECT_EQ(alive(), (std::vector<int>{301, 302}));
    // A count beyond the payload takes the whole ids that came; a short head changes nothing.
    EXPECT_EQ(bosses(Bytes().i32(9).u16(303).u8(1)), 1);
    EXPECT_EQ(bosses(Bytes().u16(1)), 1);
    EXPECT_EQ(bosses(Bytes().i32(-1).u16(1)), 1);
    EXPECT_EQ(alive(), (std::vector<int>{301, 302, 303}));
    // At the cap the oldest ids give way.
    Bytes many;
    many.i32(DC::kMaxBosses - 2);
    for (int i = 0; i < DC::kMaxBosses - 2; i++) many.u16(uint32_t(1000 + i));
    bosses(many);
    EXPECT_EQ(int(alive().size()), DC::kMaxBosses);
    EXPECT_EQ(alive().front(), 302);
    bosses(Bytes().i32(1).u16(7));
    EXPECT_EQ(int(alive().size()), DC::kMaxBosses);
    EXPECT_EQ(alive().front(), 303);
    EXPECT_EQ(alive().back(), 7);
    if (own) pMainMenu->pACBossMenu = nullptr;
}

} // namespace
