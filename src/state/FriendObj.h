#pragma once
#include <cstdint>

// One friend as the friends window stores it: the 49-byte record exactly as it arrives.
#pragma pack(push, 1)
struct FriendObj {
    uint32_t dwUin;          // player id, the friend map's key
    char szName[16];         // GBK, NUL-padded; a full field has no terminator
    uint8_t byLv;
    uint8_t byVipLv;
    uint8_t byRelation;      // 0 friend, 3 asks to become one
    uint32_t dwGiftState;    // low half: the smaller id's flags, high half: the larger id's
    char szHomeName[20];
    uint8_t byJob;
    uint8_t byCountry;
};
#pragma pack(pop)
static_assert(sizeof(FriendObj) == 49, "friend record as on the wire");
