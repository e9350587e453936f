// Path finding on a 6400 x 4800-pixel map (400 x 300 cells) of rooms joined by doors, walks
// from the left quarter of the map to the right quarter: typical (every wall has doors), no
// route (the middle wall is closed: both floods cover their halves without meeting) and the
// far door (the middle wall's only door is in its last room: the floods cover nearly the
// whole map before they meet). Beside it, on the same grid, a
// textbook A* (8 neighbours, octile distance, binary heap) as the yardstick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "core/xnList.h"
#include "world/MapBarrier.h"
#include "world/MapFindPath.h"

namespace {

const int kCols = 400, kRows = 300;

enum Layout { kTypical = 0, kNoRoute = 1, kFarDoor = 2 };

// Rooms of 25 x 20 cells behind one-cell walls, one or two doors of two cells in each wall
// stretch; the layout closes doors of the middle wall.
std::vector<uint8_t> makeCells(int layout)
{
    std::vector<uint8_t> cells(size_t(kCols) * kRows, 0);
    std::mt19937 rng(400300);
    auto set = [&](int c, int r, uint8_t v) { cells[size_t(r) * kCols + c] = v; };
    for (int r = 20; r < kRows; r += 20)
        for (int c = 0; c < kCols; ++c) set(c, r, 1);
    for (int c = 25; c < kCols; c += 25)
        for (int r = 0; r < kRows; ++r) set(c, r, 1);
    for (int r = 20; r < kRows; r += 20)
        for (int c0 = 0; c0 < kCols; c0 += 25) {
            const int d = c0 + 2 + int(rng() % 20);
            set(d, r, 0);
            set(d + 1, r, 0);
        }
    for (int c = 25; c < kCols; c += 25)
        for (int r0 = 0; r0 < kRows; r0 += 20) {
            if (c == 200 && (layout == kNoRoute || (layout == kFarDoor && r0 + 20 < kRows)))
                continue;
            const int doors = 1 + int(rng() % 2);
            for (int k = 0; k < doors; ++k) {
                const int d = r0 + 2 + int(rng() % 16);
                set(c, d, 0);
                set(c, d + 1, 0);
            }
        }
    return cells;
}

std::vector<unsigned char> barrierFile(const std::vector<uint8_t>& cells)
{
    std::vector<unsigned char> f;
    for (uint32_t v : {uint32_t(kCols / 4), uint32_t(kRows / 4)})
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
    const int stride = (kCols + 7) / 8;
    for (int r = 0; r < kRows; ++r) {
        std::vector<unsigned char> row(size_t(stride), 0);
        for (int c = 0; c < kCols; ++c)
            if (cells[size_t(r) * kCols + c]) row[size_t(c / 8)] |= uint8_t(0x80 >> (c % 8));
        f.insert(f.end(), row.begin(), row.end());
    }
    return f;
}

struct Query {
    int x1, y1, x2, y2;
};

struct World {
    std::vector<uint8_t> cells;
    MapBarrier grid;
    std::vector<Query> queries;

    explicit World(int layout) : cells(makeCells(layout))
    {
        std::vector<unsigned char> f = barrierFile(cells);
        grid.LoadData(f.data(), f.size(), "bench map");
        std::mt19937 rng(unsigned(7 + layout));
        auto freePoint = [&](int c0, int c1, int& x, int& y) {
            do {
                x = (c0 + int(rng() % unsigned(c1 - c0))) * 16 + int(rng() % 16);
                y = int(rng() % unsigned(kRows)) * 16 + int(rng() % 16);
            } while (grid.GetBlock(x, y));
        };
        // Left quarter to right quarter; by the far door from the top half.
        while (queries.size() < 64) {
            Query q;
            freePoint(0, 100, q.x1, q.y1);
            freePoint(300, 400, q.x2, q.y2);
            if (layout == kFarDoor && (q.y1 >= 150 * 16 || q.y2 >= 150 * 16))
                continue;
            if (grid.CheckLineBlock(q.x1, q.y1, q.x2, q.y2))
                queries.push_back(q);
        }
    }
};

World& world(int layout)
{
    static World typical(kTypical), noRoute(kNoRoute), farDoor(kFarDoor);
    return layout == kNoRoute ? noRoute : layout == kFarDoor ? farDoor : typical;
}

// The yardstick: A* over the same cells, 8 neighbours (diagonals may pass corners, as the
// flood's do), costs 10 and 14, octile distance, a binary heap of (f, cell).
class AStar {
public:
    explicit AStar(const std::vector<uint8_t>& cells) : m_cells(cells), m_g(cells.size()), m_from(cells.size()) {}

