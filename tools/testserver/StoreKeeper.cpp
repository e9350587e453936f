#include "StoreKeeper.h"

#include <cstddef>
#include <vector>

#include "RolePurse.h"

namespace {

// A decimal number of at most nine digits, nothing else.
bool number(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(':', from)) != std::string::npos; from = at + 1) parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

bool StoreKeeper::ParseRole(const std::string& text, Order& order) {
    const size_t colon = text.rfind(':');
    int line = 0;
    if (colon == std::string::npos || colon == 0 || !number(text.substr(colon + 1), line) || line <= 0) return false;
    order.account = text.substr(0, colon);
    order.line = line;
    return true;
}

bool StoreKeeper::ParsePlace(const std::string& text, Order& order) {
    const std::vector<std::string> parts = split(text);
    TestStore::Place p;
    if (parts.size() != 3 || !number(parts[0], p.map) || p.map <= 0 || !number(parts[1], p.x) || !number(parts[2], p.y))
        return false;
    order.place = true;
    order.where = p;
    return true;
}

bool StoreKeeper::ParseLevel(const std::string& text, Order& order) {
    int level = 0;
    if (!number(text, level) || level < 1 || level > 255) return false;
    order.level = level;
    return true;
}

bool StoreKeeper::ParseCountryOf(const std::string& text, Order& order) {
    Order other;
    if (!ParseRole(text, other)) return false;
    order.countryAccount = other.account;
    order.countryLine = other.line;
    return true;
}

namespace {

// The account's one role on the line; false with why not in `said`.
bool oneRole(TestStore& store, const std::string& name, int line, TestStore::Role& role, std::string& said) {
    TestStore::Account account;
    if (!store.FindAccount(name, &account)) {
        said = "no account " + name;
        return false;
    }
    const std::vector<TestStore::Role> roles = store.ListRoles(account.id, line);
    if (roles.size() != 1) {
        said = "account " + name + " has " + std::to_string(roles.size()) + " roles on line " + std::to_string(line) +
               ", not one";
        return false;
    }
    role = roles[0];
    return true;
}

}  // namespace

bool StoreKeeper::ParseGold(const std::string& text, Order& order) {
    int gold = 0;
    if (!number(text, gold)) return false;
    order.gold = gold;
    return true;
}

bool StoreKeeper::Apply(TestStore& store, const Order& order, std::string& said) {
    TestStore::Role role, other;
    if (!oneRole(store, order.account, order.line, role, said)) return false;
    if (!order.countryAccount.empty() && !oneRole(store, order.countryAccount, order.countryLine, other, said))
        return false;
    const uint32_t id = role.id;
    said = "role " + std::to_string(id) + " of " + order.account;
    if (order.level) {
        if (!store.SetRoleLevel(id, order.level)) {
            said = "the store did not take the level of " + said;
            return false;
        }
        said += ": level " + std::to_string(order.level);
    }
    if (order.place) {
        if (!store.SavePlace(id, order.where)) {
            said = "the store did not take the place of " + said;
            return false;
        }
        said += (order.level ? ", " : ": ") + std::string("map ") + std::to_string(order.where.map) + " at (" +
                std::to_string(order.where.x) + ", " + std::to_string(order.where.y) + ")";
    }
    if (order.gold >= 0) {
        uint32_t gold = 0, diamonds = RolePurse::kStartDiamonds;
        store.FindPurse(id, &gold, &diamonds);
        if (!store.SavePurse(id, uint32_t(order.gold), diamonds)) {
            said = "the store did not take the gold of " + said;
            return false;
        }
        said += (order.level || order.place ? ", " : ": ") + std::to_string(order.gold) + " gold";
    }
    if (!order.countryAccount.empty()) {
        if (!store.SetRoleCountry(id, other.country)) {
            said = "the store did not take the country of " + said;
            return false;
        }
        said += (order.level || order.place || order.gold >= 0 ? ", " : ": ") + std::string("country ") +
                std::to_string(other.country) + " of " + order.countryAccount;
    }
    return true;
}
