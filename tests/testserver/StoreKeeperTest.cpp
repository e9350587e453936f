/*
 * Checks the two halves of an operator's order on a stored role: StoreKeeper's Parse functions
 * turn texts into fields of an Order, and Apply writes these fields to a TestStore and reports in
 * a sentence what it did or why it refused. The tests build an Order piece by piece, apply it,
 * then read the store back through its Find calls instead of relying on the sentence alone. Fields
 * that no text has set keep a default outside the accepted range, and Apply leaves what they stand
 * for as stored. An order whose role can't be singled out must change nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ItemGroup.h"
#include "PetGroup.h"
#include "RolePurse.h"
#include "StoreKeeper.h"
#include "TestStore.h"
#include "state/ItemObj.h"
#include "support/TempDir.h"

namespace {

class StoreKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(dir.path()));
        ASSERT_TRUE(store.CreateAccount("walker01", "secret99"));
        role = AddRole("Walker", 101);
    }
    // Adds a further role to the one account. The checks are EXPECT because ASSERT returns without
    // a value and so won't compile in a function that returns a Role. The returned copy has to
    // come after store.AddRole, as the tests use its id to look the role up.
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
    // Members are destroyed in reverse order, so declaring the directory before the store means
    // the store is gone before its directory is.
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
    // In turn: no colon, no account, no line, line zero, trailing letter, a sign, and ten digits.
    // The last would still fit a 32-bit int, so the limit being checked is tighter than the type's
    // own.
    for (const char* bad : {"walker01", ":101", "walker01:", "walker01:0", "walker01:10x", "walker01:-1",
                            "walker01:1234567890"})
        EXPECT_FALSE(StoreKeeper::ParseRole(bad, o)) << bad;

    ASSERT_TRUE(StoreKeeper::ParsePlace("1:1120:660", o));
    EXPECT_TRUE(o.place);
    EXPECT_EQ(o.where.map, 1);
    EXPECT_EQ(o.where.x, 1120);
    EXPECT_EQ(o.where.y, 660);
    // Exactly three fields are needed: two or four are refused, as are an empty one, a sign, a
    // letter and map 0.
    for (const char* bad : {"1:1120", "1:1120:660:5", "0:10:10", "1::660", "1:-5:660", "x:1:1", ""})
        EXPECT_FALSE(StoreKeeper::ParsePlace(bad, o)) << bad;

    // A fresh Order, so that the 0 checked after the loop proves no refused text wrote to the
    // field. Since "0" is itself refused, level 0 can mean "not asked for"; the accepted range is
    // 1 to 255.
    StoreKeeper::Order levels;
    for (const char* bad : {"0", "256", "", "2a", "-3"}) EXPECT_FALSE(StoreKeeper::ParseLevel(bad, levels)) << bad;
    EXPECT_EQ(levels.level, 0);
    ASSERT_TRUE(StoreKeeper::ParseLevel("1", levels));
    EXPECT_EQ(levels.level, 1);
    ASSERT_TRUE(StoreKeeper::ParseLevel("255", levels));
    EXPECT_EQ(levels.level, 255);

    // Here 0 is a real amount, so the unset value is -1 instead. Nine digits are the most that
    // pass: 999999999 is taken, 1000000000 is not.
    StoreKeeper::Order golds;
    for (const char* bad : {"", "-1", "1e3", "1000000000"}) EXPECT_FALSE(StoreKeeper::ParseGold(bad, golds)) << bad;
    EXPECT_EQ(golds.gold, -1);
    ASSERT_TRUE(StoreKeeper::ParseGold("0", golds));
    EXPECT_EQ(golds.gold, 0);
    ASSERT_TRUE(StoreKeeper::ParseGold("999999999", golds));
    EXPECT_EQ(golds.gold, 999999999);

    // Diamonds follow the same limits as gold but have their own field and their own -1, which
    // lets an order change one without the other.
    StoreKeeper::Order diamonds;
    for (const char* bad : {"", "-1", "12a", "1000000000"})
        EXPECT_FALSE(StoreKeeper::ParseDiamonds(bad, diamonds)) << bad;
    EXPECT_EQ(diamonds.diamonds, -1);
    ASSERT_TRUE(StoreKeeper::ParseDiamonds("0", diamonds));
    EXPECT_EQ(diamonds.diamonds, 0);
    ASSERT_TRUE(StoreKeeper::ParseDiamonds("999999999", diamonds));
    EXPECT_EQ(diamonds.diamonds, 999999999);
}

TEST_F(StoreKeeperTest, TheAccountsOneRoleOnTheLineGetsItsLevelAndPlace) {
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    ASSERT_TRUE(StoreKeeper::ParseLevel("20", o));
    ASSERT_TRUE(StoreKeeper::ParsePlace("1:1120:660", o));
    AddRole("Elsewhere", 1101);  // another line's role is not counted
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    // The sentence lists just the parts the order set, so gold and diamonds don't appear here.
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
    // The purse now holds 1000 gold and 50 diamonds. This order leaves diamonds at -1, so Apply
    // has to carry the stored 50 over when it writes the 3000 gold.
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

    // The diamonds alone keep the gold; with the gold both change.
    StoreKeeper::Order rich;
    // Purse so far 3000 and 50; this makes it 3000 and 200, and the reused order below makes it 10
    // and 0.
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", rich));
    ASSERT_TRUE(StoreKeeper::ParseDiamonds("200", rich));
    ASSERT_TRUE(StoreKeeper::Apply(store, rich, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) + " of walker01: 200 diamonds");
    ASSERT_TRUE(store.FindPurse(role.id, &gold, &diamonds));
    EXPECT_EQ(gold, 3000u);
    EXPECT_EQ(diamonds, 200u);
    ASSERT_TRUE(StoreKeeper::ParseGold("10", rich));
    // Parsing again replaces the 200 in the same order. The 0 must be carried out as an amount and
    // not be taken for "unset".
    ASSERT_TRUE(StoreKeeper::ParseDiamonds("0", rich));
    ASSERT_TRUE(StoreKeeper::Apply(store, rich, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) + " of walker01: 10 gold, 0 diamonds");
    ASSERT_TRUE(store.FindPurse(role.id, &gold, &diamonds));
    EXPECT_EQ(gold, 10u);
    EXPECT_EQ(diamonds, 0u);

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

TEST_F(StoreKeeperTest, DiamondsForARoleWithoutAPurseKeepTheGoldItEntersWith) {
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    ASSERT_TRUE(StoreKeeper::ParseDiamonds("300", o));
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    uint32_t gold = 0, diamonds = 0;
    // The test saved no purse, so a purse found here comes with the order. Its gold must be the
    // starting amount, or the role would lose that gold by being given diamonds first.
    ASSERT_TRUE(store.FindPurse(role.id, &gold, &diamonds));
    EXPECT_EQ(gold, RolePurse::kStartGold);
    EXPECT_EQ(diamonds, 300u);
}

TEST_F(StoreKeeperTest, NoRoleOrSeveralLeaveTheStoreAsItWas) {
    struct Case {
        const char* role;
        const char* said;
    };
    AddRole("Second", 102);
    AddRole("Third", 102);
    // An unknown account, a line with no role and a line with two. All three texts parse well,
    // because parsing doesn't look at the store; the refusal has to come from Apply.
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
    // The source role gets country 2 so that the copied value can be told from the 1 that is set
    // back further down.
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
    // The order now names a source that doesn't exist and also a level. Apply must find the source
    // before it writes anything; if it wrote the level first, the role would end at 30 despite the
    // refusal.
    ASSERT_TRUE(StoreKeeper::ParseCountryOf("walker01:105", o));
    ASSERT_TRUE(StoreKeeper::ParseLevel("30", o));
    EXPECT_FALSE(StoreKeeper::Apply(store, o, said));
    EXPECT_EQ(said, "account walker01 has 0 roles on line 105, not one");
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.country, 1);
    EXPECT_EQ(kept.level, 1);
}

TEST_F(StoreKeeperTest, JobAndItemTextsAreReadWholeOrRefused) {
    StoreKeeper::Order o;
    // Jobs run from 1 to 4, which leaves 0 free to mean that no job was asked for.
    for (const char* bad : {"0", "5", "", "1x"}) EXPECT_FALSE(StoreKeeper::ParseJob(bad, o)) << bad;
    EXPECT_EQ(o.job, 0);
    ASSERT_TRUE(StoreKeeper::ParseJob("1", o));
    ASSERT_TRUE(StoreKeeper::ParseJob("4", o));
    EXPECT_EQ(o.job, 4);

    struct Case {
        const char* text;
        int base, count, place;
    };
    // The form is base:count with an optional place, the bag when none is given. The digit after
    // "worn" is added to PLACE_EQUIP, so worn9 gives PLACE_EQUIP + 9. A count of 0 is accepted for
    // a worn piece.
    const Case good[] = {{"205:3", 205, 3, ItemObj::PLACE_BAG},
                         {"1001:9:bank", 1001, 9, ItemObj::PLACE_BANK},
                         {"10002:0:worn0", 10002, 0, ItemObj::PLACE_EQUIP},
                         {"10002:80:worn9", 10002, 80, ItemObj::PLACE_EQUIP + 9}};
    for (const Case& c : good) {
        StoreKeeper::Order items;
        ASSERT_TRUE(StoreKeeper::ParseItem(c.text, items)) << c.text;
        ASSERT_EQ(items.items.size(), 1u);
        EXPECT_EQ(items.items[0].base, c.base) << c.text;
        EXPECT_EQ(items.items[0].count, c.count) << c.text;
        EXPECT_EQ(items.items[0].place, c.place) << c.text;
    }
    // Count 0 is refused for the bag and the bank, and a worn slot needs exactly one digit, so
    // "worn", "worn10" and "worn-" all fail.
    for (const char* bad : {"205", "205:", ":3", "0:3", "205:0", "205:0:bank", "205:3:shelf", "205:3:worn",
                            "205:3:worn10", "205:3:worn-", "205:3:bank:1", "205:-3", "205:1234567890"})
        EXPECT_FALSE(StoreKeeper::ParseItem(bad, o)) << bad;
    EXPECT_TRUE(o.items.empty());
}

TEST_F(StoreKeeperTest, ItemsGoIntoTheStoredBagDealtFirstWhenNoneWas) {
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    ASSERT_TRUE(StoreKeeper::ParseJob("3", o));
    // Each ParseItem call appends to the order, so one order can carry several items, and Apply
    // handles them in this sequence.
    for (const char* item : {"205:5", "206:2:bank", "2101:1:bank", "10002:0:worn1"})
        ASSERT_TRUE(StoreKeeper::ParseItem(item, o)) << item;
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) +
                        " of walker01: job 3, item 205 x5 in the bag, item 206 x2 in the warehouse, item 2101 x1 in "
                        "the warehouse, item 10002 x0 in worn slot 1");
    TestStore::Role kept;
    ASSERT_TRUE(store.FindRole(role.id, &kept));
    EXPECT_EQ(kept.job, 3);

    std::vector<TestStore::BagItem> bag;
    ASSERT_TRUE(store.FindBag(role.id, &bag));
    // The expected size follows from this bag: the armour given to worn slot 1 replaces the dealt
    // one, so n items become n - 1 + 4, for example 13 become 16.
    const std::map<int32_t, ItemGroup::Item> dealt = ItemGroup::StartingBag();
    // The starting bag, less its worn armour, and the four items.
    ASSERT_EQ(bag.size(), dealt.size() + 3);
    std::set<std::pair<int32_t, int32_t>> places;
    int32_t last = 0;
    for (const TestStore::BagItem& b : bag) {
        // In the bag and the bank a cell is a place with a position. For worn items the place
        // alone is the slot, so the position is keyed as 0 and two pieces in one slot collide.
        EXPECT_TRUE(places.insert({b.place, b.place < ItemObj::PLACE_EQUIP ? b.pos : 0}).second)
            << "two items at place " << b.place << " position " << b.pos;
        last = std::max(last, b.index);
        if (b.index == ItemGroup::kWornIndex) ADD_FAILURE() << "the worn armour is still there";
    }
    // The pointers returned point into bag, so bag must stay unchanged while they are used; the
    // later read therefore goes into a separate vector. The return type is spelled out because &b
    // and nullptr would deduce different types.
    auto find = [&](int32_t base, int32_t place) -> const TestStore::BagItem* {
        for (const TestStore::BagItem& b : bag)
            if (b.base == base && b.place == place) return &b;
        return nullptr;
    };
    const TestStore::BagItem* gem = find(205, ItemObj::PLACE_BAG);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->count, 5);
    // The map is sorted by index, so its last key is the highest one dealt. New items must be
    // numbered above it, or they would share an index with a starting item.
    EXPECT_GT(gem->index, dealt.rbegin()->first);
    const TestStore::BagItem* first = find(206, ItemObj::PLACE_BANK);
    const TestStore::BagItem* second = find(2101, ItemObj::PLACE_BANK);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Positions count separately in each place: the warehouse starts at 0 whatever the bag holds.
    EXPECT_EQ(first->pos, 0);
    EXPECT_EQ(second->pos, 1);
    const TestStore::BagItem* broken = find(10002, ItemObj::PLACE_EQUIP + 1);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->count, 0);
    // The worn piece came last in the order, so it has the highest index of all.
    EXPECT_EQ(last, broken->index);

    // A later order adds to the bag as it is now.
    StoreKeeper::Order more;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", more));
    ASSERT_TRUE(StoreKeeper::ParseItem("205:1", more));
    ASSERT_TRUE(StoreKeeper::Apply(store, more, said)) << said;
    std::vector<TestStore::BagItem> after;
    ASSERT_TRUE(store.FindBag(role.id, &after));
    // The same base is already in the bag with a count of 5, yet the new one gets an entry of its
    // own, with the next index and the next position, and isn't added to that count.
    EXPECT_EQ(after.size(), bag.size() + 1);
    EXPECT_EQ(after.back().index, last + 1);
    EXPECT_EQ(after.back().pos, gem->pos + 1);
}

TEST_F(StoreKeeperTest, MountsJoinTheStableDealtFirstWhenNoneWas) {
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    for (const char* bad : {"", "0", "-2", "x", "1234567890"}) EXPECT_FALSE(StoreKeeper::ParseMount(bad, o)) << bad;
    // The same mount twice is no duplicate to drop: each call adds one more, hence the + 2 below.
    ASSERT_TRUE(StoreKeeper::ParseMount("2", o));
    ASSERT_TRUE(StoreKeeper::ParseMount("2", o));
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) + " of walker01: mount 2, mount 2");
    TestStore::Stable stable;
    ASSERT_TRUE(store.FindStable(role.id, &stable));
    const TestStore::Stable dealt = PetGroup::StartingStable(role.id);
    ASSERT_EQ(stable.pets.size(), dealt.pets.size());
    ASSERT_EQ(stable.horses.size(), dealt.horses.size() + 2);
    EXPECT_EQ(stable.worn, dealt.worn);  // the starting mount stays the worn one
    // One set for both kinds, because mounts and pets share a single run of ids; a new mount must
    // not take a pet's id either.
    std::set<uint32_t> ids;
    for (const TestStore::Horse& h : stable.horses) EXPECT_TRUE(ids.insert(h.id).second) << h.id;
    for (const TestStore::Pet& p : stable.pets) EXPECT_TRUE(ids.insert(p.id).second) << p.id;
    EXPECT_EQ(stable.horses.back().base, 2);
    // The order carries just a number, so Apply has to supply the name itself.
    EXPECT_FALSE(stable.horses.back().name.empty());
}

TEST_F(StoreKeeperTest, ALifeSkillIsKeptWithItsEnergyAndCountsAsLearned) {
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("walker01:101", o));
    for (const char* bad : {"", "8", "9:10", "-1:10", "8:", ":10", "8:10:1", "8:1234567890", "x:10"})
        EXPECT_FALSE(StoreKeeper::ParseLifeSkill(bad, o)) << bad;
    // Skill 0 is accepted further down, so "unset" has to be -1. Skill 9 is refused while 8
    // passes.
    EXPECT_EQ(o.lifeSkill, -1);
    ASSERT_TRUE(StoreKeeper::ParseLifeSkill("8:120", o));
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    EXPECT_EQ(said, "role " + std::to_string(role.id) + " of walker01: life skill 8 with 120 energy");
    TestStore::LifeSkill life;
    ASSERT_TRUE(store.FindLifeSkill(role.id, &life));
    EXPECT_EQ(life.skill, 8);
    EXPECT_EQ(life.vigor, 120u);
    EXPECT_EQ(life.learned, 1u);
    // Taken away again, the skill still counts as learned once.
    ASSERT_TRUE(StoreKeeper::ParseLifeSkill("0:0", o));
    // The same order is applied again with skill and energy now 0. The learned count must be
    // carried over from the stored entry, neither cleared with the skill nor raised by the second
    // order.
    ASSERT_TRUE(StoreKeeper::Apply(store, o, said)) << said;
    ASSERT_TRUE(store.FindLifeSkill(role.id, &life));
    EXPECT_EQ(life.skill, 0);
    EXPECT_EQ(life.learned, 1u);
}
