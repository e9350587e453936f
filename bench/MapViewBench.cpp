// The map view's frame-thread cost: sheet hand-over while the worker decodes, and one frame
// of the map layer with 200 figures in view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "BenchSetup.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "login/AccountPacket.h"
#include "support/ClientResTree.h"
#include "support/TempDir.h"
#include "world/ASyncPListCenter.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapLayer.h"
#include "world/MapObjManager.h"

namespace {

namespace fs = std::filesystem;
using Ms = std::chrono::duration<double, std::milli>;

// 20 sheets: the generated skins copied under numbers of their own, in a tree of their own.
class SheetTree {
public:
    // Ten skins fill twenty folders by i % 10, so 6013 is a second copy of 1004. The resource root
    // then points at the temporary tree; the old root is kept for the destructor to put back.
    SheetTree() {
        const char* skins[] = {"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "3001", "3002"};
        for (int i = 0; i < kSheets; i++) {
            const std::string dir = tree.path() + "/skin/" + std::to_string(6000 + i);
            fs::create_directories(dir);
            const std::string from = std::string(DUSKMERE_GENERATED_RES) + "/skin/" + skins[i % 10];
            fs::copy_file(from + "/1.plist", dir + "/1.plist");
            fs::copy_file(from + "/1.pvr.ccz", dir + "/1.pvr.ccz");
        }
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        fu->setResourceRoot(tree.path());
        g_bySvrLockClient = 0;
    }
    ~SheetTree() {
        // The worker stops before the root changes back, so it can't be reading under this tree
        // when the tree goes away.
        center.StopWorker();
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
    }
    // Paths are relative to the root set in the constructor. This only queues the sheets; HandOver
    // or WaitIdle sees them through.
    void RequestAll() {
        for (int i = 0; i < kSheets; i++) {
            const std::string n = std::to_string(6000 + i);
            center.RqLoadPlist(("skin/" + n + "/1.plist").c_str(), ("skin/" + n + "/1.pvr.ccz").c_str());
        }
    }
    void ForgetAll() {
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (int i = 0; i < kSheets; i++) frames->removeSpriteFramesFromFile("skin/" + std::to_string(6000 + i) + "/1.plist");
    }
    // Frames of the hand-over until every sheet is registered; the longest and the count.
    void HandOver(double& longest, double& total, int& frameCount) {
        // The three references are added to, never reset, so callers start them at zero and get
        // figures over all iterations.
        int handed = 0;
        while (handed < kSheets) {
            const auto t0 = std::chrono::steady_clock::now();
            handed += center.Update();
            const double ms = Ms(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            total += ms;
            ++frameCount;
            // Emptied once per pass, as at the end of a frame. It falls outside ms but inside the
            // benchmark's own time.
            engine::AutoreleasePool::current()->clear();
            // A failed sheet never raises handed, so with 19 of 20 registered and nothing pending
            // the loop would spin forever without this exit.
            if (center.Pending() == 0 && handed < kSheets) break;  // a sheet failed
        }
    }

    static constexpr int kSheets = 20;
    TempDir tree;
    // Declared after tree and so destroyed before it: the folder outlasts the loader that reads
    // from it.
    ASyncPListCenter center;

private:
    std::string m_root;
};

// Frames that hand sheets over while the worker still decodes the others.
void BM_FrameWhileTheWorkerLoads20Sheets(benchmark::State& state) {
    SheetTree sheets;
    double longest = 0, total = 0;
    int frameCount = 0;
    for (auto _ : state) {
        sheets.RequestAll();
        sheets.HandOver(longest, total, frameCount);
        state.PauseTiming();
        sheets.ForgetAll();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
    // The loop doesn't sleep between passes, so a pass that finds no sheet ready counts as a frame
    // too and lowers the mean.
    state.counters["mean_frame_ms"] = frameCount ? total / frameCount : 0;
    state.counters["frames"] = double(frameCount) / double(state.iterations());
}

// A crowd of new skins: all 20 sheets decoded before the frame that hands them over.
void BM_HandOverOf20DecodedSheets(benchmark::State& state) {
    SheetTree sheets;
    double longest = 0, total = 0;
    int frameCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sheets.RequestAll();
        if (!sheets.center.WaitIdle(30000)) state.SkipWithError("the worker did not finish");
        state.ResumeTiming();
        sheets.HandOver(longest, total, frameCount);
        state.PauseTiming();
        sheets.ForgetAll();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = double(frameCount) / double(state.iterations());
}

void BM_MapViewFrameWith200Figures(benchmark::State& state) {
    ClientResTree res;
    // With a manual clock each frame advances exactly 16 ms of game time, however long it takes to
    // draw.
    engine::Clock::setManual(true, 1000000);
    SetBenchScreen();
    g_bySvrLockClient = 1;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    MapControl* map = new MapControl();
    g_pMapCenter = map;
    MapLayer* layer = MapLayer::create();
    scene->addChild(layer, 1, 1);
    pMapLayer = layer;
    map->EnterMap(1, 1);
    MapAIObj* me = static_cast<MapAIObj*>(map->players->AddMapObj(1, MAPOBJ_PLAYER));
    me->x = 1000;
    me->y = 700;
    me->hp = me->maxHp = 100;
    me->skins[MSKIN_BODY] = 1001;
    map->myObj = me;
    for (uint32_t i = 0; i < 200; i++) {
        MapAIObj* m = static_cast<MapAIObj*>(map->monsters->AddMapObj(100 + i, MAPOBJ_MONSTER));
        // Rows of 20, ten deep: i = 0 stands at (600, 450) and i = 199 at (1360, 900), which
        // surrounds the own player at (1000, 700).
        m->x = 600 + int(i % 20) * 40;
        m->y = 450 + int(i / 20) * 50;
        m->hp = m->maxHp = 100;
        m->actState = i % 2;
        m->direction = uint8_t(i % 8);
        // Pose, direction and skin all follow from i % 8, so the crowd has eight distinct looks; i
        // = 13 has pose 1, direction 5 and skin 1006.
        m->skins[MSKIN_BODY] = uint16_t(1001 + i % 8);
    }
    // Ten untimed frames keep first-frame work out of the measurement.
    for (int i = 0; i < 10; i++) {
        engine::Clock::advanceMs(16);
        director->stepFrame();
    }
    for (auto _ : state) {
        engine::Clock::advanceMs(16);
        director->stepFrame();
    }
    // Read before the reset below, which lets go of the scene that holds the layer.
    state.counters["in_view"] = double(layer->shownObjects->nCount);
    pMapLayer = nullptr;
    director->reset();
    // The map goes after the scene, so it and g_pMapCenter are still valid while the layer is torn
    // down.
    delete map;
    g_pMapCenter = nullptr;
    // The clock is shared by the whole process, so it goes back to real time for whatever runs
    // next.
    engine::Clock::setManual(false);
}

} // namespace

// The count is fixed because the library otherwise picks it from timed work alone, and the paused
// parts here could make a run long.
BENCHMARK(BM_FrameWhileTheWorkerLoads20Sheets)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HandOverOf20DecodedSheets)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MapViewFrameWith200Figures)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
