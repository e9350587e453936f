// The client's own maps: every map of Map/mapconfig.ini has its barrier files and tiles, and
// the gates, arrival points, NPCs and monsters of the tables stand on open ground that a
// walker can reach from every other of them on the same map.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/CfgReader.h"
#include "data/MapViewConfig.h"
#include "engine/base/FileUtils.h"
#include "support/ClientResTree.h"
#include "world/MapBarrier.h"
#include "world/MapFindPath.h"

namespace {

// The label serves only the failure messages; x and y go to the grid and the path finder
// unchanged.
struct Spot {
    std::string what;
    int x, y;
};

// Map id of a table -> the folder of its map: dungeon copies by their base map, per-country
// maps through their +100 view entry.
int folderOf(MapViewConfig& view, int map)
{
    // Ids from 1000 up keep their last three digits, so 2060 is looked up as 60.
    if (map >= 1000)
        map %= 1000;
    // The plain id comes first, then the entries 100 and 200 above it. The record's own id is
    // compared too, so a record returned for some other id is not taken.
    for (int id : {map, map + 100, map + 200})
        if (MapTileData* d = view.GetMapTileData(id))
            if (d->wMapID == id)
                return d->wResMap;
    return 0;
}

TEST(ClientMapsTest, EveryListedMapHasItsGridsAndTiles)
{
    ClientResTree tree;
    MapViewConfig view;
    view.LoadFile("Map/mapconfig.ini");
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_GT(view.pList->nCount, 0);
    for (int i = 0; i < view.pList->nCount; ++i) {
        const MapTileData* d = static_cast<const MapTileData*>(view.pList->pItems[i]);
        char path[64];
        snprintf(path, sizeof path, "Map/%d/Barrier.bar", d->wResMap);
        MapBarrier block, alpha;
        ASSERT_TRUE(block.InitMapBarrier(path)) << path;
        EXPECT_EQ(block.width, d->nMapW) << path;
        EXPECT_EQ(block.height, d->nMapH) << path;
        snprintf(path, sizeof path, "Map/%d/alphabar.bar", d->wResMap);
        ASSERT_TRUE(alpha.InitMapBarrier(path)) << path;
        EXPECT_EQ(alpha.width, d->nMapW) << path;
        ASSERT_EQ(d->tiles.size(), size_t(d->nTileCntW) * d->nTileCntH);
        // The tiles may reach past the map's edges but must not leave a strip of it uncovered.
        EXPECT_GE(d->nTileCntW * d->nTileW, d->nMapW);
        EXPECT_GE(d->nTileCntH * d->nTileH, d->nMapH);
        for (const MapTileInfo& t : d->tiles)
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(t.strPic)) << t.strPic;
    }
}

TEST(ClientMapsTest, GatesNpcsAndMonstersStandOnOpenGroundJoinedTogether)
{
    ClientResTree tree;
    MapViewConfig view;
    view.LoadFile("Map/mapconfig.ini");
    std::map<int, std::vector<Spot>> spots;  // by folder
    // Spots are grouped by folder, so map ids that share a folder are checked on one grid.
    // ASSERT_NE returns from the lambda only: a row with an unknown map fails the test and is left
    // out, and reading goes on.
    auto add = [&](int map, const std::string& what, int x, int y) {
        const int folder = folderOf(view, map);
        ASSERT_NE(folder, 0) << what << " on map " << map;
        spots[folder].push_back({what, x, y});
    };
    {
        CfgReader gates("cfg/MapTransCfg.txt");
        ASSERT_TRUE(gates.IsOpen());
        for (int i = 0; gates.SetSection(i); ++i) {
            const std::string id = gates.SectionName();
            add(gates.Int("srcmap", "0"), "gate " + id, gates.Int("srcx", "0"), gates.Int("srcy", "0"));
            // A gate without destx adds its source spot alone.
            if (gates.Has("destx"))
                add(gates.Int("destmap", "0"), "arrival of gate " + id, gates.Int("destx", "0"), gates.Int("desty", "0"));
        }
    }
    for (const char* table : {"cfg/NpcCfg.txt", "cfg/enemypos.txt"}) {
        CfgReader cfg(table);
        ASSERT_TRUE(cfg.IsOpen()) << table;
        for (int i = 0; cfg.SetSection(i); ++i)
            add(cfg.Int("map", "0"), std::string(table) + " " + cfg.SectionName(), cfg.Int("posx", "0"),
                cfg.Int("posy", "0"));
    }
    ASSERT_GE(spots.size(), 3u);
    for (const auto& [folder, list] : spots) {
        char path[64];
        snprintf(path, sizeof path, "Map/%d/Barrier.bar", folder);
        MapBarrier grid;
        ASSERT_TRUE(grid.InitMapBarrier(path)) << path;
        MapFindPath finder;
        finder.InitBarrier(&grid);
        xnList* route = xnList::Create();
        for (const Spot& s : list) {
            EXPECT_FALSE(grid.GetBlock(s.x, s.y)) << s.what << " at " << s.x << "," << s.y << " in " << path;
            // Routes from the first spot are enough: spots joined to it are joined to one another
            // through it, as long as ways can be walked in both directions. The first spot also
            // asks for a route to itself, which must succeed.
            const Spot& from = list.front();
            EXPECT_TRUE(finder.RequestFindPath(from.x, from.y, s.x, s.y, route))
                << "no way from " << from.what << " to " << s.what << " in " << path;
            // The list is reused for the next spot, so its points go now and the list itself after
            // the loop.
            MapFindPath::FreePoints(route);
        }
        route->Free();
    }
}

} // namespace
