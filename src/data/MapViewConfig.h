#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/CSingleton.h"

struct xnList;

// One tile picture of a map's grid.
struct MapTileInfo {
    int nTileID;        // resource map * 1000 + index
    int nX;             // left edge, map pixels
    int nY;             // top edge, map pixels (y downwards)
    std::string strPic; // "Map/<res>/tile_NN.jpg"
};

// One map of "Map/mapconfig.ini".
class MapTileData {
public:
    MapTileData();

    // Builds the tile grid from the sizes; the loader calls it once per entry.
    void InitTile();
    // Empties out, appends the MapTileInfo* that the rectangle touches, returns their count.
    int GetInViewTile(int left, int top, int right, int bottom, xnList* out);

    unsigned short wMapID;
    unsigned short wResMap;   // folder "Map/%d/"; the map id when the file gives 0
    unsigned char byOwnMiniMap;
    int nMapW;
    int nMapH;
    int nTileW;
    int nTileH;
    int nTileCntW;
    int nTileCntH;
    char szName[32];
    std::string strMusic;
    std::vector<MapTileInfo> tiles; // row-major
};

class MapViewConfig : public CSingleton<MapViewConfig> {
public:
    MapViewConfig();
    ~MapViewConfig();

    void LoadFile(const char* path);
    MapTileData* GetMapTileData(int id);

    // True when the id has an entry of its own; per-country maps only have their
    // copies id + 100 and id + 200.
    static bool HasView(int id);

    xnList* pList; // owned MapTileData, file order

private:
    // The first entry of each id: the route search asks for view entries at every step.
    std::unordered_map<unsigned short, MapTileData*> m_index;
};

// A decorative effect placed on the current map (or a gate's effect, appended by the map control).
struct MapEffectObj {
    int nX;
    int nY;
    int nEffID;
    int nTick;          // repeat period in ms; 0 plays once each time it comes into view
    int nLastStart;     // owned by the map view
    void* pLiveEff;     // the map view's key of the sprite it started, null none
};

class MapEffectCfg : public CSingleton<MapEffectCfg> {
public:
    MapEffectCfg();
    ~MapEffectCfg();

    // Empties the list, then loads "Map/<resMap>/mapeffcfg.txt".
    void LoadFile(int resMap);
    MapEffectObj* AddEffect(int x, int y, int effID, int tick);
    void Clear();

    xnList* pList; // owned MapEffectObj
};

struct MapLimitData {
    unsigned short wMapBase = 0;
    bool bNoHorse = false;
    bool bNoSlave = false;
    xnList* items; // banned item ids (integers)

    MapLimitData();
    ~MapLimitData();
    MapLimitData(const MapLimitData&) = delete;
    MapLimitData& operator=(const MapLimitData&) = delete;
};

// Per-map bans. Nothing loads it in the client, so every query answers 0.
class MapLimitConfig : public CSingleton<MapLimitConfig> {
public:
    MapLimitConfig();
    ~MapLimitConfig();

    void LoadFile(const char* path);
    int CheckMapHorseLimit(unsigned short mapBase);
    int CheckMapSlaveLimit(unsigned short mapBase);
    int CheckMapItemULimit(unsigned short mapBase, unsigned short itemID);

    xnList* pList; // owned MapLimitData
};
