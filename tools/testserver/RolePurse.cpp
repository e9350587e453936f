#include "RolePurse.h"

#include "TestStore.h"

bool RolePurse::_pay(uint32_t& held, uint64_t amount) {
    if (amount > held) return false;
    held -= uint32_t(amount);
    return true;
}

uint32_t RolePurse::_add(uint32_t& held, uint64_t amount) {
    const uint64_t sum = uint64_t(held) + amount;
    held = sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(sum);
    return held;
}

RolePurse::Money RolePurse::_load(uint32_t role) {
    Money money;
    auto kept = m_money.find(role);
    if (kept != m_money.end()) money = kept->second;
    if (m_store) {
        m_store->FindPurse(role, &money.gold, &money.diamonds);
        m_store->FindBoundDiamonds(role, &money.bound);
    }
    return money;
}

void RolePurse::_keep(uint32_t role, const Money& money) {
    if (m_store && m_store->SavePurse(role, money.gold, money.diamonds) && m_store->SaveBoundDiamonds(role, money.bound))
        m_money.erase(role);
    else
        m_money[role] = money;
}

uint32_t RolePurse::Gold(uint32_t role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _load(role).gold;
}

uint32_t RolePurse::Diamonds(uint32_t role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _load(role).diamonds;
}

bool RolePurse::PayGold(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Money money = _load(role);
    if (!_pay(money.gold, amount)) return false;
    _keep(role, money);
    return true;
}

bool RolePurse::PayDiamonds(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Money money = _load(role);
    if (!_pay(money.diamonds, amount)) return false;
    _keep(role, money);
    return true;
}

uint32_t RolePurse::AddGold(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Money money = _load(role);
    const uint32_t now = _add(money.gold, amount);
    _keep(role, money);
    return now;
}

uint32_t RolePurse::AddDiamonds(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Money money = _load(role);
    const uint32_t now = _add(money.diamonds, amount);
    _keep(role, money);
    return now;
}

uint32_t RolePurse::BoundDiamonds(uint32_t role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _load(role).bound;
}

uint32_t RolePurse::AddBoundDiamonds(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Money money = _load(role);
    const uint32_t now = _add(money.bound, amount);
    _keep(role, money);
    return now;
}
