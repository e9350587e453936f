// A figure's sprite sheet loaded on the frame thread, as every sheet is once the account is in
// (a map change puts up to a dozen of them on its loading frame; a large figure, such as the
// 1280 x 960 sheet of skin 4001, can come alone in an ordinary frame): its texture file read
// and unpacked, and the whole sheet registered in the sprite-frame cache.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSetup.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PixelPool.h"
#include "support/ClientResTree.h"

namespace {

const char* const kSkins[] = {"1003", "4001"};

// With the pixel pool's idle blocks kept (the storage of the decode before), or given back to
// the system before each decode, as every large block was before the pool.
void BM_DecodeSheetTexture(benchmark::State& state) {
    const std::string path = std::string(DUSKMERE_GENERATED_RES) + "/skin/" + kSkins[state.range(0)] + "/1.pvr.ccz";
    const bool pooled = state.range(1) != 0;
    for (auto _ : state) {
        if (!pooled) {
            state.PauseTiming();
            engine::PixelPool::releaseIdle();
            state.ResumeTiming();
        }
        auto img = engine::Image::loadCompressedTexture(path);
        if (!img) {
            state.SkipWithError("cannot decode the sheet's texture");
            break;
        }
        benchmark::DoNotOptimize(img->data().data());
    }
}
BENCHMARK(BM_DecodeSheetTexture)
    ->ArgNames({"skin4001", "pooled"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The sheet loaded (timed), then its frames and the textures nothing holds let go (not timed);
// false, the benchmark skipped, when it did not load.
bool LoadAndLetGo(benchmark::State& state, const std::string& plist, const std::string& tex) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    if (!frames->addSpriteFramesWithFile(plist, tex)) {
        state.SkipWithError("cannot load the sheet");
        return false;
    }
    state.PauseTiming();
    frames->removeSpriteFramesFromFile(plist);
    engine::TextureCache::getInstance()->removeUnusedTextures();
    state.ResumeTiming();
    return true;
}

void BM_LoadSheet(benchmark::State& state) {
    ClientResTree res;
    const std::string dir = std::string("skin/") + kSkins[state.range(0)] + "/";
    const std::string plist = dir + "1.plist", tex = dir + "1.pvr.ccz";
    for (auto _ : state)
        if (!LoadAndLetGo(state, plist, tex)) break;
}
BENCHMARK(BM_LoadSheet)->ArgName("skin4001")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A sheet of the old map that a figure of the new one loads again on the map's first frame:
// with the old map's unused textures dropped after its sheets let their frames go (the texture
// goes, and is decoded anew) and before (the cache still holds it). The upload the kept
// texture also saves on the next draw is not counted.
void BM_ReloadSheetOnANewMap(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    ClientResTree res;
    const std::string plist = "skin/1003/1.plist", tex = "skin/1003/1.pvr.ccz";
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        frames->addSpriteFramesWithFile(plist, tex);  // shown on the old map
        if (kept) textures->removeUnusedTextures();
        frames->removeSpriteFramesFromFile(plist);
        if (!kept) textures->removeUnusedTextures();
        state.ResumeTiming();
        if (!LoadAndLetGo(state, plist, tex)) break;
    }
}
BENCHMARK(BM_ReloadSheetOnANewMap)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame that first mounts the player's horse (skin 4001, 1280 x 960) loads its sheet at
// once: with its texture decoded anew, and with it decoded ahead and held, as the game scene
// holds the equipped mount's textures.
void BM_MountSheetOnTheRideFrame(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    ClientResTree res;
    const std::string plist = "skin/4001/1.plist", tex = "skin/4001/1.pvr.ccz";
    auto* textures = engine::TextureCache::getInstance();
    engine::Texture2D* kept = nullptr;
    if (held) {
        kept = textures->addImage(tex);
        if (!kept) state.SkipWithError("cannot decode the mount's texture");
        else kept->retain();
    }
    for (auto _ : state)
        if (!LoadAndLetGo(state, plist, tex)) break;
    if (kept) kept->release();
    textures->removeUnusedTextures();
}
BENCHMARK(BM_MountSheetOnTheRideFrame)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A map's first frame with a dozen figures of other skins, each sheet loaded at once: one
// after the other, and with every sheet and texture asked of the texture loader first, as the
// map layer does for the figures about to get a sprite (the loads take the loader's parses
// and decodes over and decode the rest meanwhile); the old map's textures dropped before it
// with their pages given back to the system, or kept for the frame's loads as the map layer
// does. The frame's own work is timed.
void BM_DozenSheetsOnAMapsFirstFrame(benchmark::State& state) {
    const bool ahead = state.range(0) != 0, givenBack = state.range(1) != 0;
    ClientResTree res;
    auto* textures = engine::TextureCache::getInstance();
    MapChangeSheets sheets;
    for (auto _ : state) {
        if (ahead) sheets.Prefetch();
        if (!sheets.Load()) state.SkipWithError("cannot load a sheet");
        state.PauseTiming();
        sheets.Forget();
        textures->removeUnusedTextures(givenBack);
        state.ResumeTiming();
    }
    textures->removeUnusedTextures();
    // Twelve when nothing is decoded twice.
    state.counters["decodes"] = benchmark::Counter(double(sheets.Decodes()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DozenSheetsOnAMapsFirstFrame)
    ->ArgNames({"ahead", "old_pages_given_back"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
