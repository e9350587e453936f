#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ItemGroup.h"
#include "MapGroup.h"
#include "ProtocolGroup.h"

class RolePurse;
class ServerWorld;

// Team, duel, mail and player views of the player group (50) in the test server. On entry
// the system's welcome mail arrives as the role left it (its gift is taken into the purse
// and bag once, its reading and deletion are kept in the store), then one of the village's
// players invites the role into a team and another asks for a duel. Inviting a village
// player makes that player join (29/1 and the member records 30); accepting the invitation
// joins the inviter's team; leaving empties the team;
// viewing a village player (64) answers with that player's view (65). Real players in the
// game team up with each other: an invitation reaches the invited player, its acceptance puts
// both in the inviter's team and sends every member the team's records, a refusal tells the
// inviter, and leaving (or a dropped connection) tells the others.
class TeamGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kWelcomeMail = 1;
    // The village player who invites a role of that sex on entry: the first of the other
    // sex, so that the team it offers can propose at the marriage NPC.
    static uint32_t InviterOf(uint8_t sex);
    static constexpr uint32_t kChallenger = 90001;
    static constexpr uint32_t kWelcomeGold = 500;
    static constexpr int32_t kWelcomeItem = 30100;  // the newbie gift
    static constexpr int32_t kWelcomeCount = 2;

    // Without the bag and purse (a suite of its own), a taken gift is only confirmed.
    explicit TeamGroup(ItemGroup* items = nullptr, RolePurse* purse = nullptr) : m_items(items), m_purse(purse) {}
    // The role deleted its welcome mail (also among the mail group's deletions).
    static void WelcomeDeleted(TestStore& store, uint32_t roleId);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    void OnDisconnected(LineServer& line, const Session& session) override;

    // The real players of the role's team, itself included; none without a team.
    std::vector<uint32_t> TeamOf(uint32_t roleId);

    // Builders (the client's readers take the same layouts from state/PlayerPacket.h).
    static std::vector<uint8_t> Mail(uint32_t id, uint8_t state, const std::string& sender, uint32_t gold,
                                     uint32_t item, uint32_t count, const std::string& text);
    static std::vector<uint8_t> Member(uint8_t slot, uint32_t uin, uint8_t state, uint8_t job, uint32_t level,
                                       const std::string& name, uint8_t sex);
    static std::vector<uint8_t> TeamState(uint8_t sub, uint8_t slot, const std::string& name);
    // A player view (50/65) with the pieces worn by slot, each under an item index of its own
    // (the player's id and the slot) that no bag uses.
    static std::vector<uint8_t> View(uint32_t uin, const std::string& name, uint8_t job, uint32_t bodySkin,
                                     const std::map<int32_t, ItemGroup::Item>& worn);
    // The view of a village player, dressed in its outfit of the item table.
    static std::vector<uint8_t> VillagerView(const MapGroup::Creature& c);
    // The village players in the team of a connection's role, slot order; none without a team.
    std::vector<uint32_t> Members(int connection);

    // Team loot, while a keeper turns it on (ServerWorld::SetTeamLoot): a monster killed by a
    // role in a team drops
    // kLootItem, shown to the role (50/88) and offered to its roll (50/63). Rolling for it
    // (50/57 with answer 1) wins it into the bag with the roll told in a tip; passing
    // leaves it to the village members.
    static constexpr int32_t kLootItem = 2001;
    static constexpr uint8_t kLootAnswer = 57;
    void OnKill(LineServer& line, const Session& session);
    // The roll of a loot: 1 to 100, the same for the same role and piece.
    static int LootRoll(uint32_t roleId, uint32_t item);

private:
    Answer _answerLoot(LineServer& line, Session& session, const FakeGameServer::Request& r);
    std::map<int, std::vector<uint32_t>> m_loot;  // by connection: the pieces offered, not yet answered
    struct Team {
        TestStore::Role role;
        std::vector<uint32_t> members;   // village players in the role's team, slot order from 1
    };

    void _join(LineServer& line, Session& session, Team& team, uint32_t leader);
    // Reading, taking and deleting the welcome mail (the only mail of this group).
    Answer _welcome(LineServer& line, Session& session, uint8_t cmd);

    // Teams of real players: five slots of role ids (0 free), the leader in slot 0.
    using Slots = std::vector<uint32_t>;
    // A real player invites another in the game: false when the id is no such player.
    bool _inviteReal(LineServer& line, const TestStore::Role& from, uint32_t to);
    // The invited role accepts or refuses its newest invitation; false when it had none from a
    // real player.
    bool _answerReal(LineServer& line, const TestStore::Role& role, bool accept);
    // The role leaves its real team; false when it is in none.
    bool _leaveReal(uint32_t roleId);
    // Every member gets the member records of the whole team.
    void _sendRecords(const Slots& slots);
    std::vector<uint8_t> _record(uint8_t slot, uint32_t roleId, bool leader);

    ItemGroup* m_items;
    RolePurse* m_purse;
    std::mutex m_mutex;
    std::map<int, Team> m_teams;   // by connection
    ServerWorld* m_world = nullptr;            // the world of the lines, known from the first entry
    std::map<uint32_t, uint32_t> m_invitedBy;  // the newest invitation of each role: its sender
    std::map<uint32_t, Slots> m_realTeams;     // by leader
    std::map<uint32_t, uint32_t> m_leaderOf;   // every member's leader
};
