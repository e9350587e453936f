/*
 * Checks the map view table, the per-map effect list and the map limit table against fixture
 * files. The fixture loads a fresh view from Map/mapconfig.ini before each test, once the resource
 * root has been switched; the effect and limit tables are loaded inside their own tests. Records
 * are looked up by map id, and the effect and tile lists hold untyped pointers that the tests cast
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/xnList.h"
#include "data/MapViewConfig.h"

namespace {

class MapViewConfigTest : public TableFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it switches the resource root that the relative path in
        // the next call depends on.
        TableFixture::SetUp();
        view.LoadFile("Map/mapconfig.ini");
    }
    MapViewConfig view;
};

TEST_F(MapViewConfigTest, EntriesAndTheirTileGrid)
{
    MapTileData* town = view.GetMapTileData(40);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->wResMap, 40); // no "realmap": its own folder
    EXPECT_EQ(town->byOwnMiniMap, 1);
    EXPECT_EQ(town->nMapW, 1024);
    EXPECT_STREQ(town->szName, GbkText("双塔镇").c_str());
    EXPECT_EQ(town->strMusic, "bgm_town.mp3");
    ASSERT_EQ(town->tiles.size(), 4u);
    // Tiles are stored row by row and numbered from map id * 1000. With 512-pixel tiles in a map
    // 1024 wide, index 3 is column 1 of row 1, so x and y are both 512.
    EXPECT_EQ(town->tiles[3].nTileID, 40003);
    EXPECT_EQ(town->tiles[3].nX, 512);
    EXPECT_EQ(town->tiles[3].nY, 512);
    EXPECT_EQ(town->tiles[0].strPic, "Map/40/tile_01.jpg");

    MapTileData* gate = view.GetMapTileData(41);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->wResMap, 40);
    EXPECT_EQ(gate->byOwnMiniMap, 0);
    EXPECT_EQ(gate->tiles[0].strPic, "Map/40/tile_01.jpg"); // defaults: one 512 tile
    EXPECT_EQ(gate->nTileW, 512);

    EXPECT_EQ(view.GetMapTileData(-1), nullptr);
    // 65576 equals 40 in its low 16 bits, so a lookup that narrowed the id before comparing would
    // find the town here.
    EXPECT_EQ(view.GetMapTileData(65536 + 40), nullptr);
    EXPECT_EQ(view.GetMapTileData(5), nullptr);
    EXPECT_TRUE(MapViewConfig::HasView(105));
    EXPECT_FALSE(MapViewConfig::HasView(5));
}

TEST_F(MapViewConfigTest, NamesAreCutAtACharacterAndNeverFormatted)
{
    // 30 ASCII bytes then two-byte characters: byte 31 would split one, so 30 stay.
    EXPECT_STREQ(view.GetMapTileData(41)->szName, "abcdefghijklmnopqrstuvwxyz0123");
    // This name keeps 31 bytes, one more than the previous one, so the shorter result there comes
    // from the character boundary and not from a smaller limit.
    EXPECT_STREQ(view.GetMapTileData(43)->szName, "abcdefghijklmnopqrstuvwxyz01234");
    // The percent signs must come back as written; used as a format string, the name would ask for
    // arguments that do not exist.
    EXPECT_EQ(std::string(view.GetMapTileData(44)->szName), GbkText("%d%s的地图"));
    EXPECT_STREQ(view.GetMapTileData(1)->szName, GbkText("地图1").c_str());
}

TEST_F(MapViewConfigTest, GetInViewTileClampsToTheGrid)
{
    struct Case {
        int left, top, right, bottom;
        std::vector<int> tiles;
    };
    // Each row is a view rectangle and the tile indexes expected, in order. 600 / 512 = 1, so a
    // view from 0 to 600 reaches column 1 and row 1 and yields all four tiles. -600 / 512 = -1 is
    // clamped to 0 as a left edge, but as a right edge it leaves nothing, and 1200 / 512 = 2 is
    // past the two columns.
    const Case cases[] = {
        {-100, -100, 100, 100, {0}},
        {0, 0, 600, 600, {0, 1, 2, 3}},
        {600, 0, 700, 1000, {1, 3}},
        {1200, 0, 1300, 100, {}},
        {-600, 0, -100, 100, {0}},     // truncation towards zero keeps column 0
        {-1200, 0, -600, 100, {}},
        {0, 2000, 100, 2100, {}},
    };
    MapTileData* town = view.GetMapTileData(40);
    xnList* out = xnList::Create();
    for (const Case& c : cases) {
        // The town is a stale entry of the wrong type: if it stayed in the list, the cast below
        // would read a tile id out of a MapTileData.
        out->Add(town); // emptied first
        int n = town->GetInViewTile(c.left, c.top, c.right, c.bottom, out);
        std::vector<int> got;
        for (int i = 0; i < out->nCount; i++)
            got.push_back(((MapTileInfo*)out->pItems[i])->nTileID - 40000);
        EXPECT_EQ(n, (int)c.tiles.size());
        EXPECT_EQ(got, c.tiles) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
    // A tile width of 0 gives no grid to divide by.
    EXPECT_EQ(view.GetMapTileData(44)->GetInViewTile(0, 0, 600, 600, out), 0);
    EXPECT_EQ(out->nCount, 0);
    // A grid of ten billion tiles is a broken entry: no tiles instead of a huge allocation.
    EXPECT_TRUE(view.GetMapTileData(45)->tiles.empty());
    // With no tiles stored, an index worked out from columns and rows would be out of range, so
    // the answer has to be 0.
    EXPECT_EQ(view.GetMapTileData(45)->GetInViewTile(0, 0, 600, 600, out), 0);
    out->Free();
}

TEST_F(MapViewConfigTest, EffectTableHoldsOnlyTheCurrentMap)
{
    MapEffectCfg eff;
    eff.LoadFile(40);
    eff.AddEffect(300, 400, 7, 0); // a gate appended by the map control
    ASSERT_EQ(eff.pList->nCount, 3);
    MapEffectObj* first = (MapEffectObj*)eff.pList->pItems[0];
    EXPECT_EQ(first->nEffID, 301);
    EXPECT_EQ(first->nX, 100);
    EXPECT_EQ(first->nY, 200);
    EXPECT_EQ(first->nTick, 5000);
    MapEffectObj* second = (MapEffectObj*)eff.pList->pItems[1];
    EXPECT_EQ(second->nX, 1000);
    EXPECT_EQ(second->nTick, 0);

    // The list holds three entries by now, the appended gate included. Loading another map must
    // drop them all, or the count would be above 1.
    eff.LoadFile(41);
    ASSERT_EQ(eff.pList->nCount, 1);
    EXPECT_EQ(((MapEffectObj*)eff.pList->pItems[0])->nEffID, 401);
    eff.LoadFile(42); // no file: empty
    EXPECT_EQ(eff.pList->nCount, 0);
}

TEST_F(MapViewConfigTest, MapLimits)
{
    MapLimitConfig limits;
    EXPECT_EQ(limits.CheckMapHorseLimit(3), 0); // never loaded by the client
    limits.LoadFile("cfg/maplimit.txt");
    EXPECT_EQ(limits.CheckMapHorseLimit(3), 1);
    EXPECT_EQ(limits.CheckMapSlaveLimit(3), 0);  // the first record of the map decides
    EXPECT_EQ(limits.CheckMapItemULimit(3, 20001), 1);
    // 85538 - 65536 = 20002, so the entry matches this item id after the cut. Unlike the slave
    // flag above, item entries of a later record for the same map count too.
    EXPECT_EQ(limits.CheckMapItemULimit(3, 20002), 1); // 85538 kept at 16 bits, later record
    EXPECT_EQ(limits.CheckMapItemULimit(3, 0), 0);     // a 0 entry is not added
    EXPECT_EQ(limits.CheckMapItemULimit(4, 20001), 0);

    MapViewConfig none;
    // A missing file leaves an empty list and not a null one, so its count can be read straight
    // away.
    none.LoadFile("Map/missing.ini");
    EXPECT_EQ(none.pList->nCount, 0);
    EXPECT_EQ(none.GetMapTileData(40), nullptr);
}

} // namespace
