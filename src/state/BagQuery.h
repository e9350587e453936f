#pragma once

// The bag lookups that the pet and mount requests check before they send: the player's
// item center by default; tests put a bag of their own in.
struct BagQuery {
    typedef int (*CountFn)(int itemId);       // items of that kind in the bag
    typedef int (*TypeFn)(int serverIndex);   // item table type of that bag item, -1 = none

    static CountFn pfnCount;
    static TypeFn pfnType;

    // Without a lookup the bag counts as empty, so a request that needs items shows its box.
    static int Count(int itemId) { return pfnCount ? pfnCount(itemId) : 0; }
    static int TypeOf(int serverIndex) { return pfnType ? pfnType(serverIndex) : -1; }
};
