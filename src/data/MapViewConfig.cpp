/*
 * Loads and queries per-map data: tile grids, placed effects, and bans on horses, slaves and
 * items. Each map entry goes into an owning list and an id index, and builds its tiles from the
 * sizes just read; view queries then pick the tiles a pixel rectangle touches. Effects belong to
 * one map at a time, so loading them replaces the list, whereas the other loaders append. The
 * three tables do not use each other's data.
 */
#include "data/MapViewConfig.h"

#include <cstdio>

#include "core/xnList.h"
#include "data/CfgRead.h"

MapViewConfig theMapViewConfig;
MapEffectCfg theMapEffectCfg;
MapLimitConfig theMapLimitConfig;

MapTileData::MapTileData()
    : wMapID(0), wResMap(0), byOwnMiniMap(0), nMapW(0), nMapH(0), nTileW(0), nTileH(0),
      nTileCntW(0), nTileCntH(0)
{
    szName[0] = 0;
}

// A real map has a few hundred tiles; a grid beyond this comes from a broken entry and gets
// no tiles rather than a huge allocation.
static const long long MAP_MAX_TILES = 65536;

void MapTileData::InitTile()
{
    tiles.clear();
    // The product is taken in 64 bits because two int counts could overflow before the comparison.
    // A grid of 256 by 256 gives exactly 65536 and is still accepted. The tiles were cleared
    // first, so rejected sizes leave an empty grid.
    if (nTileCntW <= 0 || nTileCntH <= 0 || (long long)nTileCntW * nTileCntH > MAP_MAX_TILES)
        return;
    tiles.resize(size_t(nTileCntW) * size_t(nTileCntH));
    for (int i = 0; i < nTileCntH; i++) {
        for (int j = 0; j < nTileCntW; j++) {
            int k = i * nTileCntW + j;
            MapTileInfo& t = tiles[k];
            // The index starts at 0 but picture names start at 1. For resource map 12 with 4
            // columns, row 1 column 2 gives k = 6, tile id 12006 and "Map/12/tile_07.jpg".
            t.nTileID = wResMap * 1000 + k;
            t.nX = int((long long)j * nTileW); // kept to 32 bits like the rest of the grid
            t.nY = int((long long)i * nTileH);
            char pic[64];
            snprintf(pic, sizeof(pic), "Map/%d/tile_%02d.jpg", wResMap, k + 1);
            t.strPic = pic;
        }
    }
}

int MapTileData::GetInViewTile(int left, int top, int right, int bottom, xnList* out)
{
    if (!out)
        return 0;
    out->Clear();
    // A grid without a usable tile size has no tiles to show (and nothing to divide by).
    if (nTileW <= 0 || nTileH <= 0 || tiles.empty())
        return 0;
    // The right and bottom edges are inclusive: with 512-pixel tiles, left 500 and right 1024
    // cover columns 0 to 2. A left of -600 gives column -1, which is raised to 0 below.
    int c0 = left / nTileW, c1 = right / nTileW;
    int r0 = top / nTileH, r1 = bottom / nTileH;
    if (c0 < 0)
        c0 = 0;
    if (r0 < 0)
        r0 = 0;
    // For a rectangle wholly past the right end, the last column now falls below the first, so the
    // loops add nothing. Rows work the same way.
    if (c1 > nTileCntW - 1)
        c1 = nTileCntW - 1;
    if (r1 > nTileCntH - 1)
        r1 = nTileCntH - 1;
    // The list gets pointers into the tiles vector, not copies. They stay valid only until
    // InitTile rebuilds the grid or the map is destroyed.
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++)
            out->Add(&tiles[r * nTileCntW + c]);
    return out->nCount;
}

MapViewConfig::MapViewConfig() : pList(xnList::Create()) {}

MapViewConfig::~MapViewConfig()
{
    FreeRecordList<MapTileData>(pList);
}

void MapViewConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        MapTileData* m = new MapTileData();
        m->wMapID = (unsigned short)ini.SectionId();
        m->wResMap = (unsigned short)ini.Int("realmap", "0");
        if (m->wResMap == 0)
            m->wResMap = m->wMapID;
        m->byOwnMiniMap = (unsigned char)ini.Int("isminimap", "1");
        m->nTileCntW = ini.Int("tilecntw", "1");
        m->nTileCntH = ini.Int("tilecnth", "1");
        m->nTileW = ini.Int("tilew", "512");
        m->nTileH = ini.Int("tileh", "512");
        m->nMapW = ini.Int("mapsizew", "512");
        m->nMapH = ini.Int("mapsizeh", "512");
        CfgCopyName(m->szName, sizeof(m->szName), ini.Text("name", "unkown map"));
        m->strMusic = ini.Text("music", "");
        // Has to follow the reads above: tile ids and paths use wResMap, and positions use the
        // tile sizes and counts.
        m->InitTile();
        pList->Add(m);
        // The index only borrows the pointer. An entry with a repeated id is still owned and freed
        // by pList, but cannot be found by id.
        m_index.emplace(m->wMapID, m); // an earlier entry of the same id wins
    }
}

