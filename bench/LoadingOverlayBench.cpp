// The frame of a map change that puts the loading overlay up: the new map's dozen figure sheets
// load at once (asked of the texture loader first, as the map layer does), the overlay's sprite
// gets its loading picture (a 1024 x 768 JPEG) and the frame is drawn, a figure of each sheet
// under the overlay, uploading the sheets and the picture.
// The picture is decoded on the frame, or asked of the texture loader when the map change is
// known, before the sheets load, as the map control does; the sheets' textures are decoded on
// the frame (two at a time with the loader), or decoded and held before it, as the game scene
// holds a map's table figures from the gate's request on. The map before it lasted no time
// (the next change follows at once), or a few frames and 20 or 61 s of the engine clock, as a
// map does in play: the storage the old map's sheets and decodes let go is then what the
// driver and the pixel pool still keep of it (nothing after a minute). The figures are drawn
// under the picture, or not (the world behind a picture that covers the screen is not drawn,
// and the sheets loaded at once wait for the later frames, which upload them two a frame). Large blocks are mapped afresh and given back
// when freed, as the desktop runner has the allocator do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "BenchSetup.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "support/ClientResTree.h"
#include "ui/CObjSSprite.h"
#include "ui/FormPicturePreload.h"

namespace {

void BM_MapChangeFrameWithItsLoadingPicture(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    const bool figuresAhead = state.range(1) != 0;
    const uint32_t mapLastedMs = uint32_t(state.range(2)) * 1000;
    const bool covered = state.range(3) != 0;
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    ClientResTree res;
    BenchScreen screen(state);
    if (!screen.ok()) return;
    engine::Clock::setManual(true, engine::Clock::nowMicros());
    auto* textures = engine::TextureCache::getInstance();
    engine::Sprite* overlay = GFun_InitSpriteByJPG("ui/LOADING2.jpg");
    overlay->retain();
    overlay->setPosition(480, 320);
    MapChangeSheets sheets;
    FormPicturePreload* held = FormPicturePreload::create();
    held->retain();
    int picture = 0;
    for (auto _ : state) {
        if (figuresAhead) {
            state.PauseTiming();
            for (const std::string& key : sheets.Textures()) held->RequestPicture(key);
            textures->waitForLoader(std::chrono::seconds(30));
            textures->update();
            state.ResumeTiming();
        }
        const std::string name = "ui/LOADING" + std::to_string(picture % 4 + 1) + ".jpg";
        ++picture;
        if (ahead) textures->prefetchImage(name);
        if (covered) textures->setUploadAtOnce(false);
        sheets.Prefetch();
        if (!sheets.Load()) state.SkipWithError("cannot load a sheet");
        GFun_ChgSpriteByJPG(overlay, name.c_str());
        // A figure of each sheet on the map under the overlay.
        engine::Node* map = engine::Node::create();
        engine::Node* world = engine::Node::create();
        world->setVisible(!covered);
        map->addChild(world);
        for (const std::string& key : sheets.Textures()) {
            engine::Texture2D* sheet = textures->textureForKey(key);
            if (!sheet) continue;
            engine::Sprite* figure = engine::Sprite::create();
            figure->setSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 64, 96)));
            figure->setPosition(100, 100);
            world->addChild(figure);
        }
        map->addChild(overlay);
        screen.DrawFrame(map);
        state.PauseTiming();
        // The frames under the picture upload what waits, two a frame.
        while (textures->uploadPending(2)) {
        }
        textures->setUploadAtOnce(true);
        overlay->removeFromParentAndCleanup(false);
        sheets.Forget();
        held->ReleaseAll();
        engine::AutoreleasePool::current()->clear();
        textures->removeUnusedTextures(false);
        if (mapLastedMs) {
            engine::Node* nothing = engine::Node::create();
            for (int f = 0; f < 3; ++f) screen.DrawFrame(nothing);
            engine::Clock::advanceMs(mapLastedMs);
            screen.DrawFrame(nothing);
        }
        state.ResumeTiming();
    }
    engine::Clock::setManual(false);
    overlay->release();
    held->release();
    textures->removeUnusedTextures();
    // Thirteen when nothing is decoded twice.
    state.counters["decodes"] = benchmark::Counter(double(sheets.Decodes()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MapChangeFrameWithItsLoadingPicture)
    ->ArgNames({"picture_ahead", "figures_ahead", "map_lasted_s", "world_covered"})
    ->Args({0, 0, 0, 0})
    ->Args({1, 0, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 1, 20, 0})
    ->Args({1, 1, 61, 0})
    ->Args({1, 1, 20, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
