/*
 * Drives the life skill requests (learn, give up, buy energy, make, make result) through a raw
 * client against a running test world and checks what they cost. Each fixture test puts a role
 * into the store first, enters with it, sends requests and then calls Settled before it checks
 * anything. Results are read from two sides: the packets the client received, and the gold and
 * diamonds in the world's purse. Refused requests show up as a missing reply together with an
 * unchanged balance.
 */
#include <vector>

#include "LifeSkillGroup.h"
#include "RolePurse.h"
#include "StoreKeeper.h"
#include "StoredRoles.h"
#include "net/PacketReader.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"

namespace {

namespace PP = PlayerPacket;
using IC = ItemCenter;

// Sent as a single byte when learning, but as a 32-bit value through u32 when giving up.
constexpr uint8_t kForging = 4, kCooking = 8;
constexpr int32_t kSwordRecipe = 1;  // forging: 5 ore and 1 gem make a sword for 10 energy and 1000 gold
constexpr int32_t kSword = 10001;

struct Life {
    uint8_t skill;
    uint32_t vigor;
    bool operator==(const Life& o) const { return skill == o.skill && vigor == o.vigor; }
};

// Lets a failed comparison print as, say, 4/80; without the int cast the uint8_t skill would print
// as a character.
std::ostream& operator<<(std::ostream& os, const Life& l) { return os << int(l.skill) << "/" << l.vigor; }

// The last life skill and energy (50/100) a client was told.
Life lastLife(RawGameClient& client) {
    const std::vector<RawGameClient::Packet> told = client.ReceivedOf(PP::kGroup, PP::CMD_LIFE_SKILL);
    // 0xFF matches no skill used here, so a client that was told nothing cannot pass for one told
    // "no skill", which is {0, 0}.
    if (told.empty()) return {0xFF, 0};
    PacketReader in(told.back().payload.data(), told.back().payload.size());
    return {in.U8(0), in.U32(1)};
}

// Lowest byte first: recipe 1 becomes 01 00 00 00.
std::vector<uint8_t> u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// How many kind-1 records of a base id the client was sent.
size_t recordsOfBase(RawGameClient& client, int32_t base) {
    size_t n = 0;
    for (const RawGameClient::Packet& p : client.ReceivedOf(AmzDataManager::kGroup, AmzDataManager::CMD_RECORD)) {
        PacketReader in(p.payload.data(), p.payload.size());
        if (in.U8(0) == 1 && in.I32(AmzDataManager::kRecordHead + 4 * ItemObj::VAL_BASE) == base) ++n;
    }
    return n;
}

}  // namespace

class LifeSkillGroupTest : public StoredRoles {
protected:
    // Stores a role with 100000 gold and the materials for exactly one sword, so a second make
    // must fail for lack of them.
    TestStore::Role Crafter(const char* account, uint8_t level) {
        const TestStore::Role role = AddRole(account, account, level, 1);
        StoreKeeper::Order o;
        EXPECT_TRUE(StoreKeeper::ParseRole(std::string(account) + ":101", o));
        EXPECT_TRUE(StoreKeeper::ParseGold("100000", o));
        for (const char* item : {"2101:5", "2001:1"}) EXPECT_TRUE(StoreKeeper::ParseItem(item, o));
        std::string said;
        EXPECT_TRUE(StoreKeeper::Apply(world->Store(), o, said)) << said;
        return role;
    }
};

TEST(LifeSkillGroupCapTest, TheEnergyCapRisesByTwentyEveryTenLevelsFromForty) {
    // The pairs sit on both sides of the steps. From 40 to 100 the cap is 90 + 20 * (level / 10 -
    // 4): level 60 gives 130 and level 99 gives 190. Level 150 shows that it stays at 210.
    const std::pair<int, uint32_t> caps[] = {{1, 70},   {39, 70},  {40, 90},  {49, 90},  {50, 110},
                                             {60, 130}, {99, 190}, {100, 210}, {150, 210}};
    for (const auto& c : caps) EXPECT_EQ(LifeSkillGroup::VigorCap(c.first), c.second) << c.first;
}

TEST_F(LifeSkillGroupTest, LearningNeedsLevelThirtyFiveAndTheCostOfTheNextSkill) {
    for (int level : {34, 35, 36}) {
        SCOPED_TRACE(level);
        RawGameClient client;
        const std::string account = "crafter" + std::to_string(level);
        const TestStore::Role role = Crafter(account.c_str(), uint8_t(level));
        EnterRaw(client, account.c_str(), role);
        EXPECT_EQ(lastLife(client), (Life{0, 0}));
        ASSERT_TRUE(client.Send(IC::kGroup, IC::CMD_LEARN_MAKE, {kForging}));
        // A refused request brings no CMD_LEARN_MAKE to wait for, so the checks can only follow
        // Settled.
        Settled(client);
        const bool learned = level >= LifeSkillGroup::kLearnLevel;
        EXPECT_EQ(client.ReceivedOf(IC::kGroup, IC::CMD_LEARN_MAKE).size(), learned ? 1u : 0u);
        EXPECT_EQ(lastLife(client), (Life{uint8_t(learned ? kForging : 0), 0}));
        EXPECT_EQ(world->Purse().Gold(role.id), learned ? 90000u : 100000u);
        if (!learned) continue;
        // The skill is told before the reply that opens the crafting page, so the page shows it held.
        bool told = false;
        // Walks the packets in order of arrival. The entry's own life skill packet carries skill
        // 0, so it does not set the flag.
        for (const RawGameClient::Packet& p : client.Received()) {
            if (p.group == PP::kGroup && p.cmd == PP::CMD_LIFE_SKILL && !p.payload.empty() && p.payload[0] == kForging)
                told = true;
            if (p.group == IC::kGroup && p.cmd == IC::CMD_LEARN_MAKE) EXPECT_TRUE(told);
        }
    }
}

