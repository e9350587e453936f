#include <string>
#include <vector>

#include "CopyGroup.h"
#include "FriendGroup.h"
#include "MapGroup.h"
#include "RealPlayers.h"
#include "RoleRoster.h"
#include "TeamGroup.h"
#include "world/MapAIObj.h"
#include "world/MapObj.h"

namespace {

namespace PP = PlayerPacket;
using Bytes = std::vector<uint8_t>;

// GBK: "组队情况下队长才能选择副本".
const char kLeaderChooses[] =
    "\xd7\xe9\xb6\xd3\xc7\xe9\xbf\xf6\xcf\xc2\xb6\xd3\xb3\xa4\xb2\xc5\xc4\xdc\xd1\xa1\xd4\xf1\xb8\xb1\xb1\xbe";
constexpr uint16_t kDungeon = 1;    // level 20, stamina 10, goal monster 301, on map 12
constexpr uint16_t kGoal = 301;
constexpr int kInstance = CopyGroup::kInstanceBase + 12;

RawGameClient::Match exactly(uint8_t cmd, const Bytes& payload) {
    return [cmd, payload](const RawGameClient::Packet& p) { return p.group == PP::kGroup && p.cmd == cmd && p.payload == payload; };
}

}  // namespace

// A team of two real players in the small dungeon: the leader enters for both.
class RealCopyTest : public RealPlayers {
protected:
    void AddGroups() override {
        AddEntryGroups();
        MapGroup* map = AddGroup<MapGroup>(false);
        copies = AddGroup<CopyGroup>(*map, world->Purse());
        TeamGroup* team = AddGroup<TeamGroup>();
        AddGroup<FriendGroup>(world->Roster());
        copies->SetTeamLookup([team](uint32_t roleId) { return team->TeamOf(roleId); });
    }
    // The role's session on the line, as the map group's kill observer passes it.
    Session SessionOf(const TestStore::Role& role) {
        RoleRoster::Entry e;
        EXPECT_TRUE(world->Roster().Find(role.id, &e));
        Session s;
        s.connection = e.connection;
        s.roleId = role.id;
        return s;
    }
    int MapOf(const TestStore::Role& role) {
        RoleRoster::Entry e;
        return world->Roster().Find(role.id, &e) ? e.map : -1;
    }
    size_t TipsAfter(size_t before, const char* tip) {
        size_t n = 0;
        const std::vector<std::string> tips = Tips(riderRaw);
        for (size_t i = before; i < tips.size(); i++) n += tips[i] == tip;
        return n;
    }

    CopyGroup* copies = nullptr;
};

TEST_F(RealCopyTest, TheLeaderTakesTheTeamInTheGoalEndsTheRunForBothAndEachLeaves) {
    EnterWalker();
    EnterRaw(riderRaw, "rider01", rider);
    pChar->InvitePlayer(rider.id);
    // Answered only once Walker's invitation came (a village player invites at entry too).
    ASSERT_TRUE(riderRaw.WaitPacket(Packet(PP::kGroup, PP::CMD_TEAM_STATE, [](PacketReader& in) {
        return in.U8(0) == PP::TEAM_INVITED && in.TailText(PP::kTeamStateName) == "Walker";
    })));
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_TEAM_STATE, {PP::TEAM_JOINED, 0, 0}));
    ASSERT_TRUE(Frames([&] { return pChar->team.GetTeamedCount() == 2 && pChar->team.IsTeamMember(rider.id); }));

    // A member does not choose the dungeon.
    size_t tips = Tips(riderRaw).size();
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_TEAM_COPY, {uint8_t(kDungeon), 0}));
    Settled(riderRaw);
    EXPECT_EQ(TipsAfter(tips, kLeaderChooses), 1u);
    EXPECT_EQ(MapOf(rider), MapGroup::kVillageMap);

    // The leader enters; the member is asked into the same dungeon and, agreeing, joins it.
    Send(PP::kGroup, PP::REQ_TEAM_COPY, {uint8_t(kDungeon), 0});
    ASSERT_TRUE(Frames([] { return g_pMapCenter->mapId == kInstance && pChar->stamina == CopyGroup::kStartStamina - 10; }));
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(PP::CMD_TEAM_COPY_ASK, {uint8_t(kDungeon), 0})));
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_TEAM_COPY, {uint8_t(kDungeon), 0}));
    EXPECT_TRUE(riderRaw.WaitPacket(exactly(PP::CMD_VALUE, {PP::VAL_STAMINA, CopyGroup::kStartStamina - 10, 0, 0, 0})));
    ASSERT_TRUE(Frames([&] { return MapOf(rider) == kInstance && g_pMapCenter->GetMapObj(MAPOBJ_PLAYER, rider.id); }));

    // The leader kills the goal: the run ends for both with the result window's packet.
    copies->OnKill(*Line(), SessionOf(walker), kGoal);
    ASSERT_TRUE(riderRaw.WaitPacket(exactly(PP::CMD_COPY_CARDS, CopyGroup::Result(kDungeon, CopyGroup::kRating))));
    EXPECT_EQ(CopyGroup::Result(kDungeon, CopyGroup::kRating), (Bytes{uint8_t(kDungeon), 0, CopyGroup::kRating}));
    // The member flips its own first card (free) and leaves for the village.
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, 51, {}));
    EXPECT_TRUE(riderRaw.WaitPacket(exactly(PP::CMD_ONE_CARD, {0x12, 0x27, 0, 0})));  // the first drop, 10002
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_LEAVE_COPY, {}));
    ASSERT_TRUE(Frames([&] { return MapOf(rider) == MapGroup::kVillageMap && !g_pMapCenter->GetMapObj(MAPOBJ_PLAYER, rider.id); }));
    pChar->SendCmd(PP::kGroup, PP::REQ_LEAVE_COPY);
    ASSERT_TRUE(Frames([] { return g_pMapCenter->mapId == MapGroup::kVillageMap; }));

    // Outside the dungeon the member is refused again: the ask was for that one run.
    tips = Tips(riderRaw).size();
    ASSERT_TRUE(riderRaw.Send(PP::kGroup, PP::REQ_TEAM_COPY, {uint8_t(kDungeon), 0}));
    Settled(riderRaw);
    EXPECT_EQ(TipsAfter(tips, kLeaderChooses), 1u);
}
