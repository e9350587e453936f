#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ChatGroup.h"
#include "ClientWorldFixture.h"
#include "ItemGroup.h"
#include "MapGroup.h"
#include "RawGameClient.h"
#include "RoleRoster.h"
#include "core/xnList.h"
#include "data/TransPointCfg.h"
#include "net/PacketCenter.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ChatPacket.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"
#include "state/RankCenter.h"
#include "state/UserData.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapObj.h"
#include "world/MapObjManager.h"
#include "world/MapPacket.h"
#include "windows/hud/DComDisplay.h"

namespace {

namespace MP = MapPacket;
namespace CP = ChatPacket;
namespace PP = PlayerPacket;

RawGameClient::Match mapPacket(uint8_t cmd, const std::function<bool(PacketReader&)>& fields) {
    return [cmd, fields](const RawGameClient::Packet& p) {
        if (p.group != MP::kGroup || p.cmd != cmd) return false;
        PacketReader in(p.payload.data(), p.payload.size());
        return fields(in);
    };
}

// A chat line of that type, sender and text.
RawGameClient::Match chatLine(uint8_t type, const std::string& sender, const std::string& text) {
    return [=](const RawGameClient::Packet& p) {
        if (p.group != CP::kGroup || p.cmd != CP::CMD_MESSAGE) return false;
        PacketReader in(p.payload.data(), p.payload.size());
        return in.U8(CP::kMsgType) == type && in.Text(CP::kMsgName, CP::kNameWidth) == sender &&
               in.Text(CP::kMsgText, CP::kTextWidth) == text;
    };
}

// The chat request the client's chat center sends, without item links.
PacketWriter chatRequest(uint8_t type, const std::string& text) {
    PacketWriter w(CP::kGroup, CP::CMD_SEND, uint16_t(CP::kSendText + text.size() + 1));
    w.PutU8(CP::kSendType, type);
    w.PutBytes(CP::kSendText, text.data(), text.size());
    return w;
}

// A team notice of that sub-state; invitations and joins name a player.
RawGameClient::Match teamState(uint8_t sub, const std::string& name) {
    return [=](const RawGameClient::Packet& p) {
        if (p.group != PP::kGroup || p.cmd != PP::CMD_TEAM_STATE) return false;
        PacketReader in(p.payload.data(), p.payload.size());
        return in.U8(0) == sub && in.TailText(PP::kTeamStateName) == name;
    };
}

RawGameClient::Match teamLeft(uint8_t slot) {
    return [=](const RawGameClient::Packet& p) {
        return p.group == PP::kGroup && p.cmd == PP::CMD_TEAM_STATE && p.payload.size() > PP::kTeamStateLeftSlot &&
               p.payload[0] == PP::TEAM_LEFT && p.payload[PP::kTeamStateLeftSlot] == slot;
    };
}

// A member record of that slot, player and state (2 leads).
RawGameClient::Match memberRecord(uint8_t slot, uint32_t id, uint8_t state, const std::string& name) {
    return [=](const RawGameClient::Packet& p) {
        if (p.group != PP::kGroup || p.cmd != PP::CMD_TEAM_MEMBER) return false;
        PacketReader in(p.payload.data(), p.payload.size());
        return in.Has(0, PP::kTeamMember) && in.U8(0) == slot && in.U32(1) == id && in.U8(6) == state &&
               in.Text(20, PP::kTeamMemberName) == name;
    };
}

} // namespace

// Two real players in one world: the in-process client and a raw one on its own socket.
class TwoPlayerTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        world->AddDefaultGroups(false);
        StartWorld();
        walker = AddRole("walker01", "Walker", 1, 1, 1);
        rider = AddRole("rider01", "Rider", 1, 1, 1);
        sage = AddRole("sage01", "Sage", 1, 1, 2);
        MakeClient(true);
    }
    void TearDown() override {
        second.Close();
        ClientWorldFixture::TearDown();
    }
    // The in-process client logs in as Walker and waits for the village.
    void EnterWalker() { Enter("walker01", walker.id, [] { return g_pMapCenter->myObj != nullptr; }); }
    void Tick() override { g_pMapCenter->Update(); }
    MapAIObj* Seen(uint32_t id) { return g_pMapCenter->GetMapObj(MAPOBJ_PLAYER, id); }
    static PacketWriter Move(uint16_t x, uint16_t y) {
        PacketWriter w(MP::kGroup, MP::CMD_MOVE, uint16_t(MP::kMoveSize));
        w.PutU16(0, x);
        w.PutU16(2, y);
        return w;
    }

    // The in-process client's chat page holding a line of that sender and text.
    const ChatInfo* PageLine(int page, const char* sender, const char* text) {
        xnList* list = pChar->chatCenter->pListPage[page];
        for (int i = 0; i < list->nCount; ++i) {
            const ChatInfo* c = static_cast<const ChatInfo*>(list->pItems[i]);
            if (std::string(c->szName) == sender && std::string(c->szText) == text) return c;
        }
        return nullptr;
    }

    TestStore::Role walker, rider, sage;
    RawGameClient second;
};

