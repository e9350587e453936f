// The frame of a map change that puts the loading overlay up: the new map's dozen figure sheets
// load at once (asked of the texture loader first, as the map layer does), the overlay's sprite
// gets its loading picture (a 1024 x 768 JPEG) and the frame is drawn, a figure of each sheet
// under the overlay, uploading the sheets and the picture.
// The picture is decoded on the frame, or asked of the texture loader when the map change is
// known, before the sheets load, as the map control does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/DisplayGlobals.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/GLES2Backend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "login/AccountPacket.h"
#include "support/ClientResTree.h"
#include "ui/CObjSSprite.h"
#include "world/ASyncPListCenter.h"

namespace {

void BM_MapChangeFrameWithItsLoadingPicture(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    ClientResTree res;
    g_nDFScreenWidth = nowScreenWidth = 960;
    g_nDFScreenHeight = nowScreenHeight = 640;
    g_nDFScreenPix = 1;
    auto backend = engine::GLES2Backend::createHeadless(960, 640);
    if (!backend) {
        state.SkipWithError("no headless GL");
        return;
    }
    engine::GLES2Backend* gl = backend.get();
    engine::Renderer renderer(std::move(backend));
    renderer.setViewSize(960, 640);
    const uint8_t lock = g_bySvrLockClient;
    g_bySvrLockClient = 1;  // sheets load at once, as once the account is in
    const char* const skins[] = {"1001", "1002", "1004", "1005", "1006", "1007",
                                 "1008", "3001", "3002", "3003", "3004", "3005"};
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    ASyncPListCenter* sheets = ASyncPListCenter::GetInstance();
    engine::Sprite* overlay = GFun_InitSpriteByJPG("ui/LOADING2.jpg");
    overlay->retain();
    overlay->setPosition(480, 320);
    const size_t decodedBefore = textures->decodedCount();
    int picture = 0;
    for (auto _ : state) {
        const std::string name = "ui/LOADING" + std::to_string(picture % 4 + 1) + ".jpg";
        ++picture;
        if (ahead) textures->prefetchImage(name);
        for (const char* skin : skins) {
            const std::string dir = std::string("skin/") + skin + "/";
            textures->prefetchImage(dir + "1.pvr.ccz");
            sheets->PrefetchPlist((dir + "1.plist").c_str());
        }
        for (const char* skin : skins) {
            const std::string dir = std::string("skin/") + skin + "/";
            sheets->RqLoadPlist((dir + "1.plist").c_str(), (dir + "1.pvr.ccz").c_str());
            if (!frames->isSheetLoaded(dir + "1.plist")) state.SkipWithError("cannot load a sheet");
        }
        GFun_ChgSpriteByJPG(overlay, name.c_str());
        // A figure of each sheet on the map under the overlay.
        engine::Node* map = engine::Node::create();
        for (const char* skin : skins) {
            engine::Texture2D* sheet = textures->textureForKey(std::string("skin/") + skin + "/1.pvr.ccz");
            if (!sheet) continue;
            engine::Sprite* figure = engine::Sprite::create();
            figure->setSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 64, 96)));
            figure->setPosition(100, 100);
            map->addChild(figure);
        }
        map->addChild(overlay);
        renderer.beginFrame();
        map->visit(&renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        gl->finish();
        state.PauseTiming();
        overlay->removeFromParentAndCleanup(false);
        textures->waitForLoader(std::chrono::seconds(30));
        textures->update();
        sheets->Update();
        for (const char* skin : skins) frames->removeSpriteFramesFromFile(std::string("skin/") + skin + "/1.plist");
        engine::AutoreleasePool::current()->clear();
        textures->removeUnusedTextures(false);
        state.ResumeTiming();
    }
    overlay->release();
    textures->removeUnusedTextures();
    // Thirteen when nothing is decoded twice.
    state.counters["decodes"] =
        benchmark::Counter(double(textures->decodedCount() - decodedBefore), benchmark::Counter::kAvgIterations);
    g_bySvrLockClient = lock;
}
BENCHMARK(BM_MapChangeFrameWithItsLoadingPicture)
    ->ArgName("picture_ahead")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
