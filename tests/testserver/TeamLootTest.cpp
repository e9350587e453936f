#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemGroup.h"
#include "MapGroup.h"
#include "RawGameClient.h"
#include "ServerWorldFixture.h"
#include "TeamGroup.h"
#include "net/PacketReader.h"
#include "state/AmzDataManager.h"
#include "state/PlayerPacket.h"

namespace {

namespace PP = PlayerPacket;
using Packet = RawGameClient::Packet;

std::vector<uint8_t> u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Loot of a kill in a team: shown, offered to the roll, won by rolling for it.
class TeamLootTest : public ServerWorldFixture<> {
protected:
    void SetUp() override {
        ServerWorldFixture::SetUp();
        AddEntryGroups();
        items = AddGroup<ItemGroup>(world->Purse(), world->Store());
        team = AddGroup<TeamGroup>(items, &world->Purse());
        StartWorld();
        knight = AddRole("knight01", "Knight", 30);
        ASSERT_TRUE(raw.Enter(Port(), "knight01", kPassword, knight.id));
        Settled();
    }
    // Every request sent so far has been answered: a view of a village player comes last.
    void Settled() {
        const size_t views = raw.ReceivedOf(PP::kGroup, PP::CMD_PLAYER_VIEW).size();
        ASSERT_TRUE(raw.Send(PP::kGroup, PP::REQ_VIEW_PLAYER, u32(MapGroup::kPlayerIdBase)));
        ASSERT_TRUE(raw.WaitCount(PP::kGroup, PP::CMD_PLAYER_VIEW, views + 1));
    }
    // The kill as the map group's observer reports it.
    void Kill() {
        RoleRoster::Entry e;
        ASSERT_TRUE(world->Roster().Find(knight.id, &e));
        Session s;
        s.connection = e.connection;
        s.roleId = knight.id;
        team->OnKill(*Line(), s);
    }
    std::vector<uint8_t> Answer(uint8_t answer) {
        std::vector<uint8_t> p = {answer};
        for (uint32_t v : {knight.id, uint32_t(TeamGroup::kLootItem)}) {
            const std::vector<uint8_t> b = u32(v);
            p.insert(p.end(), b.begin(), b.end());
        }
        return p;
    }
    size_t Count(uint8_t group, uint8_t cmd) { return raw.ReceivedOf(group, cmd).size(); }
    std::vector<std::string> Tips() {
        std::vector<std::string> out;
        for (const Packet& p : raw.ReceivedOf(PP::kGroup, PP::CMD_TIP)) {
            PacketReader in(p.payload.data(), p.payload.size());
            out.push_back(in.TailText(0));
        }
        return out;
    }

    ItemGroup* items = nullptr;
    TeamGroup* team = nullptr;
    TestStore::Role knight;
    RawGameClient raw;
};

TEST_F(TeamLootTest, AKillInATeamIsShownOfferedAndWonByItsRollOnce) {
    // Off, or on without a team: a kill drops nothing.
    Kill();
    world->SetTeamLoot(true);
    Kill();
    Settled();
    EXPECT_EQ(Count(PP::kGroup, PP::CMD_LOOT_SHOWN), 0u);
    EXPECT_EQ(Count(PP::kGroup, PP::CMD_TEAM_LOOT), 0u);
    // In the village player's team: the piece is shown and offered.
    ASSERT_TRUE(raw.Send(PP::kGroup, PP::REQ_TEAM_STATE, {PP::TEAM_JOINED, 0, 0}));
    Settled();
    Kill();
    ASSERT_TRUE(raw.WaitCount(PP::kGroup, PP::CMD_TEAM_LOOT, 1));
    const std::vector<Packet> shown = raw.ReceivedOf(PP::kGroup, PP::CMD_LOOT_SHOWN);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].payload, (std::vector<uint8_t>{uint8_t(TeamGroup::kLootItem), uint8_t(TeamGroup::kLootItem >> 8)}));
    EXPECT_EQ(raw.ReceivedOf(PP::kGroup, PP::CMD_TEAM_LOOT)[0].payload, u32(uint32_t(TeamGroup::kLootItem)));
    // Rolling for it wins it into the bag, told with the roll; a second answer is none.
    const size_t records = Count(AmzDataManager::kGroup, AmzDataManager::CMD_RECORD);
    ASSERT_TRUE(raw.Send(PP::kGroup, TeamGroup::kLootAnswer, Answer(1)));
    ASSERT_TRUE(raw.Send(PP::kGroup, TeamGroup::kLootAnswer, Answer(1)));
    Settled();
    const std::vector<std::string> tips = Tips();
    ASSERT_FALSE(tips.empty());
    const int roll = TeamGroup::LootRoll(knight.id, uint32_t(TeamGroup::kLootItem));
    EXPECT_GE(roll, 1);
    EXPECT_LE(roll, 100);
    EXPECT_NE(tips.back().find(std::to_string(roll)), std::string::npos);
    EXPECT_EQ(Count(AmzDataManager::kGroup, AmzDataManager::CMD_RECORD), records + 1);
    // A passed piece goes to the village members: no tip, nothing dealt.
    Kill();
    ASSERT_TRUE(raw.WaitCount(PP::kGroup, PP::CMD_TEAM_LOOT, 2));
    const size_t tipCount = Tips().size();
    ASSERT_TRUE(raw.Send(PP::kGroup, TeamGroup::kLootAnswer, Answer(2)));
    Settled();
    EXPECT_EQ(Tips().size(), tipCount);
    EXPECT_EQ(Count(AmzDataManager::kGroup, AmzDataManager::CMD_RECORD), records + 1);
}

} // namespace
