#pragma once
#include <string>
#include <vector>

#include "TestStore.h"

// The world keeper's hand on the store, for a stretch of play that needs a role further
// on than a new player gets (the test server's --role, carried out before any line
// listens): no request of a client reaches it.
class StoreKeeper {
public:
    struct Order {
        std::string account;
        int line = 0;
        int level = 0;           // 0 keeps the level
        bool place = false;      // false keeps the place
        TestStore::Place where;
        int gold = -1;           // -1 keeps the gold
        int diamonds = -1;       // -1 keeps the diamonds
        // The account and line of another one role whose country this role takes ("" keeps
        // the country): two roles founding and joining one guild share it.
        std::string countryAccount;
        int countryLine = 0;
        int job = 0;             // 0 keeps the job
        // Items put into the role's stored bag (its starting bag first when none was dealt
        // yet): place PLACE_BAG or PLACE_BANK at the first free position, or PLACE_EQUIP + slot
        // in place of what the slot wears (count is then the piece's durability).
        struct Item {
            int base = 0;
            int count = 0;
            int place = 0;
        };
        std::vector<Item> items;
        std::vector<int> mounts;  // mount bases added to the role's stable
        int lifeSkill = -1;       // -1 keeps the life skill and its energy
        int vigor = 0;
    };

    // "ACCOUNT:LINE" into the order; false for a text of another form.
    static bool ParseRole(const std::string& text, Order& order);
    // "MAP:X:Y" into the order's place; false for a text of another form.
    static bool ParsePlace(const std::string& text, Order& order);
    // A level of 1 to 255 into the order; false for another text.
    static bool ParseLevel(const std::string& text, Order& order);
    // The gold of the role's purse, 0 to 999999999, into the order; false for another text.
    static bool ParseGold(const std::string& text, Order& order);
    // The diamonds of the role's purse, 0 to 999999999, into the order; false for another text.
    static bool ParseDiamonds(const std::string& text, Order& order);
    // "ACCOUNT:LINE" of the role whose country the order's role takes; false for another form.
    static bool ParseCountryOf(const std::string& text, Order& order);
    // A job of 1 to 4 into the order; false for another text.
    static bool ParseJob(const std::string& text, Order& order);
    // "BASE:COUNT" (into the bag), "BASE:COUNT:bank" (the warehouse) or "BASE:DURABILITY:wornN"
    // (worn in slot N, 0 to 9) appended to the order's items; false for a text of another form,
    // a base of 0 or a count of 0 outside a worn slot.
    static bool ParseItem(const std::string& text, Order& order);
    // A mount base (1 to 999999999) appended to the order's mounts; false for another text.
    static bool ParseMount(const std::string& text, Order& order);
    // "SKILL:VIGOR", a life skill of 0 (none) to 8 and its crafting energy (0 to 999999999),
    // into the order; false for another text.
    static bool ParseLifeSkill(const std::string& text, Order& order);
    // Sets the level, place, gold, diamonds, country, job, items, mounts and life skill of the
    // account's one role on the line (what the order leaves out stays). True with what was done in `said`; false with
    // why not (no such account, no role or several there, a store that refused).
    static bool Apply(TestStore& store, const Order& order, std::string& said);
};
