#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "support/TempDir.h"
#include "world/BarrierFixture.h"
#include "world/MapBarrier.h"

namespace {

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture()
    {
        engine::setLogSink([](engine::LogLevel, const std::string& text, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(text);
        }, &lines);
    }
    ~LogCapture() { engine::setLogSink(nullptr, nullptr); }
    std::vector<std::string> lines;
};

class MapBarrierFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        fu->setResourceRoot(dir.path());
    }
    void TearDown() override { engine::FileUtils::getInstance()->setResourceRoot(m_root); }

    void write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        std::ofstream f(dir.file(name), std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    TempDir dir;
    std::string m_root;
};

TEST_F(MapBarrierFileTest, TwoByTwoWithAWall)
{
    // 8 x 8 cells; a wall down column 5 except row 7.
    write("Barrier.bar", barrierFile({
        ".....#..",
        ".....#..",
        ".....#..",
        ".....#..",
        ".....#..",
        ".....#..",
        ".....#..",
        "........",
    }));
    MapBarrier grid;
    ASSERT_TRUE(grid.InitMapBarrier("Barrier.bar"));
    EXPECT_EQ(grid.width, 128);
    EXPECT_EQ(grid.height, 128);
    ASSERT_NE(grid.bits, nullptr);
    EXPECT_EQ(grid.bits[0], 0x04);
    EXPECT_TRUE(grid.GetBlock(80, 0));
    EXPECT_TRUE(grid.GetBlock(95, 111));
    EXPECT_FALSE(grid.GetBlock(79, 0));
    EXPECT_FALSE(grid.GetBlock(96, 0));
    EXPECT_FALSE(grid.GetBlock(80, 112));
}

TEST_F(MapBarrierFileTest, WidthThreeStrideAndMask)
{
    // w = 3: 12 columns in 2 bytes a row; column 9 is bit 6 of the second byte.
    std::vector<unsigned char> f = {3, 0, 0, 0, 1, 0, 0, 0};
    std::vector<unsigned char> cells(8, 0);
    cells[2 * 2 + 1] = 0x40;  // row 2, column 9
    cells[0 * 2 + 1] = 0x10;  // row 0, column 11, the last
    f.insert(f.end(), cells.begin(), cells.end());
    write("w3.bar", f);
    MapBarrier grid;
    ASSERT_TRUE(grid.InitMapBarrier("w3.bar"));
    EXPECT_EQ(grid.width, 192);
    EXPECT_EQ(grid.height, 64);
    EXPECT_EQ(grid.Stride(), 2);
    EXPECT_TRUE(grid.GetBlock(9 * 16, 2 * 16));
    EXPECT_TRUE(grid.GetBlock(9 * 16 + 15, 2 * 16 + 15));
    EXPECT_FALSE(grid.GetBlock(8 * 16 + 15, 2 * 16));
    EXPECT_FALSE(grid.GetBlock(10 * 16, 2 * 16));
    EXPECT_FALSE(grid.GetBlock(9 * 16, 3 * 16));
    EXPECT_TRUE(grid.GetBlock(grid.width - 1, 0));
    EXPECT_FALSE(grid.GetBlock(grid.width - 17, 0));
}

TEST_F(MapBarrierFileTest, OutsideIsBlockedOnlyOnALoadedGrid)
{
    write("open.bar", barrierFile({"....", "....", "....", "...."}));
    MapBarrier grid;
    for (int pass = 0; pass < 2; ++pass) {
        const bool loaded = pass == 0;
        if (!loaded)
            EXPECT_FALSE(grid.InitMapBarrier("missing.bar"));  // drops what was there
        else
            ASSERT_TRUE(grid.InitMapBarrier("open.bar"));
        const struct { int x, y; } outside[] = {{-1, 0}, {0, -1}, {64, 0}, {0, 64}, {-100000, 5}, {5, 1 << 30}};
        for (const auto& p : outside)
            EXPECT_EQ(grid.GetBlock(p.x, p.y), loaded) << p.x << "," << p.y;
        EXPECT_FALSE(grid.GetBlock(63, 63));
        EXPECT_FALSE(grid.GetBlock(0, 0));
    }
    EXPECT_EQ(grid.width, 0);
    EXPECT_EQ(grid.height, 0);
    EXPECT_EQ(grid.bits, nullptr);
    EXPECT_FALSE(grid.CheckLineBlock(-50, -50, 500, 300));
}