TEST_F(TwoPlayerTest, EachSeesTheOtherAppearMoveAndLeave) {
    EnterWalker();
    ASSERT_TRUE(second.Enter(Port(), "rider01", "secret99", rider.id));
    const uint32_t walkerId = walker.id;
    // The newcomer gets the player already there; the one there sees it appear.
    EXPECT_TRUE(second.WaitPacket(mapPacket(MP::CMD_PLAYER_IN, [&](PacketReader& in) {
        return in.U32(MP::PlayerIn::kId) == walkerId && in.Text(MP::PlayerIn::kName, MP::PlayerIn::kNameWidth) == "Walker";
    })));
    ASSERT_TRUE(Frames([&] { return Seen(rider.id) != nullptr; }));
    EXPECT_STREQ(Seen(rider.id)->name, "Rider");
    RoleRoster::Entry entry;
    ASSERT_TRUE(world->Roster().Find(rider.id, &entry));
    EXPECT_EQ(world->Roster().Count(), 2u);
    EXPECT_EQ(entry.map, MapGroup::kVillageMap);
    EXPECT_EQ(entry.line, 101);
    EXPECT_EQ(entry.name, "Rider");

    // Walks reach the other side as the server's move of that player.
    ASSERT_TRUE(second.Send(Move(1100, 800)));
    ASSERT_TRUE(Frames([&] { return Seen(rider.id) && Seen(rider.id)->aiModel.param == MapGroup::Point(1100, 800); }));
    ASSERT_TRUE(world->Roster().Find(rider.id, &entry));
    EXPECT_EQ(entry.x, 1100);
    EXPECT_EQ(entry.y, 800);
    pChar->_sendMoveTarget(1100, 780);
    EXPECT_TRUE(second.WaitPacket(mapPacket(MP::CMD_PLAYER_AI, [&](PacketReader& in) {
        return in.U32(0) == walkerId && in.U32(5) == MapGroup::Point(1100, 780);
    })));

    // A dropped connection leaves the map for the other; entering again brings it back.
    second.Close();
    ASSERT_TRUE(Frames([&] { return Seen(rider.id) == nullptr; }));
    EXPECT_FALSE(world->Roster().Find(rider.id, nullptr));
    EXPECT_EQ(world->Roster().Count(), 1u);
    ASSERT_TRUE(second.Enter(Port(), "rider01", "secret99", rider.id));
    ASSERT_TRUE(Frames([&] { return Seen(rider.id) != nullptr; }));

    // Through the village's gate the rider leaves the map for the walker.
    TransPointCfg gates;
    gates.LoadFile("cfg/MapTransCfg.txt");
    const _TransPoint* gate = nullptr;
    for (const auto& list : gates.mapGates)
        for (int i = 0; list.second && i < list.second->nCount && !gate; ++i) {
            const _TransPoint* t = static_cast<const _TransPoint*>(list.second->pItems[i]);
            if (t->nMap == MapGroup::kVillageMap && !t->byIsMapCopy) gate = t;
        }
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(second.Send(Move(uint16_t(gate->nX), uint16_t(gate->nY))));
    ASSERT_TRUE(Frames([&] { return world->Roster().Find(rider.id, &entry) && entry.x == gate->nX; }));
    PacketWriter use(50, 16, 4);
    use.PutU32(0, gate->nID);
    ASSERT_TRUE(second.Send(use));
    ASSERT_TRUE(Frames([&] {
        return Seen(rider.id) == nullptr && world->Roster().Find(rider.id, &entry) && entry.map != MapGroup::kVillageMap;
    }));
    EXPECT_EQ(entry.x, gate->nDestX);
    EXPECT_EQ(entry.y, gate->nDestY);
}

