// One frame of the map control's update with 200 live objects on a 4000 x 3000 map: monsters
// and players walking between points at their own speed, a share of them fighting (attack
// poses, hits landing with their numbers), the own player walking with the camera. Time is the
// test clock stepped by one 33 ms frame per iteration.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "engine/base/FileUtils.h"
#include "support/TestClock.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"

namespace {

constexpr int kObjects = 200;
constexpr uint32_t kFrameMs = 33;

uint32_t Point(int x, int y) { return (uint32_t(y) << 16) | uint32_t(x); }

void MapUpdate(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "duskmere_map_update").string();
    std::filesystem::create_directories(dir + "/Map");
    std::ofstream(dir + "/Map/mapconfig.ini") << "[1]\nname=field\nmapsizew=4000\nmapsizeh=3000\n";
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    const std::string old = fu->getResourceRoot();
    fu->setResourceRoot(dir);
    TestClock clock;
    MapControl* map = new MapControl();
    g_pMapCenter = map;
    map->EnterMap(1, 1);
    std::srand(7);
    std::vector<MapAIObj*> objs;
    for (int i = 0; i < kObjects; ++i) {
        const bool player = i % 4 == 0;
        MapAIObj* o = static_cast<MapAIObj*>(player ? map->players->AddMapObj(uint32_t(i + 1), MAPOBJ_PLAYER)
                                                    : map->monsters->AddMapObj(uint32_t(i + 1), MAPOBJ_MONSTER));
        o->x = 200 + std::rand() % 3600;
        o->y = 200 + std::rand() % 2600;
        o->speed = uint16_t(120 + std::rand() % 150);
        objs.push_back(o);
    }
    map->myId = 1;
    map->myKind = MAPOBJ_PLAYER;
    uint32_t frame = 0;
    for (auto _ : state) {
        clock.advanceMs(kFrameMs);
        // Walkers that arrived get a new point; a few pairs fight each frame.
        for (int i = 0; i < kObjects; ++i) {
            MapAIObj* o = objs[size_t(i)];
            if (o->aiModel.cmd != 3 && !o->IsBusy())
                o->aiModel.SetCmd(3, Point(200 + std::rand() % 3600, 200 + std::rand() % 2600));
        }
        for (int k = 0; k < 6; ++k) {
            MapAIObj* a = objs[size_t(std::rand() % kObjects)];
            MapAIObj* t = objs[size_t(std::rand() % kObjects)];
            if (a == t || t->IsDead()) continue;
            a->SetNAtk(t);
            t->AddDelayHit(10 + std::rand() % 50, 1);
        }
        map->Update();
        // The view takes the numbers and effects over; drop them as it would.
        if (++frame % 30 == 0) {
            for (MapAIObj* o : objs) {
                while (o->fightNumbers->nCount) delete static_cast<MapObjNum*>(o->fightNumbers->Delete(0));
                while (o->effects->nCount) delete static_cast<MapObjEff*>(o->effects->Delete(0));
            }
        }
    }
    state.counters["objects"] = kObjects;
    delete map;
    g_pMapCenter = nullptr;
    fu->setResourceRoot(old);
}

} // namespace

BENCHMARK(MapUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