TEST_F(MapBarrierFileTest, CellBitsShorterThanTheHeaderGiveNoGrid)
{
    // w = 2, h = 2: 8 rows of 1 byte.
    const struct { size_t cells; bool loads; } cases[] = {{7, false}, {8, true}, {9, true}, {0, false}};
    for (const auto& c : cases) {
        std::vector<unsigned char> f = {2, 0, 0, 0, 2, 0, 0, 0};
        f.resize(8 + c.cells, 0xFF);
        write("cut.bar", f);
        LogCapture log;
        MapBarrier grid;
        EXPECT_EQ(grid.InitMapBarrier("cut.bar"), c.loads) << c.cells;
        EXPECT_EQ(grid.bits != nullptr, c.loads);
        EXPECT_EQ(grid.width, c.loads ? 128 : 0);
        EXPECT_EQ(grid.GetBlock(0, 0), c.loads);
        EXPECT_EQ(log.lines.size(), c.loads ? 0u : 1u) << c.cells;
    }
}

TEST_F(MapBarrierFileTest, ImpossibleSizesGiveNoGrid)
{
    const int kMax = MapBarrier::kMaxUnits;
    const struct { int32_t w, h; } cases[] = {
        {0, 2}, {2, 0}, {-1, 2}, {2, -4}, {INT32_MIN, 1}, {kMax + 1, 1}, {1, kMax + 1}, {kMax, kMax}, {4096, 4096}};
    for (const auto& c : cases) {
        std::vector<unsigned char> f;
        for (int32_t v : {c.w, c.h})
            for (int i = 0; i < 4; ++i) f.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        f.resize(f.size() + 64, 0);
        write("odd.bar", f);
        LogCapture log;
        MapBarrier grid;
        EXPECT_FALSE(grid.InitMapBarrier("odd.bar")) << c.w << "x" << c.h;
        EXPECT_EQ(grid.bits, nullptr);
        EXPECT_EQ(grid.width, 0);
        EXPECT_EQ(grid.height, 0);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("odd.bar"), std::string::npos);
    }
    // A header alone, or less, is no grid either.
    for (size_t size : {0u, 4u, 7u}) {
        write("tiny.bar", std::vector<unsigned char>(size, 1));
        LogCapture log;
        MapBarrier grid;
        EXPECT_FALSE(grid.InitMapBarrier("tiny.bar"));
        EXPECT_EQ(grid.bits, nullptr);
    }
}

// 16 x 4 cells; cell (3, 0) and cell (0, 2) blocked.
MapBarrier* lineGrid()
{
    static MapBarrier grid;
    if (!grid.bits)
        loadBarrier(grid, {
            "...#............",
            "................",
            "#...............",
            "....#...........",
        });
    return &grid;
}

TEST(MapBarrierLine, BlockedStartStepsOffWithin149)
{
    MapBarrier* g = lineGrid();
    // From inside the blocked cell (0, 2): 149 away is reached without a walk, 150 walks and
    // stops on the start cell's own pixels.
    int ox = -1, oy = -1;
    EXPECT_FALSE(g->CheckLineBlock(8, 40, 157, 40, &ox, &oy));
    EXPECT_EQ(ox, 8);
    EXPECT_EQ(oy, 40);
    EXPECT_TRUE(g->CheckLineBlock(8, 40, 158, 40, &ox, &oy));
    EXPECT_EQ(ox, 8);
    EXPECT_EQ(oy, 40);
    EXPECT_FALSE(g->CheckLineBlock(8, 40, 157, 40));
    EXPECT_TRUE(g->CheckLineBlock(8, 40, 158, 40));
}

TEST(MapBarrierLine, OutPointIsTheLastTenthBeforeTheBlock)
{
    MapBarrier* g = lineGrid();
    int ox = 0, oy = 0;
    // 35 pixels along x, the wall from the 33rd on (cell 3 starts at x 48).
    EXPECT_TRUE(g->CheckLineBlock(15, 8, 50, 8, &ox, &oy));
    EXPECT_EQ(ox, 40);
    EXPECT_EQ(oy, 8);
    // Backwards along x: the last tenth before x 63 is 70.
    EXPECT_TRUE(g->CheckLineBlock(100, 8, 20, 8, &ox, &oy));
    EXPECT_EQ(ox, 70);
    EXPECT_EQ(oy, 8);
    // Blocked at the very first step: the out-point stays the start.
    EXPECT_TRUE(g->CheckLineBlock(47, 8, 60, 8, &ox, &oy));
    EXPECT_EQ(ox, 47);
    EXPECT_EQ(oy, 8);
    // The end pixel is not walked: with out-points a blocked end behind a free line reads
    // clear, the out-point the last tenth on it; without out-points it is blocked.
    EXPECT_FALSE(g->CheckLineBlock(13, 8, 48, 8, &ox, &oy));
    EXPECT_EQ(ox, 40);
    EXPECT_EQ(oy, 8);
    EXPECT_TRUE(g->CheckLineBlock(13, 8, 48, 8));
    EXPECT_FALSE(g->CheckLineBlock(13, 8, 47, 8));
}

