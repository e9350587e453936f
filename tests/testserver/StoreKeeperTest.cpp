#include <gtest/gtest.h>

#include <string>

#include "StoreKeeper.h"
#include "TestStore.h"
#include "support/TempDir.h"

namespace {

class StoreKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(dir.path()));
        ASSERT_TRUE(store.CreateAccount("walker01", "secret99"));
        role = AddRole("Walker", 101);
    }
    TestStore::Role AddRole(const std::string& name, int line) {
        TestStore::Account account;
        EXPECT_TRUE(store.FindAccount("walker01", &account));
        TestStore::Role r;
        r.accountId = account.id;
        r.line = line;
        r.name = name;
        EXPECT_TRUE(store.AddRole(r));
        return r;
    }
    TempDir dir;
    TestStore store;
    TestStore::Role role;
};

}  // namespace

TEST_F(StoreKeeperTest, TextsOfTheOrderAreReadWholeOrRefused) {
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    EXPECT_EQ(o.account, "walker01");
    EXPECT_EQ(o.line, 101);
    ASSERT_TRUE(StoreKeeper::ParseRole("a:b:7", o));  // the line follows the last colon
    EXPECT_EQ(o.account, "a:b");
    for (const char* bad : {"walker01", ":101", "walker01:", "walker01:0", "walker01:10x", "walker01:-1",
                            "walker01:1234567890"})
        EXPECT_FALSE(StoreKeeper::ParseRole(bad, o)) << bad;

    ASSERT_TRUE(StoreKeeper::ParsePlace("1:1120:660", o));
    EXPECT_TRUE(o.place);
    EXPECT_EQ(o.where.map, 1);
    EXPECT_EQ(o.where.x, 1120);
    EXPECT_EQ(o.where.y, 660);
    for (const char* bad : {"1:1120", "1:1120:660:5", "0:10:10", "1::660", "1:-5:660", "x:1:1", ""})
        EXPECT_FALSE(StoreKeeper::ParsePlace(bad, o)) << bad;

    StoreKeeper::Order levels;
    for (const char* bad : {"0", "256", "", "2a", "-3"}) EXPECT_FALSE(StoreKeeper::ParseLevel(bad, levels)) << bad;
    EXPECT_EQ(levels.level, 0);
    ASSERT_TRUE(StoreKeeper::ParseLevel("1", levels));
    EXPECT_EQ(levels.level, 1);
    ASSERT_TRUE(StoreKeeper::ParseLevel("255", levels));
    EXPECT_EQ(levels.level, 255);

    StoreKeeper::Order golds;
    for (const char* bad : {"", "-1", "1e3", "1000000000"}) EXPECT_FALSE(StoreKeeper::ParseGold(bad, golds)) << bad;
    EXPECT_EQ(golds.gold, -1);
    ASSERT_TRUE(StoreKeeper::ParseGold("0", golds));
    EXPECT_EQ(golds.gold, 0);
    ASSERT_TRUE(StoreKeeper::ParseGold("999999999", golds));
    EXPECT_EQ(golds.gold, 999999999);
}

TEST_F(StoreKeeperTest, TheAccountsOneRoleOnTheLineGetsItsLevelAndPlace) {
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    ASSERT_TRUE(StoreKeeper::ParseLevel("20", o));
    ASSERT_TRUE(StoreKeeper::ParsePlace("1:1120:660", o));
    AddRole("Elsewhere", 1101);  // another line's role is not counted
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) + " of walker01: level 20, map 1 at (1120, 660)");
    TestStore::Role kept;
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.level, 20);
    TestStore::Place place;
    ASSERT_TRUE(store.FindPlace(role.id, &place));
    EXPECT_EQ(place.map, 1);
    EXPECT_EQ(place.x, 1120);
    EXPECT_EQ(place.y, 660);

    // The gold alone keeps the level, the place and the purse's diamonds.
    ASSERT_TRUE(store.SavePurse(role.id, 1000, 50));
    StoreKeeper::Order pay;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", pay));
    ASSERT_TRUE(StoreKeeper::ParseGold("3000", pay));
    ASSERT_TRUE(StoreKeeper::Apply(store, pay, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) + " of walker01: 3000 gold");
    uint32_t gold = 0, diamonds = 0;
    ASSERT_TRUE(store.FindPurse(role.id, &gold, &diamonds));
    EXPECT_EQ(gold, 3000u);
    EXPECT_EQ(diamonds, 50u);
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.level, 20);

    // The place alone keeps the level.
    StoreKeeper::Order move;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", move));
    ASSERT_TRUE(StoreKeeper::ParsePlace("2:300:400", move));
    ASSERT_TRUE(StoreKeeper::Apply(store, move, said)) << said;
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.level, 20);
    ASSERT_TRUE(store.FindPlace(role.id, &place));
    EXPECT_EQ(place.map, 2);
}

TEST_F(StoreKeeperTest, NoRoleOrSeveralLeaveTheStoreAsItWas) {
    struct Case {
        const char* role;
        const char* said;
    };
    AddRole("Second", 102);
    AddRole("Third", 102);
    const Case cases[] = {{"nobody01:101", "no account nobody01"},
                          {"walker01:103", "account walker01 has 0 roles on line 103, not one"},
                          {"walker01:102", "account walker01 has 2 roles on line 102, not one"}};
    for (const Case& c : cases) {
        StoreKeeper::Order o;
        ASSERT_TRUE(StoreKeeper::ParseRole(c.role, o));
        ASSERT_TRUE(StoreKeeper::ParseLevel("30", o));
        std::string said;
        EXPECT_FALSE(StoreKeeper::Apply(store, o, said)) << c.role;
        EXPECT_EQ(said, c.said);
    }
    for (const TestStore::Role& r : store.ListRoles(role.accountId, 102)) EXPECT_EQ(r.level, 1);
    TestStore::Role kept;
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.level, 1);
}

TEST_F(StoreKeeperTest, ARoleTakesTheCountryOfAnotherOneRole) {
    const TestStore::Role other = AddRole("Other", 104);
    ASSERT_TRUE(store.SetRoleCountry(other.id, 2));
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    for (const char* bad : {"walker01", ":104", "walker01:0", ""}) EXPECT_FALSE(StoreKeeper::ParseCountryOf(bad, o)) << bad;
    ASSERT_TRUE(StoreKeeper::ParseCountryOf("walker01:104", o));
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) + " of walker01: country 2 of walker01");
    TestStore::Role kept;
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.country, 2);

    // Without that other role nothing of the order is done.
    ASSERT_TRUE(store.SetRoleCountry(role.id, 1));
    ASSERT_TRUE(StoreKeeper::ParseCountryOf("walker01:105", o));
    ASSERT_TRUE(StoreKeeper::ParseLevel("30", o));
    EXPECT_FALSE(StoreKeeper::Apply(store, o, said));
    EXPECT_EQ(said, "account walker01 has 0 roles on line 105, not one");
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.country, 1);
    EXPECT_EQ(kept.level, 1);
}
