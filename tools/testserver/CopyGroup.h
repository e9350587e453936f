#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"

class MapGroup;

// Dungeons of the player group (50) in the test server, from the client's own dungeon
// table: entering (33) takes the stamina and puts the role into the dungeon's instance; its
// goal monster killed, the result (50) arrives with a rating; card flips (51, one card; 89,
// the cards the price pays for) answer with items of the dungeon's drops (52, 90) and take
// the diamonds; leaving (34) brings the role back to the village. A team search (53) starts
// the search (56) and a time-out (54) ends it with a tip. A team's leader enters for the
// team: the other members in the game are asked (55) and, answering with the same dungeon,
// join the leader's run in the same instance; the goal killed by any of them ends the run for
// all, each flipping its own cards and leaving on its own. Members do not choose dungeons.
// Another group may put a role alone into a dungeon of the table whose entry it checks and
// prices itself (the dream realm's stages), and hear when the role's kill ends the run.
class CopyGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kStartStamina = 50;  // full, the dungeon list's most; the entry values send it
    static constexpr int kInstanceBase = 1000;      // instance map = base + the dungeon's map
    static constexpr uint8_t kRating = 2;
    static constexpr int32_t kPotion = 30008;
    static constexpr uint32_t kPotionStamina = 20;

    CopyGroup(MapGroup& map, RolePurse& purse);

    // The real players of a role's team, leader first (none without a team).
    using TeamLookup = std::function<std::vector<uint32_t>(uint32_t roleId)>;
    void SetTeamLookup(TeamLookup lookup) { m_team = std::move(lookup); }

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    // The role whose kill of the goal ended its run, and the dungeon, told before the result.
    using WinObserver = std::function<void(LineServer& line, const Session& session, uint16_t copy)>;
    void SetWinObserver(WinObserver observer) { m_won = std::move(observer); }

    // Whether the role can be put alone into that dungeon of the table now: it entered the
    // game and is inside no dungeon.
    bool CanEnterAlone(uint32_t roleId, uint16_t copyId);
    // Puts the role alone into the dungeon's instance, without the stamina and level checks
    // of the dungeon list; false when it cannot.
    bool EnterAlone(Session& session, uint16_t copyId);
    // A monster the role of the session killed (the map group's kill observer).
    void OnKill(LineServer& line, const Session& session, uint16_t type);
    // An item the role used: the stamina potion gives kPotionStamina.
    void OnUse(LineServer& line, const Session& session, int32_t base);

    // Builders (the client reads the same layouts through state/PlayerPacket.h).
    static std::vector<uint8_t> Result(uint16_t copyId, uint8_t rating);
    static std::vector<uint8_t> Cards(const std::vector<uint32_t>& items);

private:
    struct Run {
        TestStore::Role role;
        uint32_t stamina = kStartStamina;
        uint16_t copy = 0;    // the dungeon the role is in, 0 none
        bool finished = false;
        int flips = 0;
        uint32_t party = 0;   // the leader whose run this is part of, 0 alone
    };
    // The dungeons of the client's table, as plain copies.
    struct Copy {
        uint16_t baseMap = 0;
        uint8_t level = 0, stamina = 0;
        uint8_t type = 0;              // 5: a dream-realm stage, entered from the realm only
        uint16_t goal = 0;             // the monster whose death ends the run
        std::vector<uint32_t> drops;   // item ids
    };
    void _load();
    const Copy* _copy(uint16_t id) const;
    // The n-th card's item of a dungeon's drops.
    uint32_t _drop(uint16_t copy, int n) const;

    std::map<uint16_t, Copy> m_copies;
    bool m_loaded = false;

    MapGroup& m_map;
    RolePurse& m_purse;
    std::mutex m_mutex;
    std::map<uint32_t, Run> m_runs;  // by role
    std::map<uint32_t, uint16_t> m_asked;  // by role: the dungeon its leader asked it into
    TeamLookup m_team;
    WinObserver m_won;
};