TEST(MapBarrierLine, EqualSlopesWalkAlongX)
{
    MapBarrier* g = lineGrid();
    int ox = 0, oy = 0;
    // dx = dy = 50 from (20, 9) towards (70, 59): pixels (x, x - 11); cell (4, 3) holds
    // (64, 53) first. Walked along x, the out-point has the tenth on x.
    EXPECT_TRUE(g->CheckLineBlock(20, 9, 70, 59, &ox, &oy));
    EXPECT_EQ(ox, 60);
    EXPECT_EQ(oy, 49);
    // Steeper than 45 degrees walks y with x in 8.8: the step (-30 * 256) / 50 truncates to
    // -153, so at y 50 x is (70 * 256 - 153 * 42) / 256 = 44.9 -> 44 (the exact line: 44.8).
    EXPECT_FALSE(g->CheckLineBlock(70, 8, 40, 58, &ox, &oy));
    EXPECT_EQ(ox, 44);
    EXPECT_EQ(oy, 50);
}

// The walk read literally: one pixel per step, no skipping.
bool literalLine(const MapBarrier& g, int x1, int y1, int x2, int y2, int* ox, int* oy)
{
    const bool want = ox != nullptr;
    if (want) { *ox = x1; *oy = y1; }
    const bool endBlocked = g.GetBlock(x2, y2);
    const long long ddx = x2 - x1, ddy = y2 - y1;
    if (g.GetBlock(x1, y1) && !endBlocked && int(std::sqrt(double(float(ddx * ddx + ddy * ddy)))) <= 149)
        return false;
    if (!want && endBlocked)
        return true;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx == 0 && dy == 0)
        return false;
    if (dx < dy) {
        const int xs = (x2 - x1) * 256 / dy, ys = (y2 - y1) / dy;
        int acc = x1 * 256 + xs;
        for (int y = y1 + ys; y != y2; y += ys, acc += xs) {
            if (g.GetBlock(acc / 256, y)) return true;
            if (want && y % 10 == 0) { *ox = acc / 256; *oy = y; }
        }
    } else {
        const int ys = (y2 - y1) * 256 / dx, xs = (x2 - x1) / dx;
        int acc = y1 * 256 + ys;
        for (int x = x1 + xs; x != x2; x += xs, acc += ys) {
            if (g.GetBlock(x, acc / 256)) return true;
            if (want && x % 10 == 0) { *ox = x; *oy = acc / 256; }
        }
    }
    return false;
}

TEST(MapBarrierLine, SkippingFreeCellsMatchesThePixelWalk)
{
    // Random walls on 32 x 16 cells; lines from and to anywhere near the map, with and
    // without out-points.
    std::mt19937 rng(21);
    for (int map = 0; map < 20; ++map) {
        std::vector<std::string> rows(16, std::string(32, '.'));
        for (auto& row : rows)
            for (char& c : row) c = rng() % 100 < 12 + map * 2 ? '#' : '.';
        MapBarrier g;
        loadBarrier(g, rows);
        std::uniform_int_distribution<int> coord(-40, 560);
        for (int i = 0; i < 1500; ++i) {
            const int x1 = coord(rng), y1 = coord(rng) / 2, x2 = coord(rng), y2 = coord(rng) / 2;
            int ax = 0, ay = 0, bx = 0, by = 0;
            ASSERT_EQ(g.CheckLineBlock(x1, y1, x2, y2, &ax, &ay), literalLine(g, x1, y1, x2, y2, &bx, &by))
                << x1 << "," << y1 << " -> " << x2 << "," << y2;
            ASSERT_EQ(std::make_pair(ax, ay), std::make_pair(bx, by)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
            ASSERT_EQ(g.CheckLineBlock(x1, y1, x2, y2), literalLine(g, x1, y1, x2, y2, nullptr, nullptr));
        }
    }
}

} // namespace
