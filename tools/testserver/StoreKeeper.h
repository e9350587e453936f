#pragma once
#include <string>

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
        // The account and line of another one role whose country this role takes ("" keeps
        // the country): two roles founding and joining one guild share it.
        std::string countryAccount;
        int countryLine = 0;
    };

    // "ACCOUNT:LINE" into the order; false for a text of another form.
    static bool ParseRole(const std::string& text, Order& order);
    // "MAP:X:Y" into the order's place; false for a text of another form.
    static bool ParsePlace(const std::string& text, Order& order);
    // A level of 1 to 255 into the order; false for another text.
    static bool ParseLevel(const std::string& text, Order& order);
    // The gold of the role's purse, 0 to 999999999, into the order; false for another text.
    static bool ParseGold(const std::string& text, Order& order);
    // "ACCOUNT:LINE" of the role whose country the order's role takes; false for another form.
    static bool ParseCountryOf(const std::string& text, Order& order);
    // Sets the level, place, gold and country of the account's one role on the line (its diamonds
    // stay). True with what was
    // done in `said`; false with why not (no such account, no role or several there, a
    // store that refused).
    static bool Apply(TestStore& store, const Order& order, std::string& said);
};
