#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/xnList.h"
#include "world/BarrierFixture.h"
#include "world/MapBarrier.h"
#include "world/MapFindPath.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

class MapFindPathTest : public ::testing::Test {
protected:
    MapFindPathTest() : list(xnList::Create()) {}
    ~MapFindPathTest() override
    {
        MapFindPath::FreePoints(list);
        list->Free();
    }

    void load(const std::vector<std::string>& rows)
    {
        loadBarrier(grid, rows);
        finder.InitBarrier(&grid);
    }

    Points points() const
    {
        Points out;
        for (int i = 0; i < list->nCount; ++i) {
            const MapPathPoint* p = static_cast<const MapPathPoint*>(list->pItems[i]);
            out.push_back({p->x, p->y});
        }
        return out;
    }

    bool find(int x1, int y1, int x2, int y2) { return finder.RequestFindPath(x1, y1, x2, y2, list); }

    MapBarrier grid;
    MapFindPath finder;
    xnList* list;
};

// 16 x 8 cells, a wall down column 6 from row 2, open above it.
const std::vector<std::string> kWall = {
    "................",
    "................",
    "......#.........",
    "......#.........",
    "......#.........",
    "......#.........",
    "......#.........",
    "......#.........",
};

TEST_F(MapFindPathTest, ClearLineGivesTheExactTarget)
{
    load(kWall);
    ASSERT_TRUE(find(40, 104, 90, 20));
    EXPECT_EQ(points(), (Points{{90, 20}}));
    // Inside the walker's own cell too.
    ASSERT_TRUE(find(40, 104, 41, 110));
    EXPECT_EQ(points(), (Points{{41, 110}}));
    EXPECT_EQ(finder.output, nullptr);
}

TEST_F(MapFindPathTest, AroundAWall)
{
    load(kWall);
    ASSERT_TRUE(find(40, 104, 200, 104));
    // Over the top of the wall: the first cell the walker cannot see, then the goal cell.
    EXPECT_EQ(points(), (Points{{104, 24}, {200, 104}}));
    // The same search again on the same finder gives the same route: every search starts
    // from a fresh grid.
    ASSERT_TRUE(find(200, 104, 40, 104));
    const Points back = points();
    ASSERT_TRUE(find(40, 104, 200, 104));
    EXPECT_EQ(points(), (Points{{104, 24}, {200, 104}}));
    MapFindPath fresh;
    fresh.InitBarrier(&grid);
    xnList* other = xnList::Create();
    ASSERT_TRUE(fresh.RequestFindPath(200, 104, 40, 104, other));
    ASSERT_EQ(other->nCount, int(back.size()));
    for (int i = 0; i < other->nCount; ++i) {
        const MapPathPoint* p = static_cast<const MapPathPoint*>(other->pItems[i]);
        EXPECT_EQ(std::make_pair(p->x, p->y), back[size_t(i)]);
    }
    MapFindPath::FreePoints(other);
    other->Free();
}

TEST_F(MapFindPathTest, LShapedCorridor)
{
    load({
        "################",
        "#......#########",
        "######.#########",
        "######.#########",
        "######.........#",
        "################",
        "################",
        "################",
    });
    ASSERT_TRUE(find(24, 24, 232, 72));
    // Route (1,1) .. (5,1), (6,2), (6,3), (7,4) .. (14,4): (6,2) is the first centre past the
    // corner out of the start's sight, (7,4) the first out of (6,2)'s.
    EXPECT_EQ(points(), (Points{{104, 40}, {120, 72}, {232, 72}}));
}

TEST_F(MapFindPathTest, BehindAWallCornerMeetsInTheFirstWave)
{
    load({"....", "..#.", "....", "...."});
    EXPECT_TRUE(grid.CheckLineBlock(30, 18, 34, 40));
    ASSERT_TRUE(find(30, 18, 34, 40));
    EXPECT_EQ(points(), (Points{{40, 40}}));
}

TEST_F(MapFindPathTest, RouteAlongTheFirstAndLastColumnsDoesNotWrap)
{
    // Column 0 and column 7 are each the other's row neighbour in a flat array; the route
    // must go round by row 7.
    load({
        ".#######",
        ".######.",
        ".######.",
        ".######.",
        ".######.",
        ".######.",
        ".######.",
        "........",
    });
    ASSERT_TRUE(find(8, 8, 120, 24));
    EXPECT_EQ(points(), (Points{{24, 120}, {120, 104}, {120, 24}}));
}

