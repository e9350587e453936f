#pragma once
#include <cstdint>

// Kinds of map objects as the server numbers them; 5 is looked up as a player.
enum {
    MAPOBJ_PLAYER = 1,
    MAPOBJ_PET = 2,
    MAPOBJ_MONSTER = 3,
    MAPOBJ_NPC = 4,
    MAPOBJ_PLAYER_ALT = 5,
};

// The base of every map object: who it is and on which map it was last announced.
class MapObj {
public:
    MapObj();
    virtual ~MapObj();
    MapObj(const MapObj&) = delete;
    MapObj& operator=(const MapObj&) = delete;

    uint32_t id;        // unique within a kind only
    uint8_t kind;       // MAPOBJ_*
    int32_t mapStamp;   // map id of the last announcement, 0 at construction
};
