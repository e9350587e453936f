// One frame of 2,000 sprites from one sheet through the headless GLES2 backend, and the frame
// that first draws a picture through a program.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSetup.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"

namespace {

void BM_TwoThousandSpritesOneSheet(benchmark::State& state) {
    BenchScreen screen(state);
    if (!screen.ok()) return;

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
    for (auto _ : state) screen.DrawFrame(scene);
    state.counters["sprites"] = double(screen.renderer().lastFrame().quads);
    state.counters["batches"] = double(screen.renderer().lastFrame().batches);
    state.counters["drawCalls"] = double(screen.gl()->drawCalls());
    scene->release();
    sheet->release();
}

// A sprite of the picture through the program at the middle of the screen.
engine::Sprite* Greyed(engine::Texture2D* picture, engine::ShaderProgram* grey) {
    engine::Sprite* s = engine::Sprite::createWithTexture(picture);
    s->setShaderProgram(grey);
    s->setPosition(480, 320);
    return s;
}

// Times the frame that draws a greyed button of the picture through a grey program of its own
// each time (a driver keeps what it compiled per program). Outside the timing, drawBefore(grey)
// draws what the scene showed before the button; a program it left unlinked is linked inside
// the timing, as the first greyed view of a window makes it.
template <class DrawBefore>
void TimeGreyButton(benchmark::State& state, BenchScreen& screen, engine::Scene* scene, engine::Texture2D* picture,
                    DrawBefore drawBefore) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::ShaderProgram* grey = engine::ShaderProgram::create(engine::ShaderProgram::kPositionTextureColorVertex,
                                                                    engine::ShaderProgram::kGreyFragment);
        grey->retain();
        drawBefore(grey);
        engine::Sprite* button = Greyed(picture, grey);
        scene->addChild(button);
        state.ResumeTiming();
        if (!grey->linked()) grey->link();
        screen.DrawFrame(scene);
        state.PauseTiming();
        button->removeFromParentAndCleanup(true);
        grey->release();
        state.ResumeTiming();
    }
}

// A window's first greyed button: a frame of one 123 x 48 picture drawn through a grey program
// made and never drawn with before (compiled and linked, and a software driver compiles its
// variant on that draw), or through one that drew the picture once already, as the game scene
// draws the grey program under its loading picture.
void BM_FirstDrawOfAProgram(benchmark::State& state) {
    const bool drawnBefore = state.range(0) != 0;
    BenchScreen screen(state);
    if (!screen.ok()) return;
    std::vector<uint8_t> px(123 * 48 * 4, 200);
    auto* picture = new engine::Texture2D;
    picture->initWithRGBA(px.data(), 123, 48, true);
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    TimeGreyButton(state, screen, scene, picture, [&](engine::ShaderProgram* grey) {
        if (!drawnBefore) return;
        grey->link();
        engine::Sprite* first = Greyed(picture, grey);
        scene->addChild(first);
        screen.DrawFrame(scene);
        first->removeFromParentAndCleanup(true);
    });
    scene->release();
    picture->release();
}

// A greyed picture of some kind after the grey program was drawn once under the loading
// picture: with a 123 x 48 premultiplied picture (a button), or with that and a 1024 x 64
// premultiplied icon sheet, as the game scene draws them. A software driver compiles a variant
// of a program per blend and sampler state (a power-of-two size is one), so a kind not drawn
// yet compiles on its first frame. Kinds: 0 the warmed one, 1 a 1024 x 64 premultiplied icon
// sheet (greyed skills and items), 2 an 800 x 640 figure sheet with straight alpha drawn
// nearest, 3 a 96 x 64 RGB picture (a JPEG).
void BM_FirstGreyDrawOfAPictureKind(benchmark::State& state) {
    const int kind = int(state.range(0));
    const bool iconWarmed = state.range(1) != 0;
    BenchScreen screen(state);
    if (!screen.ok()) return;
    std::vector<uint8_t> px(800 * 640 * 4, 200);
    auto* warmed = new engine::Texture2D;
    warmed->initWithRGBA(px.data(), 123, 48, true);
    auto* icons = new engine::Texture2D;
    icons->initWithRGBA(px.data(), 1024, 64, true);
    auto* picture = new engine::Texture2D;
    if (kind == 0) {
        picture->initWithRGBA(px.data(), 123, 48, true);
    } else if (kind == 1) {
        picture->initWithRGBA(px.data(), 1024, 64, true);
    } else if (kind == 2) {
        picture->initWithRGBA(px.data(), 800, 640, false);
        picture->setAliasTexParameters();
    } else {
        picture->initWithImage(engine::Image::fromPixels(96, 64, engine::PixelFormat::RGB888,
                                                         engine::PixelBytes(96 * 64 * 3, 90), false));
    }
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    // Uploaded, and drawn through the ordinary program, before any grey draw.
    for (engine::Texture2D* t : {warmed, icons, picture}) {
        engine::Sprite* plain = engine::Sprite::createWithTexture(t);
        scene->addChild(plain);
        screen.DrawFrame(scene);
        plain->removeFromParentAndCleanup(true);
    }
    TimeGreyButton(state, screen, scene, picture, [&](engine::ShaderProgram* grey) {
        grey->link();
        engine::Sprite* under = Greyed(warmed, grey);
        scene->addChild(under);
        if (iconWarmed) {
            engine::Sprite* icon = engine::Sprite::createWithTexture(icons);
            icon->setShaderProgram(grey);
            under->addChild(icon);
        }
        screen.DrawFrame(scene);
        under->removeFromParentAndCleanup(true);
    });
    scene->release();
    picture->release();
    warmed->release();
    icons->release();
}

} // namespace

BENCHMARK(BM_TwoThousandSpritesOneSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDrawOfAProgram)->ArgName("drawnBefore")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Each iteration compiles a program outside the timing: a fixed count keeps the run short.
BENCHMARK(BM_FirstGreyDrawOfAPictureKind)
    ->ArgNames({"kind", "icon_sheet_warmed"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
