#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/CSingleton.h"

struct xnList;

enum {
    GUIDEPT_NPC = 1,
    GUIDEPT_MONSTER = 2,
    GUIDEPT_GATE = 3,
};

// A point the player can be led to across maps: an NPC, a monster point or a gate.
class _BaseGuidePt {
public:
    _BaseGuidePt();
    virtual ~_BaseGuidePt() {}

    char szName[32];
    unsigned int nID;
    int nMap;           // may be the plain id of a per-country map; 1000 + base map in dungeons
    int nX;
    int nY;
    unsigned char byMark; // quest tracker marks (1 offer, 2 hand-in, 3 target); 4 on gates
    unsigned char byKind; // GUIDEPT_*
};

// An NPC point or a monster point.
class PathObj : public _BaseGuidePt {
public:
    PathObj();
    ~PathObj() override;
    PathObj(const PathObj&) = delete;
    PathObj& operator=(const PathObj&) = delete;

    int nSkin;
    int nLevel;
    int nEffect;          // NPCs only; 262 marks a fishing spot
    int nShop;            // NPCs only; -1 for none
    unsigned short wQuest;
    bool bTalkFree;
    xnList* talkLines;    // owned std::string: idle lines of the speech bubble
};

// A gate (transfer point) standing on its source map.
class _TransPoint : public _BaseGuidePt {
public:
    _TransPoint();

    int nDestMap;        // for a dungeon gate, the dungeon's base map
    int nSrcRange;
    int nDestX;
    int nDestY;
    int nDestRange;
    short sEffID;        // effect shown at the source point
    unsigned char byLvLimit;
    unsigned char byIsMapCopy; // nonzero: leads into a dungeon
};

// Points of NPCs or monsters, in file order. The two tables share their list and lookups.
class PathLeadList {
public:
    PathLeadList();
    virtual ~PathLeadList();

    PathObj* _getPath(int id);
    // Appends every point standing on the map (per-country points count for both copies); returns 1.
    int _getListByMap(int map, xnList* out);
    void ResetMark();

    xnList* pList; // owned PathObj

protected:
    void _load(const char* path, bool npc);
};

class NpcPathLeadCfg : public CSingleton<NpcPathLeadCfg>, public PathLeadList {
public:
    void LoadFile(const char* path) { _load(path, true); }
    PathObj* GetNpcPath(int id) { return _getPath(id); }
    // By name (byte for byte) on a map, or on any map when map is -1.
    PathObj* GetNpcPath(const char* name, int map);
    int GetNpcListByMIndex(int map, xnList* out) { return _getListByMap(map, out); }
};

class MonsterPathLeadCfg : public CSingleton<MonsterPathLeadCfg>, public PathLeadList {
public:
    void LoadFile(const char* path) { _load(path, false); }
    PathObj* GetPathObj(int id) { return _getPath(id); }
    int GetMonListByMIndex(int map, xnList* out) { return _getListByMap(map, out); }
};

// The gates of every map, and the search for the chain of gates that leads to a map.
class TransPointCfg : public CSingleton<TransPointCfg> {
public:
    TransPointCfg();
    ~TransPointCfg();

    void LoadFile(const char* path);
    // The gates standing on a map (id taken at 16 bits), or null.
    xnList* GetMapTP(int map);
    _TransPoint* GetTransByID(unsigned short map, int id);

    // Fills route with the gates from start to target in travel order; 1 when found.
    // A map without a view entry of its own is taken as the copy of the given country
    // (id + 100 for country 1, id + 200 otherwise).
    int FindMapPath(int start, int target, xnList* route, int country);
    // The same for the player's own country (none before the player record exists).
    int FindMapPath(int start, int target, xnList* route);

    int nSearchCnt; // steps of the current search; a search gives up past 1000

    // Visit marks: the smallest depth at which each map was searched. A map is searched
    // again only when reached at a smaller depth. Kept from one search's start to the next.
    std::unordered_map<int, int> visits;

    std::map<unsigned short, xnList*> mapGates; // owned _TransPoint per source map

private:
    int _findMapPath(int map, int target, xnList* chain, int depth);
    int m_nCountry;
};

// Whether a gate leads straight to the target map.
bool TransGateReaches(const _TransPoint* gate, int target);
