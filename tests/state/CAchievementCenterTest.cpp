#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CenterFixture.h"
#include "data/AchievementCfg.h"
#include "state/CAchievementCenter.h"

namespace {

using AC = CAchievementCenter;

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_COMPLETED = 22;
constexpr uint8_t CMD_GIFT = 23;
constexpr uint8_t CMD_LIST = 20;
constexpr uint8_t CMD_ONE = 21;
constexpr uint8_t kGroup = 203;
constexpr size_t kRecordSize = 17;
}  // namespace wire

Bytes& record(Bytes& b, int32_t id, int32_t count, uint8_t done, int32_t floor, int32_t group) {
    return b.i32(id).i32(count).u8(done).i32(floor).i32(group);
}

// Achievements 1 (10 points) and 2 (25 points) on floor 11 of group 5, which holds two;
// rewards: 30 points, floor 11, group 5, floor 99 (missing), an unknown kind.
class AchievementTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        table = AchievementCfg::GetInstance();
        ASSERT_NE(table, nullptr);
        for (xnList* l : Lists()) {
            saved.emplace_back(l->pItems, l->pItems + l->nCount);
            l->Clear();
        }
        objs.push_back(new AchieveObj{"a", 1, 11, "", "", 10, 3});
        objs.push_back(new AchieveObj{"b", 2, 11, "", "", 25, 1});
        for (AchieveObj* o : objs) table->pObjList->Add(o);
        floor.reset(new AchieveFloor{"f", 11, 5, 2});
        table->pFloorList->Add(floor.get());
        group.reset(new AchieveGroup{"g", 5, 1, 2});
        table->pGroupList->Add(group.get());
        const struct { unsigned char type; int value; } awards[] = {
            {ACHIEVE_AWARD_POINTS, 30}, {ACHIEVE_AWARD_FLOOR, 11}, {ACHIEVE_AWARD_GROUP, 5},
            {ACHIEVE_AWARD_FLOOR, 99}, {7, 0}};
        for (const auto& a : awards) {
            AchieveAward* award = new AchieveAward();
            award->byType = a.type;
            award->nValue = a.value;
            rewards.push_back(award);
            table->pAwardList->Add(award);
        }
        center = player->achievement;
    }
    void TearDown() override {
        center->ClearList();
        int i = 0;
        for (xnList* l : Lists()) {
            l->Clear();
            for (void* p : saved[i++]) l->Add(p);
        }
        for (AchieveObj* o : objs) delete o;
        for (AchieveAward* a : rewards) delete a;
        CenterFixture::TearDown();
    }
    std::vector<xnList*> Lists() { return {table->pGroupList, table->pFloorList, table->pObjList, table->pAwardList}; }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) { return CenterFixture::Feed(center, wire::kGroup, cmd, payload); }

    AchievementCfg* table = nullptr;
    std::vector<std::vector<void*>> saved;
    std::vector<AchieveObj*> objs;
    std::vector<AchieveAward*> rewards;
    std::unique_ptr<AchieveFloor> floor;
    std::unique_ptr<AchieveGroup> group;
    AC* center = nullptr;
};

