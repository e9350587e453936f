#include "RolePurse.h"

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

uint32_t RolePurse::Gold(uint32_t role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_money[role].gold;
}

uint32_t RolePurse::Diamonds(uint32_t role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_money[role].diamonds;
}

bool RolePurse::PayGold(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _pay(m_money[role].gold, amount);
}

bool RolePurse::PayDiamonds(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _pay(m_money[role].diamonds, amount);
}

uint32_t RolePurse::AddGold(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _add(m_money[role].gold, amount);
}

uint32_t RolePurse::AddDiamonds(uint32_t role, uint64_t amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return _add(m_money[role].diamonds, amount);
}
