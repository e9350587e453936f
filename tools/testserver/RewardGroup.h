#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "ProtocolGroup.h"

class ItemGroup;
class RolePurse;
class StoreGroup;

// The reward answers of the test server: online-time gifts counted over the role's time in
// the game that day (kept in the store across entries),
// the month's sign-in (today, or a missed day for five diamonds) with its gifts, level-up,
// login-day and recharge gifts (group 205); the invitation record and its gifts, the betting
// machine (group 50, RewardPlayerGroup) and the achievement milestones (group 203,
// RewardAchievementGroup). Every claim is checked against the role's state, marked in its
// server flag and paid: gold and diamonds into the role's purse, items into the bag.
class RewardGroup : public ProtocolGroup {
public:
    struct Prize {
        int32_t id = 0;
        int32_t amount = 0;
    };
    struct Tier {
        int32_t value = 0;  // minutes, days signed, level or login days
        std::vector<Prize> prizes;
    };
    static constexpr int kInvited = 3;  // players of the seed world who joined with the code
    static constexpr uint32_t kReSignPrice = 5;
    static const int32_t kRechargePage[3];  // diamonds bought that reach recharge pages 0 to 2

    RewardGroup(RolePurse& purse, StoreGroup& store, ItemGroup& items);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    // The day's online time so far is kept for the role's next entry.
    void OnDisconnected(LineServer& line, const Session& session) override;

    // The answers of the other two groups, under the same state.
    Answer OnPlayerRequest(LineServer& line, Session& session, const FakeGameServer::Request& request);
    Answer OnAchievementGift(LineServer& line, Session& session, const FakeGameServer::Request& request);
    // A paid recharge: the recharge gifts' flag anew.
    void OnCredit(LineServer& line, Session& session);

    // The betting machine's payout of a stop on a cell: the bet on the cell's ore kind
    // (cells go round the kinds) times the kind's rate.
    static int32_t BetWin(const uint16_t bets[8], int cell);
    // A cell of the machine's ring written on a command line ("1" to "24").
    static bool ParseBetCell(const char* text, uint8_t* cell);

private:
    struct State {
        uint8_t onlineStep = 0;
        uint32_t stepSince = 0;  // seconds when the current online gift began counting
        uint32_t day = 0;        // the day the online gifts count for
        uint32_t loginDays = 1;
        std::map<uint16_t, uint32_t> flags;
        int32_t inviteClaimed = 0;
        uint8_t betCurrency = 1;
        int32_t betWin = 0;  // win standing on the machine, 0 = none
    };
    struct Done {
        int32_t floor = 0;
        int32_t group = 0;
        int32_t points = 0;
    };
    using Out = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;  // group 50 answers

    // Pays prizes: gold and diamonds to the purse, bound diamonds, items to the bag.
    void _pay(LineServer& line, Session& session, const std::vector<Prize>& prizes);
    // Takes gold (currency 1) or diamonds (0) from the purse and sends the new amount; false
    // (nothing taken) when the purse holds less.
    bool _charge(LineServer& line, Session& session, uint8_t currency, uint64_t amount);
    void _sendValue(LineServer& line, Session& session, uint8_t kind, uint32_t value);
    static std::vector<uint8_t> _flag(uint16_t id, uint32_t value);
    static std::vector<uint8_t> _online(const State& s, uint32_t now);
    // A new day starts the online gifts again, counted from its midnight.
    static void _newDay(State& s, uint32_t now);
    void _keepOnline(TestStore& store, uint32_t role, const State& s, uint32_t now);
    std::vector<uint8_t> _inviteRecord(uint32_t role, const State& s) const;
    void _sendFlag(LineServer& line, Session& session, uint16_t id, uint32_t value);
    uint32_t _rechargeFlag(uint32_t role, const State& s);

    RolePurse& m_purse;
    StoreGroup& m_store;
    ItemGroup& m_items;
    std::vector<Tier> m_online, m_monthly, m_level, m_recharge, m_login, m_login2, m_achieve;
    std::vector<Prize> m_invite;
    std::vector<int32_t> m_achieveKind, m_achieveValue;  // condition kind and what it needs
    std::vector<Done> m_seedDone;                         // the completed seed achievements
    std::mutex m_mutex;
    std::map<uint32_t, State> m_states;  // by role
};

// Group 50: the invitation claim, the betting machine's NPC and its bets, guesses and collect.
class RewardPlayerGroup : public ProtocolGroup {
public:
    explicit RewardPlayerGroup(RewardGroup& rewards) : m_rewards(rewards) {}
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) override {
        return m_rewards.OnPlayerRequest(line, session, r);
    }

private:
    RewardGroup& m_rewards;
};

// Group 203: the achievement milestone claims.
class RewardAchievementGroup : public ProtocolGroup {
public:
    explicit RewardAchievementGroup(RewardGroup& rewards) : m_rewards(rewards) {}
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) override {
        return m_rewards.OnAchievementGift(line, session, r);
    }

private:
    RewardGroup& m_rewards;
};
