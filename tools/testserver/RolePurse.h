#pragma once
#include <cstdint>
#include <map>
#include <mutex>

// The gold and diamonds of each role for the server's run, one purse shared by every group
// that pays or charges (quests, skills, shops, repairs, the mall, recharges), so that what one
// group spends another sees. A role seen for the first time holds the entry's amounts.
class RolePurse {
public:
    static constexpr uint32_t kStartGold = 1000;
    static constexpr uint32_t kStartDiamonds = 50;

    uint32_t Gold(uint32_t role);
    uint32_t Diamonds(uint32_t role);
    // Takes the amount when the role holds it all; false (nothing taken) otherwise.
    bool PayGold(uint32_t role, uint64_t amount);
    bool PayDiamonds(uint32_t role, uint64_t amount);
    // Adds to the role's purse, capped at the largest amount the client's values carry.
    // Returns the new amount.
    uint32_t AddGold(uint32_t role, uint64_t amount);
    uint32_t AddDiamonds(uint32_t role, uint64_t amount);

private:
    struct Money {
        uint32_t gold = kStartGold;
        uint32_t diamonds = kStartDiamonds;
    };
    static bool _pay(uint32_t& held, uint64_t amount);
    static uint32_t _add(uint32_t& held, uint64_t amount);

    std::mutex m_mutex;
    std::map<uint32_t, Money> m_money;  // by role
};
