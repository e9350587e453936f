#pragma once
#include <cstdint>
#include <map>
#include <mutex>

class TestStore;

// The gold, diamonds and bound diamonds of each role, one purse shared by every group that pays or charges
// (quests, skills, shops, repairs, the mall, recharges), so that what one group spends
// another sees. Kept in the store, so a role finds its purse again at its next entry and
// after a restart; a role the store does not hold (or without a store) is kept for the run.
// A role seen for the first time holds the entry's amounts.
class RolePurse {
public:
    static constexpr uint32_t kStartGold = 1000;
    static constexpr uint32_t kStartDiamonds = 50;

    explicit RolePurse(TestStore* store = nullptr) : m_store(store) {}

    uint32_t Gold(uint32_t role);
    uint32_t Diamonds(uint32_t role);
    // Takes the amount when the role holds it all; false (nothing taken) otherwise.
    bool PayGold(uint32_t role, uint64_t amount);
    bool PayDiamonds(uint32_t role, uint64_t amount);
    // Adds to the role's purse, capped at the largest amount the client's values carry.
    // Returns the new amount.
    uint32_t AddGold(uint32_t role, uint64_t amount);
    uint32_t AddDiamonds(uint32_t role, uint64_t amount);
    // Bound diamonds: a new role holds none.
    uint32_t BoundDiamonds(uint32_t role);
    uint32_t AddBoundDiamonds(uint32_t role, uint64_t amount);

private:
    struct Money {
        uint32_t gold = kStartGold;
        uint32_t diamonds = kStartDiamonds;
        uint32_t bound = 0;
    };
    // Under the lock, on one of the purse's coins: what is held, taking all of an amount or
    // nothing, and adding up to the cap.
    uint32_t _held(uint32_t role, uint32_t Money::*coin);
    bool _pay(uint32_t role, uint32_t Money::*coin, uint64_t amount);
    uint32_t _add(uint32_t role, uint32_t Money::*coin, uint64_t amount);
    // Under the mutex: the role's purse as kept, and keeping a changed one.
    Money _load(uint32_t role);
    void _keep(uint32_t role, const Money& money);

    TestStore* m_store;
    std::mutex m_mutex;
    std::map<uint32_t, Money> m_money;  // roles the store cannot keep
};
