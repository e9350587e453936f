// Cross-map route search on generated worlds of 500 maps. The ring world gives every map gates
// to its two neighbours and one seeded shortcut; the search walks deep first, so its routes
// are long. The tree world joins every map to one earlier map both ways, as a game world of
// towns and fields is laid out.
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

    explicit World(bool ring)
    {
        std::string dir = (std::filesystem::temp_directory_path() /
                           (ring ? "duskmere_route_ring" : "duskmere_route_tree")).string();
        std::filesystem::create_directories(dir + "/Map");
        std::filesystem::create_directories(dir + "/cfg");
        std::mt19937 rng(500);
        {
            std::ofstream m(dir + "/Map/mapconfig.ini"), g(dir + "/cfg/MapTransCfg.txt");
            int id = 1;
            auto gate = [&](int src, int dest) {
                g << "[" << id++ << "]\nsrcmap=" << src << "\ndestmap=" << dest << "\n";
            };
            for (int map = 1; map <= kMaps; map++) {
                m << "[" << map << "]\nname=map" << map << "\n";
                if (ring) {
                    gate(map, map % kMaps + 1);
                    gate(map, (map + kMaps - 2) % kMaps + 1);
                    gate(map, int(rng() % kMaps) + 1);
                } else if (map > 1) {
                    int parent = int(rng() % (map - 1)) + 1;
                    gate(map, parent);
                    gate(parent, map);
                }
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
    static World ring(true), tree(false);
    World& world = state.range(0) ? ring : tree;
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
BENCHMARK(BM_FindMapPath500)->ArgName("ring")->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
