/*
 * Keeps each role's gold, diamonds and bound diamonds, in the store when there is one and
 * otherwise in the m_money map. The public methods choose a coin by member pointer and share
 * _held, _pay and _add, which hold m_mutex from load to save so that two changes cannot overwrite
 * each other. _load and _keep take no lock themselves and must be called with it held.
 */
#include "RolePurse.h"

#include "TestStore.h"

RolePurse::Money RolePurse::_load(uint32_t role) {
    Money money;
    auto kept = m_money.find(role);
    if (kept != m_money.end()) money = kept->second;
    // The store is asked last, so the amounts it writes replace those from the map.
    if (m_store) {
        m_store->FindPurse(role, &money.gold, &money.diamonds);
        m_store->FindBoundDiamonds(role, &money.bound);
    }
    return money;
}

void RolePurse::_keep(uint32_t role, const Money& money) {
    // The map entry is dropped only when both saves succeed; if either fails, or there is no
    // store, all three amounts stay in memory.
    if (m_store && m_store->SavePurse(role, money.gold, money.diamonds) && m_store->SaveBoundDiamonds(role, money.bound))
        m_money.erase(role);
    else
        m_money[role] = money;
}

uint32_t RolePurse::_held(uint32_t role, uint32_t Money::*coin) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _load(role).*coin;
}

bool RolePurse::_pay(uint32_t role, uint32_t Money::*coin, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Money money = _load(role);
    uint32_t& held = money.*coin;
    // Compared at 64 bits before narrowing: 0x100000005 would otherwise be cut to 5 and pass.
    // Paying the exact balance leaves 0.
    if (amount > held) return false;
    held -= uint32_t(amount);
    _keep(role, money);
    return true;
}

uint32_t RolePurse::_add(uint32_t role, uint32_t Money::*coin, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Money money = _load(role);
    uint32_t& held = money.*coin;
    const uint64_t sum = uint64_t(held) + amount;
    // A sum past 32 bits stops at the maximum instead of wrapping: 0xFFFFFFF0 plus 0x20 gives
    // 0xFFFFFFFF, not 0x10.
    held = sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(sum);
    _keep(role, money);
    return held;
}

uint32_t RolePurse::Gold(uint32_t role) { return _held(role, &Money::gold); }
uint32_t RolePurse::Diamonds(uint32_t role) { return _held(role, &Money::diamonds); }
uint32_t RolePurse::BoundDiamonds(uint32_t role) { return _held(role, &Money::bound); }

bool RolePurse::PayGold(uint32_t role, uint64_t amount) { return _pay(role, &Money::gold, amount); }
bool RolePurse::PayDiamonds(uint32_t role, uint64_t amount) { return _pay(role, &Money::diamonds, amount); }

uint32_t RolePurse::AddGold(uint32_t role, uint64_t amount) { return _add(role, &Money::gold, amount); }
uint32_t RolePurse::AddDiamonds(uint32_t role, uint64_t amount) { return _add(role, &Money::diamonds, amount); }
uint32_t RolePurse::AddBoundDiamonds(uint32_t role, uint64_t amount) { return _add(role, &Money::bound, amount); }
