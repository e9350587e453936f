// Bounded random run: barrier files of random sizes and bytes (headers that lie, cut cell
// bits, grids of one cell row) load or are refused, and line checks and searches anywhere
// on and off them answer without a fault. ASan and UBSan do the checking.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "core/xnList.h"
#include "engine/base/Log.h"
#include "world/MapBarrier.h"
#include "world/MapFindPath.h"

TEST(BarrierFuzzTest, RandomFilesAndQueries)
{
    engine::setLogSink([](engine::LogLevel, const std::string&, void*) {}, nullptr);
    std::mt19937 rng(2121);
    xnList* list = xnList::Create();
    MapBarrier grid;
    MapFindPath finder;
    finder.InitBarrier(&grid);
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        const int w = int(rng() % 6) - 1, h = int(rng() % 6) - 1;
        const size_t need = size_t(std::max(0, (4 * w + 7) / 8)) * size_t(std::max(0, 4 * h));
        size_t cells = need;
        switch (rng() % 4) {
        case 0: cells = rng() % (need + 2); break;  // cut or one byte over
        case 1: cells = need + rng() % 64; break;
        default: break;
        }
        std::vector<unsigned char> f;
        for (int32_t v : {w, h})
            for (int i = 0; i < 4; ++i) f.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        const unsigned density = rng() % 100;
        for (size_t i = 0; i < cells; ++i) {
            unsigned char b = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (rng() % 100 < density) b |= uint8_t(1 << bit);
            f.push_back(b);
        }
        if (rng() % 10 == 0)
            f.resize(rng() % 9);
        const bool ok = grid.LoadData(f.data(), f.size(), "fuzz");
        loaded += ok;
        EXPECT_EQ(ok, w > 0 && h > 0 && f.size() >= 8 + need);
        std::uniform_int_distribution<int> near(-80, 400);
        for (int q = 0; q < 40; ++q) {
            int x1 = near(rng), y1 = near(rng), x2 = near(rng), y2 = near(rng);
            if (rng() % 20 == 0) x1 = rng() % 2 ? INT_MIN / 2 : INT_MAX / 2;
            if (rng() % 20 == 0) y2 = rng() % 2 ? INT_MIN : INT_MAX;
            int ox = 0, oy = 0;
            grid.CheckLineBlock(x1, y1, x2, y2, &ox, &oy);
            grid.CheckLineBlock(x1, y1, x2, y2);
            grid.GetBlock(x2, y2);
            if (finder.RequestFindPath(x1, y1, x2, y2, list)) {
                EXPECT_GE(list->nCount, 1);
            }
            MapFindPath::FreePoints(list);
        }
    }
    EXPECT_GT(loaded, 50);
    list->Free();
    engine::setLogSink(nullptr, nullptr);
}