TEST_F(LifeSkillGroupTest, ASkillIsHeldUntilGivenUpAndTheNextCostsMore) {
    const TestStore::Role role = Crafter("crafter01", 40);
    EnterRaw(riderRaw, "crafter01", role);
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_LEARN_MAKE, {kForging}));
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_LEARN_MAKE, {kCooking}));  // one skill at a time
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_LIFE_GIVE_UP, u32(kCooking)));  // not the one held
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_LEARN_MAKE, {9}));
    Settled(riderRaw);
    EXPECT_EQ(lastLife(riderRaw), (Life{kForging, 0}));
    // One fee of 10000 for forging; the refused requests charged nothing.
    EXPECT_EQ(world->Purse().Gold(role.id), 90000u);

    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_LIFE_GIVE_UP, u32(kForging)));
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_LEARN_MAKE, {kCooking}));
    Settled(riderRaw);
    EXPECT_EQ(lastLife(riderRaw), (Life{kCooking, 0}));
    // The second skill costs 50000 (90000 - 50000), and giving up forging refunded nothing.
    EXPECT_EQ(world->Purse().Gold(role.id), 40000u);
    // Kept in the store: the next entry tells the same.
    Leave(riderRaw, role);
    EnterRaw(riderRaw, "crafter01", role);
    EXPECT_EQ(lastLife(riderRaw), (Life{kCooking, 0}));
}

TEST_F(LifeSkillGroupTest, EnergyIsBoughtUpToTheCapAndAnAttemptSpendsTheMaterials) {
    const TestStore::Role role = Crafter("crafter01", 40);
    EnterRaw(riderRaw, "crafter01", role);
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_LEARN_MAKE, {kForging}));
    // Without energy the make is refused before the board.
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_MAKE, u32(kSwordRecipe)));
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_BUY_VIGOR, {}));
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_BUY_VIGOR, {}));  // 100 over the cap of 90
    Settled(riderRaw);
    EXPECT_TRUE(riderRaw.ReceivedOf(IC::kGroup, IC::CMD_MAKE).empty());
    EXPECT_EQ(lastLife(riderRaw), (Life{kForging, 90}));
    // Both purchases are charged in full, although the cap cuts the second one from 100 to 90.
    EXPECT_EQ(world->Purse().Diamonds(role.id), RolePurse::kStartDiamonds - 2 * LifeSkillGroup::kVigorPrice);
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_BUY_VIGOR, {}));  // 10 diamonds left
    Settled(riderRaw);
    EXPECT_EQ(world->Purse().Diamonds(role.id), RolePurse::kStartDiamonds - 2 * LifeSkillGroup::kVigorPrice);

    // A result without a make is nothing.
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_MAKE_RESULT, {1}));
    Settled(riderRaw);
    EXPECT_EQ(recordsOfBase(riderRaw, kSword), 1u);  // the starting bag's
    // The attempt spends the materials, energy and gold; only a cleared board makes the sword.
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_MAKE, u32(kSwordRecipe)));
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_MAKE_RESULT, {0}));
    Settled(riderRaw);
    EXPECT_EQ(riderRaw.ReceivedOf(IC::kGroup, IC::CMD_MAKE).size(), 1u);
    EXPECT_EQ(recordsOfBase(riderRaw, kSword), 1u);
    // 90 - 10: the failed board does not give the energy back.
    EXPECT_EQ(lastLife(riderRaw), (Life{kForging, 80}));
    EXPECT_EQ(world->Purse().Gold(role.id), 100000u - 10000u - 1000u);
    // The materials are spent: the next make is refused before the board.
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_MAKE, u32(kSwordRecipe)));
    Settled(riderRaw);
    EXPECT_EQ(riderRaw.ReceivedOf(IC::kGroup, IC::CMD_MAKE).size(), 1u);
}

TEST_F(LifeSkillGroupTest, AClearedBoardPutsTheProductIntoTheBag) {
    const TestStore::Role role = Crafter("crafter01", 40);
    StoreKeeper::Order o;
    ASSERT_TRUE(StoreKeeper::ParseRole("crafter01:101", o));
    // Skill 4 is kForging, and 90 is the cap at level 40. Writing both to the store before entry
    // skips the learning fee and the diamond purchases.
    ASSERT_TRUE(StoreKeeper::ParseLifeSkill("4:90", o));
    std::string said;
    ASSERT_TRUE(StoreKeeper::Apply(world->Store(), o, said)) << said;
    EnterRaw(riderRaw, "crafter01", role);
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_MAKE, u32(kSwordRecipe)));
    ASSERT_TRUE(riderRaw.Send(IC::kGroup, IC::CMD_MAKE_RESULT, {1}));
    Settled(riderRaw);
    // The starting bag's sword and the one just made.
    EXPECT_EQ(recordsOfBase(riderRaw, kSword), 2u);
    EXPECT_EQ(lastLife(riderRaw), (Life{kForging, 80}));
    // Only the recipe's 1000 is gone, as no skill was bought.
    EXPECT_EQ(world->Purse().Gold(role.id), 100000u - 1000u);
}
