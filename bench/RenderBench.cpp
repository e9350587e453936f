// One frame of 2,000 sprites from one sheet through the headless GLES2 backend.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/GLES2Backend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

void BM_TwoThousandSpritesOneSheet(benchmark::State& state) {
    auto backend = engine::GLES2Backend::createHeadless(960, 640);
    if (!backend) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    engine::GLES2Backend* gl = backend.get();
    engine::Renderer renderer(std::move(backend));
    renderer.setViewSize(960, 640);

    // A 256 x 256 sheet of 64 frames of 32 x 32.
    std::vector<uint8_t> px(256 * 256 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(i / 4 % 256);
        px[i + 1] = uint8_t(i / 1024);
        px[i + 2] = 128;
        px[i + 3] = 255;
    }
    auto* sheet = new engine::Texture2D;
    sheet->initWithRGBA(px.data(), 256, 256, true);
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    for (int i = 0; i < 2000; ++i) {
        int f = i % 64;
        engine::SpriteFrame* frame =
            engine::SpriteFrame::create(sheet, engine::Rect(float(f % 8 * 32), float(f / 8 * 32), 32, 32));
        engine::Sprite* s = engine::Sprite::createWithSpriteFrame(frame);
        s->setPosition(float(i * 37 % 960), float(i * 53 % 640));
        s->setRotation(float(i % 360));
        s->setOpacity(uint8_t(128 + i % 128));
        scene->addChild(s);
    }
    for (auto _ : state) {
        renderer.beginFrame();
        scene->visit(&renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        gl->finish();  // the frame counts until the GPU has drawn it
    }
    state.counters["sprites"] = double(renderer.lastFrame().quads);
    state.counters["batches"] = double(renderer.lastFrame().batches);
    state.counters["drawCalls"] = double(gl->drawCalls());
    scene->release();
    sheet->release();
}

} // namespace

BENCHMARK(BM_TwoThousandSpritesOneSheet)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