TEST_F(AchievementTest, RecordsAddUpThePointsOfCompletedKnownAchievements) {
    Bytes b;
    b.i32(3);
    record(b, 1, 3, 1, 11, 5);
    record(b, 2, 0, 0, 11, 5);
    record(b, 77, 1, 1, 11, 5);  // not in the table: neither points nor count
    EXPECT_EQ(Feed(wire::CMD_LIST, b), 1);
    EXPECT_EQ(center->pList->nCount, 3);
    EXPECT_EQ(center->nPoint, 10);
    EXPECT_EQ(center->nCompleted, 1);
    // An update of a held id overwrites it; an id not held is appended.
    Bytes one;
    EXPECT_EQ(Feed(wire::CMD_ONE, record(one, 2, 1, 1, 11, 5)), 1);
    EXPECT_EQ(center->pList->nCount, 3);
    EXPECT_EQ(center->nPoint, 35);
    Bytes other;
    Feed(wire::CMD_ONE, record(other, 3, 0, 0, 12, 6));
    EXPECT_EQ(center->pList->nCount, 4);
    ASSERT_NE(center->GetObj(3), nullptr);
    EXPECT_EQ(center->GetObj(3)->nFloor, 12);
    EXPECT_EQ(center->GetObj(4), nullptr);
    // Counts past the payload read whole records only; a cut record changes nothing.
    Bytes more;
    more.i32(50);
    record(more, 1, 3, 1, 11, 5);
    record(more, 9, 0, 0, 0, 0).cut(4 + wire::kRecordSize + 16);
    Feed(wire::CMD_LIST, more);
    EXPECT_EQ(center->pList->nCount, 5);  // the list is not emptied first
    Bytes cut;
    Feed(wire::CMD_ONE, record(cut, 4, 0, 1, 0, 0).cut(wire::kRecordSize - 1));
    EXPECT_EQ(center->GetObj(4), nullptr);
    Feed(wire::CMD_LIST, Bytes().u16(1));
    EXPECT_EQ(center->pList->nCount, 5);
    EXPECT_EQ(Feed(19, {}), 0);
}

TEST_F(AchievementTest, RewardsByPointsFloorsAndGroups) {
    Bytes b;
    b.i32(2);
    record(b, 1, 0, 0, 11, 5);
    record(b, 2, 0, 1, 11, 5);
    Feed(wire::CMD_LIST, b);
    EXPECT_EQ(center->CheckAward(0), 0);  // 25 of 30 points
    // The floor counts records that are not completed as well.
    EXPECT_EQ(center->CheckAward(1), 1);
    EXPECT_EQ(center->CheckAward(2), 1);
    EXPECT_EQ(center->CheckAward(3), 0);  // a floor the table lacks
    EXPECT_EQ(center->CheckAward(4), 0);
    EXPECT_EQ(center->CheckAward(5), 0);
    EXPECT_EQ(center->CheckAward(-1), 0);
    Bytes one;
    Feed(wire::CMD_ONE, record(one, 1, 3, 1, 11, 5));
    EXPECT_EQ(center->CheckAward(0), 1);
    EXPECT_EQ(center->RequestForGift(4), 1);
    EXPECT_EQ(center->RequestForGift(5), 0);  // equal to the reward count
    EXPECT_EQ(center->RequestForGift(-1), 0);
    const auto sent = Sent(wire::kGroup);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_GIFT);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{4, 0, 0, 0}));
}

TEST_F(AchievementTest, CompletedIdsQueueCappedDroppingTheOldest) {
    for (int i = 0; i < AC::kMaxCompleted; i++) Feed(wire::CMD_COMPLETED, Bytes().i32(100 + i));
    EXPECT_EQ(center->pListCompleted->nCount, AC::kMaxCompleted);
    EXPECT_EQ(xnListGetInt(center->pListCompleted, 0), 100);
    Feed(wire::CMD_COMPLETED, Bytes().i32(999));
    EXPECT_EQ(center->pListCompleted->nCount, AC::kMaxCompleted);
    EXPECT_EQ(xnListGetInt(center->pListCompleted, 0), 101);
    EXPECT_EQ(xnListGetInt(center->pListCompleted, AC::kMaxCompleted - 1), 999);
    Feed(wire::CMD_COMPLETED, Bytes().u16(5));  // short
    EXPECT_EQ(xnListGetInt(center->pListCompleted, AC::kMaxCompleted - 1), 999);
    // The records are capped the same way.
    for (int i = 0; i <= AC::kMaxRecords; i++) {
        Bytes one;
        Feed(wire::CMD_ONE, record(one, 1000 + i, 0, 0, 0, 0));
    }
    EXPECT_EQ(center->pList->nCount, AC::kMaxRecords);
    EXPECT_EQ(center->GetObj(1000), nullptr);
    EXPECT_NE(center->GetObj(1001), nullptr);
    // A return to login empties everything and marks the reset.
    player->InitData();
    EXPECT_EQ(center->pList->nCount, 0);
    EXPECT_EQ(center->pListCompleted->nCount, 0);
    EXPECT_EQ(center->byReset, 1);
    EXPECT_EQ(center->nPoint, 0);
}

} // namespace
