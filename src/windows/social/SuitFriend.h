#pragma once
#include <cstdint>

// A recommended player or a friend request: the 47-byte record as on the wire.
#pragma pack(push, 1)
struct SuitFriend {
    uint32_t dwUin;   // 0 marks an empty slot of the recommendations
    char szName[20];  // GBK, NUL-padded
    uint8_t byCountry;
    uint8_t byLv;
    uint8_t byJob;
    char szHomeName[20];
};
#pragma pack(pop)
static_assert(sizeof(SuitFriend) == 47, "recommended player record as on the wire");