TEST_F(MapFindPathTest, NoRouteLeavesTheListEmpty)
{
    std::vector<std::string> split(8, "......#.........");
    load(split);
    list->Add(new MapPathPoint{1, 2});
    EXPECT_FALSE(find(40, 104, 200, 104));
    EXPECT_EQ(list->nCount, 0);
    // An enclosed target as well.
    load({"................", ".....###........", ".....#.#........", ".....###........"});
    EXPECT_FALSE(find(8, 8, 104, 40));
    EXPECT_EQ(list->nCount, 0);
}

TEST_F(MapFindPathTest, BlockedTargetOrNoGridLeavesTheListUntouched)
{
    list->Add(new MapPathPoint{7, 7});
    EXPECT_FALSE(find(40, 104, 200, 104));  // no grid yet
    load(kWall);
    EXPECT_FALSE(find(40, 104, 100, 100));  // on the wall
    EXPECT_FALSE(find(40, 104, 300, 100));  // off the map
    EXPECT_FALSE(find(40, 104, -1, 100));
    EXPECT_EQ(points(), (Points{{7, 7}}));
}

TEST_F(MapFindPathTest, BlockedStartSearchesFromItsOwnCell)
{
    std::vector<std::string> rows(4, "................");
    rows[0][0] = '#';
    load(rows);
    ASSERT_TRUE(find(8, 8, 248, 8));
    // Out of the blocked cell only 149 pixels are in reach without a walk: the first centre
    // beyond that along the row, then the goal.
    EXPECT_EQ(points(), (Points{{168, 8}, {248, 8}}));
}

TEST_F(MapFindPathTest, StartOffTheMapClampsToTheNearestCell)
{
    load(kWall);
    // Left of the map on row 6: from cell (0, 6).
    for (int x : {-30, -300, -1000000}) {
        ASSERT_TRUE(find(x, 104, 200, 104)) << x;
        EXPECT_EQ(points(), (Points{{120, 40}, {200, 104}})) << x;
    }
    // Below the map under cell (2, 7).
    ASSERT_TRUE(find(40, 200, 200, 104));
    EXPECT_EQ(points(), (Points{{104, 24}, {200, 104}}));
    // Clamped into the goal's own cell.
    ASSERT_TRUE(find(-500, 104, 3, 100));
    EXPECT_EQ(points(), (Points{{8, 104}}));
}

TEST_F(MapFindPathTest, AGridLoadedAgainIsSearchedAsItIsNow)
{
    load(kWall);
    ASSERT_TRUE(find(40, 104, 200, 104));
    // The same grid object takes the wall open at the bottom instead, without a new
    // InitBarrier: the next search sees the new cells.
    std::vector<std::string> flipped(6, "......#.........");
    flipped.resize(8, "................");
    loadBarrier(grid, flipped);
    ASSERT_TRUE(find(40, 24, 200, 24));
    EXPECT_EQ(points(), (Points{{104, 104}, {200, 24}}));
}

TEST_F(MapFindPathTest, DiagonalStepsWaitForAnOddWave)
{
    // From (0, 2) the only way on is diagonal twice: wave 1 takes (1, 1), but wave 2 looks
    // at 4 neighbours only, finds nothing and the start's front dies.
    load({"##..............", "#.##############", ".###############", "################"});
    EXPECT_FALSE(find(8, 40, 248, 8));
    EXPECT_EQ(list->nCount, 0);
    // With an orthogonal step first, the diagonal one falls in wave 3 and the route is found.
    load({"##..............", "#..#############", "################", "################"});
    ASSERT_TRUE(find(8, 24, 248, 8));
    EXPECT_EQ(points(), (Points{{168, 8}, {248, 8}}));
}

TEST_F(MapFindPathTest, EmptyGridWalksStraight)
{
    finder.InitBarrier(&grid);  // nothing loaded: every point free
    ASSERT_TRUE(find(10, 10, 5000, -40));
    EXPECT_EQ(points(), (Points{{5000, -40}}));
}

// A straight corridor d cells long from a blocked start cell: the two fronts meet after
// about d / 2 waves, so the wave bound lies between d = 19996 and 19997.
TEST_F(MapFindPathTest, GivesUpPastTheLastWave)
{
    const int kCols = 20000;
    const struct { int d; bool found; } cases[] = {{19995, true}, {19996, true}, {19997, false}};
    for (const auto& c : cases) {
        std::vector<std::string> rows(4, std::string(size_t(kCols), '#'));
        rows[1].replace(1, size_t(c.d), size_t(c.d), '.');
        load(rows);
        EXPECT_EQ(find(8, 24, c.d * 16 + 8, 24), c.found) << c.d;
        if (c.found)
            EXPECT_EQ(points(), (Points{{168, 24}, {c.d * 16 + 8, 24}})) << c.d;
        else
            EXPECT_EQ(list->nCount, 0);
    }
}

} // namespace
