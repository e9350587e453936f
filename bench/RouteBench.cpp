// Cross-map route search on a generated world of 500 maps: every map has gates to its two
// neighbours on a ring and one seeded shortcut, so routes run from one gate to a dozen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "engine/base/FileUtils.h"

namespace {

const int kMaps = 500;

struct World {
    MapViewConfig view;
    TransPointCfg gates;
    std::vector<std::pair<int, int>> queries;

    World()
    {
        std::string dir = (std::filesystem::temp_directory_path() / "duskmere_route_bench").string();
        std::filesystem::create_directories(dir + "/Map");
        std::filesystem::create_directories(dir + "/cfg");
        std::mt19937 rng(500);
        {
            std::ofstream m(dir + "/Map/mapconfig.ini"), g(dir + "/cfg/MapTransCfg.txt");
            int id = 1;
            for (int map = 1; map <= kMaps; map++) {
                m << "[" << map << "]\nname=map" << map << "\n";
                int dests[3] = {map % kMaps + 1, (map + kMaps - 2) % kMaps + 1,
                                int(rng() % kMaps) + 1};
                for (int d : dests)
                    g << "[" << id++ << "]\nsrcmap=" << map << "\ndestmap=" << d << "\n";
            }
        }
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        std::string old = fu->getResourceRoot();
        fu->setResourceRoot(dir);
        view.LoadFile("Map/mapconfig.ini");
        gates.LoadFile("cfg/MapTransCfg.txt");
        fu->setResourceRoot(old);
        for (int i = 0; i < 1024; i++)
            queries.push_back({int(rng() % kMaps) + 1, int(rng() % kMaps) + 1});
    }
};

void BM_FindMapPath500(benchmark::State& state)
{
    static World world;
    xnList* route = xnList::Create();
    size_t q = 0;
    int64_t found = 0, gates = 0;
    for (auto _ : state) {
        const auto& query = world.queries[q++ % world.queries.size()];
        if (world.gates.FindMapPath(query.first, query.second, route, 1)) {
            found++;
            gates += route->nCount;
        }
        benchmark::DoNotOptimize(route->nCount);
    }
    route->Free();
    state.SetItemsProcessed(state.iterations());
    state.counters["found"] = benchmark::Counter(double(found) / double(state.iterations()));
    state.counters["gates"] = benchmark::Counter(found ? double(gates) / double(found) : 0.0);
}
BENCHMARK(BM_FindMapPath500);

} // namespace

BENCHMARK_MAIN();