MapTileData* MapViewConfig::GetMapTileData(int id)
{
    // Checked before the narrowing cast, since 65537 would otherwise find map 1.
    if (id < 0 || id > 0xFFFF)
        return nullptr;
    auto it = m_index.find((unsigned short)id);
    return it == m_index.end() ? nullptr : it->second;
}

bool MapViewConfig::HasView(int id)
{
    MapViewConfig* cfg = GetInstance();
    return cfg && cfg->GetMapTileData(id);
}

MapEffectCfg::MapEffectCfg() : pList(xnList::Create()) {}

MapEffectCfg::~MapEffectCfg()
{
    FreeRecordList<MapEffectObj>(pList);
}

void MapEffectCfg::Clear()
{
    ClearRecordList<MapEffectObj>(pList);
}

MapEffectObj* MapEffectCfg::AddEffect(int x, int y, int effID, int tick)
{
    MapEffectObj* e = new MapEffectObj{x, y, effID, tick, 0, nullptr};
    pList->Add(e);
    // The list keeps ownership, so the returned pointer goes stale at the next Clear or LoadFile.
    return e;
}

void MapEffectCfg::LoadFile(int resMap)
{
    // Done before the file is opened, so a map without an effect file ends up with no effects
    // instead of the previous map's. Effects added through AddEffect go too, and must be added
    // again after a load.
    Clear();
    char path[64];
    snprintf(path, sizeof(path), "Map/%d/mapeffcfg.txt", resMap);
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        int eff = ini.Int("effid", "0");
        int x = ini.Int("x", "1000");
        int y = ini.Int("y", "1000");
        int tick = ini.Int("tick", "0");
        AddEffect(x, y, eff, tick);
    }
}

MapLimitConfig::MapLimitConfig() : pList(xnList::Create()) {}

MapLimitConfig::~MapLimitConfig()
{
    FreeRecordList<MapLimitData>(pList);
}

MapLimitData::MapLimitData() : items(xnList::Create()) {}
// The entries are plain integers, not allocated records, so only the list itself is released.
MapLimitData::~MapLimitData() { items->Free(); }

void MapLimitConfig::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        MapLimitData* d = new MapLimitData();
        d->wMapBase = (unsigned short)ini.Int("mapbase", "0");
        d->bNoHorse = ini.Int("horselimit", "0") != 0;
        d->bNoSlave = ini.Int("slavelimit", "0") != 0;
        int n = CfgCount(ini, "itemcnt", "0");
        for (int k = 1; k <= n; k++) {
            // A missing key reads as 0 and is not stored as a ban.
            int item = ini.IntN("item%d", k, "0");
            if (item)
                xnListAddInt(d->items, item);
        }
        pList->Add(d);
    }
}

int MapLimitConfig::CheckMapHorseLimit(unsigned short mapBase)
{
    for (int i = 0; i < pList->nCount; i++) {
        MapLimitData* d = (MapLimitData*)pList->pItems[i];
        if (d->wMapBase == mapBase)
            return d->bNoHorse;
    }
    return 0;
}

int MapLimitConfig::CheckMapSlaveLimit(unsigned short mapBase)
{
    for (int i = 0; i < pList->nCount; i++) {
        MapLimitData* d = (MapLimitData*)pList->pItems[i];
        if (d->wMapBase == mapBase)
            return d->bNoSlave;
    }
    return 0;
}

int MapLimitConfig::CheckMapItemULimit(unsigned short mapBase, unsigned short itemID)
{
    for (int i = 0; i < pList->nCount; i++) {
        MapLimitData* d = (MapLimitData*)pList->pItems[i];
        // The horse and slave checks stop at the first entry for a map base; this one goes on
        // through all of them, so item bans spread over several sections add up.
        if (d->wMapBase != mapBase)
            continue;
        for (int k = 0; k < d->items->nCount; k++)
            if ((unsigned short)xnListGetInt(d->items, k) == itemID)
                return 1;
    }
    return 0;
}
