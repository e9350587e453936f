/*
 * Turns the keeper's option texts into an Order and carries the order out on the store. Each Parse
 * function checks one text and writes its part of the order only when the whole text fits, so an
 * order can be built up over several calls. Apply then finds the role, and the role whose country
 * it takes, before it writes anything. After that it stores each ordered part in turn and adds it
 * to a one-line report.
 */
#include "StoreKeeper.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include "ItemGroup.h"
#include "PetGroup.h"
#include "RolePurse.h"
#include "state/ItemObj.h"

namespace {

// A decimal number of at most nine digits, nothing else.
bool number(const std::string& text, int& out) {
    // Nine digits reach 999999999 at most, which an int holds, so the sum below cannot overflow.
    // Signs and spaces are refused, leading zeros pass ("007" is 7), and `out` is untouched on
    // failure.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Empty parts are kept: "5::" gives "5", "" and "", and an empty text gives one empty part. The
// callers count the parts and number() refuses the empty ones.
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
    // The map must be above 0, while x and y may be 0. The place is read into a local first, so a
    // bad y does not leave half a place in the order.
    if (parts.size() != 3 || !number(parts[0], p.map) || p.map <= 0 || !number(parts[1], p.x) || !number(parts[2], p.y))
        return false;
    order.place = true;
    order.where = p;
    return true;
}

bool StoreKeeper::ParseLevel(const std::string& text, Order& order) {
    int level = 0;
    // Level 0 is refused because 0 in the order means that the level is kept.
    if (!number(text, level) || level < 1 || level > 255) return false;
    order.level = level;
    return true;
}

bool StoreKeeper::ParseCountryOf(const std::string& text, Order& order) {
    // ParseRole fills a scratch order, so the account and line of the role being changed are not
    // overwritten.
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
    // The order names an account and a line but no role, so with several roles there would be no
    // telling which one is meant.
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
    // An order for 0 gold is valid and empties the purse; "keep" is -1, which number() can never
    // produce.
    if (!number(text, gold)) return false;
    order.gold = gold;
    return true;
}

bool StoreKeeper::ParseDiamonds(const std::string& text, Order& order) {
    int diamonds = 0;
    if (!number(text, diamonds)) return false;
    order.diamonds = diamonds;
    return true;
}

bool StoreKeeper::ParseJob(const std::string& text, Order& order) {
    int job = 0;
    if (!number(text, job) || job < 1 || job > 4) return false;
    order.job = job;
    return true;
}

bool StoreKeeper::ParseMount(const std::string& text, Order& order) {
    int base = 0;
    if (!number(text, base) || base <= 0) return false;
    // Repeated calls add up, and the same base given twice puts two such mounts into the stable.
    order.mounts.push_back(base);
    return true;
}

bool StoreKeeper::ParseLifeSkill(const std::string& text, Order& order) {
    const std::vector<std::string> parts = split(text);
    int skill = 0, vigor = 0;
    // Skill 0 is an order to hold no life skill, unlike the -1 that leaves the stored one alone.
    // number() gives no negative value, so the upper bound is the one left to check.
    if (parts.size() != 2 || !number(parts[0], skill) || skill > 8 || !number(parts[1], vigor)) return false;
    order.lifeSkill = skill;
    order.vigor = vigor;
    return true;
}

bool StoreKeeper::ParseItem(const std::string& text, Order& order) {
    const std::vector<std::string> parts = split(text);
    Order::Item item;
    // Count 0 passes here because its meaning depends on the place, which is read further down.
    if (parts.size() < 2 || parts.size() > 3 || !number(parts[0], item.base) || item.base <= 0 ||
        !number(parts[1], item.count))
        return false;
    item.place = ItemObj::PLACE_BAG;
    if (parts.size() == 3) {
        const std::string& where = parts[2];
        // "worn3" becomes PLACE_EQUIP + 3. One digit is taken, so "worn10" is refused, as is any
        // other word.
        if (where == "bank")
            item.place = ItemObj::PLACE_BANK;
        else if (where.size() == 5 && where.compare(0, 4, "worn") == 0 && where[4] >= '0' && where[4] <= '9')
            item.place = ItemObj::PLACE_EQUIP + (where[4] - '0');
        else
            return false;
    }
    // A worn piece of durability 0 is a broken one; a stack of nothing is no item.
    if (item.count == 0 && item.place < ItemObj::PLACE_EQUIP) return false;
    order.items.push_back(item);
    return true;
}

namespace {

// The order's items added to the role's stored bag, dealt first when the role has none yet
// (its first entry would deal it, and the items would be lost).
bool addItems(TestStore& store, uint32_t id, const std::vector<StoreKeeper::Order::Item>& items) {
    std::vector<TestStore::BagItem> bag;
    if (!store.FindBag(id, &bag)) bag = ItemGroup::Stored(ItemGroup::StartingBag());
    for (const StoreKeeper::Order::Item& item : items) {
        int32_t index = 1;
        // The new index is one above the highest in the bag, searched again for each item so that
        // those added before it count: a bag with 1, 2 and 7 gives 8, then 9. An empty bag starts
        // at 1.
        for (const TestStore::BagItem& b : bag) index = std::max(index, b.index + 1);
        TestStore::BagItem added;
        added.index = index;
        added.base = item.base;
        added.count = item.count;
        added.place = item.place;
        if (item.place >= ItemObj::PLACE_EQUIP) {
            // Whatever the slot wears is removed, not moved to the bag. The counter stands still
            // after an erase because the next item has slid into that position. Of two ordered
            // pieces for one slot the later one stays.
            for (size_t i = 0; i < bag.size();)
                if (bag[i].place == item.place)
                    bag.erase(bag.begin() + long(i));
                else
                    ++i;
        } else {
            // The first position of the place that no item holds.
            std::set<int32_t> used;
            // Only items of the same place block a position, as the bag and the warehouse number
            // theirs separately.
            for (const TestStore::BagItem& b : bag)
                if (b.place == item.place) used.insert(b.pos);
            while (used.count(added.pos)) ++added.pos;
        }
        bag.push_back(added);
    }
    // The whole bag is saved in one call after every item has found its place.
    return store.SaveBag(id, bag);
}

std::string placeName(int place) {
    // The warehouse is tested by equality before the range of worn slots, and any other place is
    // called the bag.
    if (place == ItemObj::PLACE_BANK) return "the warehouse";
    if (place >= ItemObj::PLACE_EQUIP) return "worn slot " + std::to_string(place - ItemObj::PLACE_EQUIP);
    return "the bag";
}

}  // namespace

bool StoreKeeper::Apply(TestStore& store, const Order& order, std::string& said) {
    TestStore::Role role, other;
    // Both lookups come before the first write, so a mistyped account leaves the store as it was.
    // Past this point each part is saved on its own: when one is refused, the parts before it stay
    // stored and those after it are not tried.
    if (!oneRole(store, order.account, order.line, role, said)) return false;
    if (!order.countryAccount.empty() && !oneRole(store, order.countryAccount, order.countryLine, other, said))
        return false;
    const uint32_t id = role.id;
    const std::string who = "role " + std::to_string(id) + " of " + order.account;
    said = who;
    bool first = true;
    // The first entry follows a colon and the others a comma: "role 7 of bob: level 30, 500 gold".
    const auto tell = [&](const std::string& what) {
        said += (first ? ": " : ", ") + what;
        first = false;
    };
    // The report built so far is replaced by the refusal; the false it returns lets a step report
    // and leave in one statement.
    const auto refused = [&](const char* what) {
        said = "the store did not take the " + std::string(what) + " of " + who;
        return false;
    };
    if (order.level) {
        if (!store.SetRoleLevel(id, order.level)) return refused("level");
        tell("level " + std::to_string(order.level));
    }
    if (order.place) {
        if (!store.SavePlace(id, order.where)) return refused("place");
        tell("map " + std::to_string(order.where.map) + " at (" + std::to_string(order.where.x) + ", " +
             std::to_string(order.where.y) + ")");
    }
    if (order.gold >= 0 || order.diamonds >= 0) {
        // A purse not kept yet is the one a new role enters with.
        uint32_t gold = RolePurse::kStartGold, diamonds = RolePurse::kStartDiamonds;
        // Gold and diamonds are saved as a pair, so the present ones are read first: an order of
        // 500 gold alone writes 500 with the diamonds the role already has.
        store.FindPurse(id, &gold, &diamonds);
        if (order.gold >= 0) gold = uint32_t(order.gold);
        if (order.diamonds >= 0) diamonds = uint32_t(order.diamonds);
        if (!store.SavePurse(id, gold, diamonds)) return refused(order.gold >= 0 ? "gold" : "diamonds");
        if (order.gold >= 0) tell(std::to_string(order.gold) + " gold");
        if (order.diamonds >= 0) tell(std::to_string(order.diamonds) + " diamonds");
    }
    if (!order.countryAccount.empty()) {
        // The country is the one read by the lookup at the top, before any part of this order was
        // stored.
        if (!store.SetRoleCountry(id, other.country)) return refused("country");
        tell("country " + std::to_string(other.country) + " of " + order.countryAccount);
    }
    if (order.job) {
        if (!store.SetRoleJob(id, order.job)) return refused("job");
        tell("job " + std::to_string(order.job));
    }
    if (!order.items.empty()) {
        if (!addItems(store, id, order.items)) return refused("items");
        for (const Order::Item& item : order.items)
            tell("item " + std::to_string(item.base) + " x" + std::to_string(item.count) + " in " + placeName(item.place));
    }
    if (!order.mounts.empty()) {
        TestStore::Stable stable;
        // Dealt first when the role has not entered yet, as its first entry would.
        if (!store.FindStable(id, &stable)) stable = PetGroup::StartingStable(id);
        // Each mount is made against the stable as it stands with the earlier ones already in it,
        // so the order of the list counts.
        for (int base : order.mounts) stable.horses.push_back(PetGroup::KeptMount(id, stable, base));
        if (!store.SaveStable(id, stable)) return refused("mounts");
        for (int base : order.mounts) tell("mount " + std::to_string(base));
    }
    if (order.lifeSkill >= 0) {
        TestStore::LifeSkill life;
        store.FindLifeSkill(id, &life);
        // The casts lose nothing for an order from ParseLifeSkill, which gives a skill of 0 to 8
        // and an energy of at least 0. The rest of the record is kept as it was found.
        life.skill = uint8_t(order.lifeSkill);
        life.vigor = uint32_t(order.vigor);
        // A skill held was learned: the next one costs what a second one does.
        if (life.skill && life.learned == 0) life.learned = 1;
        if (!store.SaveLifeSkill(id, life)) return refused("life skill");
        tell("life skill " + std::to_string(order.lifeSkill) + " with " + std::to_string(order.vigor) + " energy");
    }
    return true;
}
