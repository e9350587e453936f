// A figure's sprite sheet loaded on the frame thread, as every sheet is once the account is in
// (a map change puts up to a dozen of them on its loading frame; a large figure, such as the
// 1280 x 960 sheet of skin 4001, can come alone in an ordinary frame): its texture file read
// and unpacked, and the whole sheet registered in the sprite-frame cache.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "support/ClientResTree.h"

namespace {

const char* const kSkins[] = {"1003", "4001"};

void BM_DecodeSheetTexture(benchmark::State& state) {
    const std::string path = std::string(DUSKMERE_GENERATED_RES) + "/skin/" + kSkins[state.range(0)] + "/1.pvr.ccz";
    for (auto _ : state) {
        auto img = engine::Image::loadCompressedTexture(path);
        if (!img) {
            state.SkipWithError("cannot decode the sheet's texture");
            break;
        }
        benchmark::DoNotOptimize(img->data().data());
    }
}
BENCHMARK(BM_DecodeSheetTexture)->ArgName("skin4001")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadSheet(benchmark::State& state) {
    ClientResTree res;
    const std::string dir = std::string("skin/") + kSkins[state.range(0)] + "/";
    const std::string plist = dir + "1.plist", tex = dir + "1.pvr.ccz";
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    for (auto _ : state) {
        if (!frames->addSpriteFramesWithFile(plist, tex)) {
            state.SkipWithError("cannot load the sheet");
            break;
        }
        state.PauseTiming();
        frames->removeSpriteFramesFromFile(plist);
        textures->removeUnusedTextures();
        state.ResumeTiming();
    }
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
        if (!frames->addSpriteFramesWithFile(plist, tex)) {
            state.SkipWithError("cannot load the sheet");
            break;
        }
        state.PauseTiming();
        frames->removeSpriteFramesFromFile(plist);
        textures->removeUnusedTextures();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReloadSheetOnANewMap)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
