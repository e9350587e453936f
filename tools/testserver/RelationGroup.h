#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "MapGroup.h"
#include "ProtocolGroup.h"

class RolePurse;
class TeamGroup;

// The marriage commands of group 207 in the test server (the mentoring group before it takes
// the mentoring ones): partner seekers are listed on request; seeking and the couple title
// are answered with the updates the client follows. Marriage: a role seeking a partner gets the listed seeker's proposal; proposing
// at the marriage NPC in a team with a village player of the other sex engages the two at
// once; the NPC's first action weds an engaged couple after both vows, its second makes a
// married couple of enough intimacy a model couple; rings, paid from the role's purse,
// raise the intimacy (five gold rings a day), couple skills cost couple points level by level, the couple awards open at
// their intimacy, the couple quest (server flag 28) is taken, handed in for couple points
// and given up, and a paid divorce ends it all.
class RelationGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kAsker = MapGroup::kPlayerIdBase + 1;
    static constexpr int32_t kMarriageId = 7;
    static constexpr uint32_t kProposalId = 31;
    static constexpr uint16_t kCoupleQuest = 601;
    static constexpr int32_t kQuestPoints = 20;     // couple points of a handed-in couple quest
    static constexpr int32_t kModelBond = 10000;    // intimacy a model couple needs
    // Intimacy of the three rings: the gold ring, 52 and 520 diamonds.
    static constexpr int32_t kRingBond[3] = {100, 520, 5200};
    static constexpr uint32_t kDivorceGold = 1000000;

    // Proposals at the NPC look the role's team up in team; rings and divorces are paid from
    // purse (free without one).
    explicit RelationGroup(TeamGroup* team = nullptr, RolePurse* purse = nullptr) : m_team(team), m_purse(purse) {}

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;


private:
    // The role's marriage; the partner is a village player.
    struct Marriage {
        uint8_t stage = 0;          // 0 none, 1 engaged, 2 married, 3 model couple
        uint32_t partner = 0;
        int32_t points[2] = {};     // husband, wife
        int32_t bond[2] = {};
        int32_t skills[2][5] = {};
        bool vowed = false;         // the role said yes to the wedding
        bool questHeld = false;
        int32_t rings = 0;          // gold rings today (flag 30)
        int32_t awards = 0;         // flag 29
    };
    struct State {
        int32_t stamp = 0;
        uint8_t seeking = 0;
        uint32_t proposal = 0;      // a proposal waiting for the role's answer
        Marriage marriage;
    };
    using Out = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;

    // The marriage commands, under the lock; false for a malformed request.
    bool _marry(Session& session, const TestStore::Role& role, State& s, const FakeGameServer::Request& r,
                Out& out, Out& player);
    static std::vector<uint8_t> _record(const TestStore::Role& role, const Marriage& m);
    // Takes the price from the role's purse, putting the purse's new amount in player;
    // false (nothing taken) when the role cannot pay.
    bool _pay(uint32_t role, bool diamonds, uint32_t price, Out& player);

    TeamGroup* m_team;
    RolePurse* m_purse;
    std::mutex m_mutex;
    std::map<uint32_t, State> m_states;
};
