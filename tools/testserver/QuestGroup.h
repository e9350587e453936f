#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"

// The quests and skills of the player group (50) on the test server, from the client's own
// quest and skill tables: accepting (26) a quest whose line has come to its step, handing in
// (27) a quest whose kill goals are counted full (the map group reports each kill), giving
// up (28); learning or raising a skill of the role's job (35) for its points and gold,
// putting a skill on the bar (38), resetting the spent points (41, free below level 35,
// else 30 diamonds) and deleting a rage skill (83). Quest rewards and skill costs share the
// role's purse with the other groups. A new role starts on the first quest. Everything is kept per role for the
// server's run and sent again on entry.
class QuestGroup : public ProtocolGroup {
public:
    struct Goal {
        uint8_t kind = 0;    // 1 kills, 2 and 3 items, others shown only
        uint16_t target = 0;
        uint16_t amount = 0;
        uint8_t counter = 0;
    };
    struct Quest {
        uint16_t id = 0;
        uint16_t line = 0;
        uint8_t step = 0;
        uint8_t kind = 0;
        uint8_t level = 0;
        int exp = 0;
        int gold = 0;
        uint8_t counters = 0;
        std::vector<Goal> goals;
    };

    explicit QuestGroup(RolePurse& purse);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    // The role of the session killed a monster of that type.
    void OnKill(LineServer& line, const Session& session, uint16_t type);
    // Experience another group pays the role of the session (a dream-realm stage's), sent
    // as the role's new experience.
    void AddExp(LineServer& line, const Session& session, uint32_t exp);

    // Builders (the client reads the same layouts through state/PlayerPacket.h).
    static std::vector<uint8_t> QuestInfo(uint16_t id, const std::vector<uint16_t>& counts);
    static std::vector<uint8_t> QuestRemoved(uint16_t id, bool completed);
    static std::vector<uint8_t> LineStep(uint16_t line, uint8_t step);
    static std::vector<uint8_t> Value(uint8_t kind, uint32_t value);
    static std::vector<uint8_t> Tip(const char* text);
    static std::vector<uint8_t> SkillLevel(uint16_t id, uint8_t level);
    // The skills a new role of the job starts with: the first two of the job's skill tree
    // (the client's job skill table), 101 and 102 when the table names none.
    static std::vector<uint16_t> FirstSkills(uint8_t job);

private:
    struct Skill {
        uint16_t id = 0;
        uint8_t type = 0;
        uint8_t points = 1;       // per level
        int gold = 0;             // per level
        uint16_t pre = 0;
        uint8_t preLevel = 0;
        std::vector<uint8_t> lvlimit;  // per level, level 1 first
    };
    static constexpr uint16_t kFirstQuest = 1;  // a new role has it from the start
    static constexpr int kBarSlots = 7;
    static constexpr uint8_t kRageLevel = 18;   // rage skills come with this level
    static constexpr int kFreeResetBelow = 35;
    static constexpr uint32_t kResetDiamonds = 30;

    struct State {
        std::map<uint16_t, uint8_t> steps;                  // line -> step
        std::map<uint16_t, std::vector<uint16_t>> current;  // quest -> counts, in order of acceptance
        std::vector<uint16_t> order;
        uint8_t level = 1;
        uint8_t job = 1;
        uint32_t role = 0;
        uint32_t exp = 0;
        std::map<uint16_t, uint8_t> skills;   // learned skill -> level
        std::map<uint16_t, uint8_t> given;    // the levels a role starts with (a reset keeps them)
        int spent = 0;
        uint16_t bar[kBarSlots] = {};
        bool fresh = true;
    };
    struct Packet {
        uint8_t group;
        uint8_t cmd;
        std::vector<uint8_t> payload;
    };
    using Out = std::vector<Packet>;

    const Quest* _find(uint16_t id) const;
    State& _state(uint32_t role);
    void _accept(State& s, uint16_t id, Out& out);
    void _complete(State& s, uint16_t id, Out& out);
    void _giveUp(State& s, uint16_t id, Out& out);
    const Skill* _skill(uint16_t id) const;
    int _points(const State& s) const;
    void _learn(State& s, uint16_t id, Out& out);
    void _setBar(State& s, uint16_t id, uint8_t slot, Out& out);
    void _reset(State& s, Out& out);
    void _removeRage(State& s, uint16_t id, Out& out);
    // The bar as the map group's skill-bar packet (101/20) carries it.
    std::vector<uint8_t> _barPacket(const State& s) const;

    RolePurse& m_purse;
    std::vector<Quest> m_quests;  // the client's quest table, file order
    std::vector<Skill> m_skills;  // the client's skill table
    std::map<int, std::vector<uint16_t>> m_jobSkills;  // job -> its skill list
    std::mutex m_lock;
    std::map<uint32_t, State> m_states;  // by role
};
