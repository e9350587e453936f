// The frame that goes back to login from the game builds the login scene's backdrop (sky,
// tree, two cloud strips and five effects) and draws it once, uploading its pictures: with
// nothing decoded, and with the pictures held by the settings window's preload.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchSetup.h"
#include "core/ResManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "login/LoginScene.h"
#include "support/ClientResTree.h"
#include "ui/FormPicturePreload.h"
#include "world/EffectCenter.h"

namespace {

void BM_BuildLoginBackdrop(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    ClientResTree res;
    BenchScreen screen(state);
    if (!screen.ok()) return;
    EffectCenter::GetInstance()->InitFile("cfg/effectcfg.ini");
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();

    for (auto _ : state) {
        // The settings window's preload, made anew so that its pictures are not uploaded yet.
        state.PauseTiming();
        FormPicturePreload* preload = nullptr;
        if (held) {
            preload = FormPicturePreload::create();
            preload->retain();
            LoginScene::RequestBackPictures(preload);
            // The sheets are read first, then their textures asked for.
            for (int i = 0; i < 3; ++i) {
                textures->waitForLoader(std::chrono::seconds(10));
                textures->update();
            }
            if (preload->HeldCount() < 8) state.SkipWithError("the backdrop's pictures did not arrive");
        }
        state.ResumeTiming();
        LoginScene* scene = LoginScene::create();
        scene->retain();
        scene->InitBackSprite();
        screen.DrawFrame(scene);
        state.PauseTiming();
        scene->release();
        if (preload) {
            preload->ReleaseAll();
            preload->release();
        }
        engine::AutoreleasePool::current()->clear();
        ResManager::GetInstance()->ClearPList();  // as the next map of the game clears them
        frames->removeUnusedSpriteFrames();
        textures->removeUnusedTextures();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLoginBackdrop)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