TEST_F(TwoPlayerTest, ChatLinesReachTheirChannelsAndPrivateLinesOnlyTheNamedPlayer) {
    EnterWalker();
    ASSERT_TRUE(second.Enter(Port(), "rider01", "secret99", rider.id));
    RawGameClient third;  // of the other country
    ASSERT_TRUE(third.Enter(Port(), "sage01", "secret99", sage.id));
    ASSERT_TRUE(Frames([&] { return Seen(rider.id) && Seen(sage.id); }));
    ChatCenter* chat = pChar->chatCenter;

    // A world line reaches everyone, its sender included.
    chat->SendMsg(CP::TYPE_WORLD, "hello world", nullptr, 0);
    EXPECT_TRUE(second.WaitPacket(chatLine(CP::TYPE_WORLD, "Walker", "hello world")));
    EXPECT_TRUE(third.WaitPacket(chatLine(CP::TYPE_WORLD, "Walker", "hello world")));
    EXPECT_TRUE(Pump([&] { return PageLine(1, "Walker", "hello world") != nullptr; }));

    // A private line reaches the named player and comes back to its sender, with the
    // addressee named and the prefix gone.
    ASSERT_TRUE(second.Send(chatRequest(CP::TYPE_PRIVATE, "//Walker//:psst")));
    ASSERT_TRUE(Pump([&] { return PageLine(6, "Rider", "psst") != nullptr; }));
    const ChatInfo* got = PageLine(6, "Rider", "psst");
    EXPECT_STREQ(got->szTargetName, "Walker");
    EXPECT_EQ(got->dwTargetUin, walker.id);
    EXPECT_EQ(got->dwUin, rider.id);
    EXPECT_TRUE(second.WaitPacket(chatLine(CP::TYPE_PRIVATE, "Rider", "psst")));
    // Country and nearby lines: the country's players, the map's players.
    chat->SendMsg(CP::TYPE_COUNTRY, "our land", nullptr, 0);
    EXPECT_TRUE(second.WaitPacket(chatLine(CP::TYPE_COUNTRY, "Walker", "our land")));
    ASSERT_TRUE(second.Send(chatRequest(CP::TYPE_NEARBY, "over here")));
    EXPECT_TRUE(third.WaitPacket(chatLine(CP::TYPE_NEARBY, "Rider", "over here")));
    EXPECT_TRUE(Pump([&] { return PageLine(3, "Rider", "over here") != nullptr; }));
    // A later world line from each sender orders the test: what the third player did not get
    // before it, it was never sent.
    ASSERT_TRUE(second.Send(chatRequest(CP::TYPE_WORLD, "after")));
    chat->SendMsg(CP::TYPE_WORLD, "after", nullptr, 0);
    ASSERT_TRUE(third.WaitPacket(chatLine(CP::TYPE_WORLD, "Rider", "after")));
    ASSERT_TRUE(third.WaitPacket(chatLine(CP::TYPE_WORLD, "Walker", "after")));
    for (const RawGameClient::Packet& p : third.ReceivedOf(CP::kGroup, CP::CMD_MESSAGE)) {
        PacketReader in(p.payload.data(), p.payload.size());
        EXPECT_NE(in.U8(CP::kMsgType), CP::TYPE_PRIVATE);
        EXPECT_NE(in.U8(CP::kMsgType), CP::TYPE_COUNTRY);
    }

    // Nobody in the game by that name (or no name at all): the sender hears it is offline.
    EXPECT_TRUE(second.ReceivedOf(CP::kGroup, CP::CMD_OFFLINE).empty());
    ASSERT_TRUE(second.Send(chatRequest(CP::TYPE_PRIVATE, "//Nobody//:hi")));
    EXPECT_TRUE(second.WaitCount(CP::kGroup, CP::CMD_OFFLINE, 1));
    third.Close();
    ASSERT_TRUE(second.Send(chatRequest(CP::TYPE_PRIVATE, "//Sage//:gone?")));
    EXPECT_TRUE(second.WaitCount(CP::kGroup, CP::CMD_OFFLINE, 2));
    ASSERT_TRUE(second.Send(chatRequest(CP::TYPE_PRIVATE, "no prefix")));
    EXPECT_TRUE(second.WaitCount(CP::kGroup, CP::CMD_OFFLINE, 3));
}

