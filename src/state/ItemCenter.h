#pragma once

#include "core/xnList.h"

// The player's items and the item mall's goods as the server last sent them.
class ItemCenter {
public:
    ItemCenter();
    ~ItemCenter();
    ItemCenter(const ItemCenter&) = delete;
    ItemCenter& operator=(const ItemCenter&) = delete;

    // Replaces the mall goods from a payload: a 32-bit count, then count records of 21 bytes.
    // Only whole records inside the payload are taken.
    void SetMallGoods(const unsigned char* payload, int length);
    // Appends the goods of one mall page to out.
    void GetMallItemByType(xnList* out, unsigned char page) const;

    xnList* mallGoods;  // of MallGoods*, owned
};