    bool Find(int c1, int r1, int c2, int r2, std::vector<int>& path)
    {
        std::fill(m_g.begin(), m_g.end(), INT32_MAX);
        std::fill(m_from.begin(), m_from.end(), -1);
        using Item = std::pair<int, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        const int start = r1 * kCols + c1, goal = r2 * kCols + c2;
        auto h = [&](int cell) {
            const int dc = std::abs(cell % kCols - c2), dr = std::abs(cell / kCols - r2);
            return 10 * (dc + dr) - 6 * std::min(dc, dr);
        };
        m_g[size_t(start)] = 0;
        open.push({h(start), start});
        const int dc[8] = {1, -1, 0, 0, 1, -1, 1, -1}, dr[8] = {0, 0, 1, -1, -1, -1, 1, 1};
        while (!open.empty()) {
            const auto [f, cell] = open.top();
            open.pop();
            const int g = m_g[size_t(cell)];
            if (f - h(cell) > g)
                continue;  // a stale entry
            if (cell == goal) {
                path.clear();
                for (int c = goal; c >= 0; c = m_from[size_t(c)]) path.push_back(c);
                return true;
            }
            const int c = cell % kCols, r = cell / kCols;
            for (int k = 0; k < 8; ++k) {
                const int nc = c + dc[k], nr = r + dr[k];
                if (nc < 0 || nr < 0 || nc >= kCols || nr >= kRows)
                    continue;
                const int nb = nr * kCols + nc;
                if (m_cells[size_t(nb)])
                    continue;
                const int ng = g + (k < 4 ? 10 : 14);
                if (ng < m_g[size_t(nb)]) {
                    m_g[size_t(nb)] = ng;
                    m_from[size_t(nb)] = cell;
                    open.push({ng + h(nb), nb});
                }
            }
        }
        return false;
    }

private:
    const std::vector<uint8_t>& m_cells;
    std::vector<int> m_g, m_from;
};

void BM_RequestFindPath(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    MapFindPath finder;
    finder.InitBarrier(&w.grid);
    xnList* list = xnList::Create();
    size_t q = 0;
    int64_t found = 0, points = 0;
    for (auto _ : state) {
        const Query& r = w.queries[q++ % w.queries.size()];
        MapFindPath::FreePoints(list);
        if (finder.RequestFindPath(r.x1, r.y1, r.x2, r.y2, list)) {
            found++;
            points += list->nCount;
        }
        benchmark::DoNotOptimize(list->nCount);
    }
    MapFindPath::FreePoints(list);
    list->Free();
    state.counters["found"] = benchmark::Counter(double(found) / double(state.iterations()));
    state.counters["waypoints"] = benchmark::Counter(found ? double(points) / double(found) : 0.0);
}
BENCHMARK(BM_RequestFindPath)->ArgName("layout")->Arg(kNoRoute)->Arg(kFarDoor)->Arg(kTypical)->Unit(benchmark::kMicrosecond);

void BM_AStarYardstick(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    AStar astar(w.cells);
    std::vector<int> path;
    size_t q = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const Query& r = w.queries[q++ % w.queries.size()];
        if (astar.Find(r.x1 / 16, r.y1 / 16, r.x2 / 16, r.y2 / 16, path))
            found++;
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["found"] = benchmark::Counter(double(found) / double(state.iterations()));
}
BENCHMARK(BM_AStarYardstick)->ArgName("layout")->Arg(kNoRoute)->Arg(kFarDoor)->Arg(kTypical)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