TEST(ChatGroupPrivateTest, ThePrefixNamesTheAddressee) {
    struct Case {
        const char* line;
        bool named;
        const char* name;
        const char* text;
    };
    // GBK "林风" as a name: its bytes hold no '/'.
    const Case cases[] = {
        {"//Walker//:psst", true, "Walker", "psst"},
        {"//\xc1\xd6\xb7\xe7//:", true, "\xc1\xd6\xb7\xe7", ""},
        {"//a//:b//:c", true, "a", "b//:c"},
        // The name field holds 19 bytes and its end.
        {"//abcdefghijklmnopqrs//:x", true, "abcdefghijklmnopqrs", "x"},
        {"//abcdefghijklmnopqrst//:x", false, "", ""},
        {"////:empty name", false, "", ""},
        {"//Walker//psst", false, "", ""},
        {"/Walker//:psst", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string name, text;
        EXPECT_EQ(ChatGroup::SplitPrivate(c.line, &name, &text), c.named) << c.line;
        if (!c.named) continue;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

TEST_F(TwoPlayerTest, AnInvitationAcrossTheTwoFormsOneTeamThatLeavingAndDroppingEnd) {
    EnterWalker();
    ASSERT_TRUE(second.Enter(Port(), "rider01", "secret99", rider.id));
    ASSERT_TRUE(Frames([&] { return Seen(rider.id) != nullptr; }));
    const uint32_t walkerId = walker.id, riderId = rider.id;
    size_t invites = 0;
    auto formTeam = [&] {
        const size_t before = second.ReceivedOf(PP::kGroup, PP::CMD_TEAM_MEMBER).size();
        ++invites;
        pChar->InvitePlayer(riderId);
        // Answered only once it came: the answer is to this invitation.
        ASSERT_TRUE(second.WaitMatches(teamState(PP::TEAM_INVITED, "Walker"), invites));
        // The rider's client answers as its question box does: 50/29 with state 1.
        ASSERT_TRUE(second.Send(PP::kGroup, PP::REQ_TEAM_STATE, {PP::TEAM_JOINED, 0, 0}));
        ASSERT_TRUE(Pump([&] { return pChar->team.GetTeamedCount() == 2 && pChar->team.IsTeamMember(riderId); }));
        EXPECT_EQ(pChar->team.GetLeadID(), walkerId);
        ASSERT_TRUE(second.WaitCount(PP::kGroup, PP::CMD_TEAM_MEMBER, before + 2));
    };
    formTeam();
    ASSERT_NE(pChar->team.Find(riderId), nullptr);
    EXPECT_STREQ(pChar->team.Find(riderId)->szName, "Rider");
    EXPECT_TRUE(second.WaitPacket(memberRecord(0, walkerId, 2, "Walker")));
    EXPECT_TRUE(second.WaitPacket(memberRecord(1, riderId, 1, "Rider")));
    EXPECT_TRUE(second.WaitPacket(teamState(PP::TEAM_JOINED, "Rider")));

    // Team lines reach the team.
    pChar->chatCenter->SendMsg(CP::TYPE_TEAM, "team up", nullptr, 0);
    EXPECT_TRUE(second.WaitPacket(chatLine(CP::TYPE_TEAM, "Walker", "team up")));

    // The rider leaves: both clients hear its slot go, and a team of one is no team.
    ASSERT_TRUE(second.Send(PP::kGroup, PP::REQ_TEAM_STATE, {PP::TEAM_LEFT, 0, 0}));
    EXPECT_TRUE(second.WaitPacket(teamLeft(1)));
    ASSERT_TRUE(Pump([&] { return pChar->team.GetTeamCount() == 0; }));

    // A refusal reaches the inviter, whose client lets the booked slot go.
    pChar->InvitePlayer(riderId);
    EXPECT_EQ(pChar->team.IsTeamMember(riderId), 1);  // booked until answered
    ASSERT_TRUE(second.WaitMatches(teamState(PP::TEAM_INVITED, "Walker"), ++invites));
    ASSERT_TRUE(second.Send(PP::kGroup, PP::REQ_TEAM_STATE, {PP::TEAM_REFUSED, 0, 0}));
    ASSERT_TRUE(Pump([&] { return pChar->team.IsTeamMember(riderId) == 0; }));

    // Formed again, the team ends when the rider's connection drops.
    formTeam();
    second.Close();
    ASSERT_TRUE(Pump([&] { return pChar->team.GetTeamCount() == 0; }));
}

// The view of a real player in the game carries what its bag wears.
TEST_F(TwoPlayerTest, AViewOfTheOtherPlayerShowsThePiecesItWears) {
    EnterWalker();
    ASSERT_TRUE(second.Enter(Port(), "rider01", "secret99", rider.id));
    ASSERT_TRUE(Frames([&] { return Seen(rider.id) != nullptr; }));
    const uint32_t id = rider.id;
    Send(PP::kGroup, PP::REQ_VIEW_PLAYER, {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)});
    ASSERT_TRUE(Frames([&] { return pChar->viewUser.dwUin == rider.id; }));
    const ClientUserInfo& seen = pChar->viewUser;
    EXPECT_STREQ(seen.szName, "Rider");
    EXPECT_EQ(seen.nBodySkin, DefaultBodySkin(rider.job, rider.sex));
    for (int slot = 0; slot < PP::kViewSlots; ++slot) {
        ItemObj* item = seen.pItems[slot];
        ASSERT_EQ(item != nullptr, slot == ItemGroup::kWornSlot) << slot;
        if (!item) continue;
        EXPECT_EQ(item->GetVal(ItemObj::VAL_BASE), ItemGroup::kWornBase);
        EXPECT_EQ(item->GetVal(ItemObj::VAL_COUNT), ItemGroup::kWornDurability);
    }
}
