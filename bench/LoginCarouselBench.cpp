// The frames of an account's first role creation, from the creation form's opening until its
// carousel shows all sixteen figures. The figure sheets load off the frame thread; the frame
// thread adds their frames and uploads their textures. With nothing asked before (ahead 0)
// the form's own frames add and upload every sheet as the loader hands them over; with the
// sheets and every job's pictures asked while the intro plays and a frame's share uploaded at
// a time, as the login scene does (ahead 1), the frames of the intro take that work and the
// form's frames only draw. The loader finishes its work before each frame, as on a quiet
// machine, where the sheets come most nearly together. The time is the CPU time of the
// frame thread in the longest of those frames; "frames" counts them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "BenchSetup.h"
#include "core/SprCache.h"
#include "data/RandNameConfig.h"
#include "engine/base/Director.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "login/CreateRoleMenu.h"
#include "login/LoginScene.h"
#include "support/ClientResTree.h"
#include "ui/CCtrlFrame.h"
#include "ui/CObjCartoon.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormPicturePreload.h"
#include "world/EffectCenter.h"

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Every figure of the carousel shows its animation.
bool carouselShown(CreateRoleMenu& menu) {
    for (int i = 0; i < menu.frame->GetFPCnt(); i++)
        for (const char* figure : {"xingxiang", "xingxiang2"}) {
            const auto* view = static_cast<const CObjCartoon*>(menu.frame->GetFPComp(i, figure)->pView);
            if (!view || !view->waitSheet.empty() || !view->pAnimate) return false;
        }
    return true;
}

void BM_OpenRoleCreation(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    ClientResTree res;
    BenchScreen screen(state);
    if (!screen.ok()) return;
    BenchInterface layer("ui/Interface.IFP");
    EffectCenter::GetInstance()->InitFile("cfg/effectcfg.ini");
    RandNameConfig::GetInstance()->LoadFile("cfg/RandNameCfg.txt");
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(&screen.renderer());
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    double counted = 0;
    for (auto _ : state) {
        CreateRoleMenu menu;
        // The login scene's entry: the form's own pictures decoded ahead.
        FormPicturePreload* preload = FormPicturePreload::create();
        preload->retain();
        preload->RequestForm("chuangjian");
        textures->waitForLoader(std::chrono::seconds(10));
        director->drawScene();
        double longest = 0;
        int count = 0;
        // One frame of the scene: the loader done first, the frame's share of uploads, the frame.
        auto frame = [&](bool uploads) {
            textures->waitForLoader(std::chrono::seconds(10));
            const double start = threadCpuSeconds();
            if (uploads) preload->UploadAhead(LoginScene::kUploadAheadBytes);
            director->drawScene();
            longest = std::max(longest, threadCpuSeconds() - start);
            ++count;
            screen.gl()->finish();
        };
        if (ahead) {
            CreateRoleMenu::RequestAhead(preload);
            for (int i = 0; i < 300 && (frames->pendingAsync() > 0 || textures->pendingAsync() > 0 ||
                                        preload->PendingUploads() > 0);
                 ++i)
                frame(true);
        }
        menu.Open();
        for (int i = 0; i < 300 && !(carouselShown(menu) && textures->pendingAsync() == 0); ++i) frame(ahead);
        if (!carouselShown(menu)) state.SkipWithError("the carousel's figures did not come");
        state.SetIterationTime(longest);
        counted += count;
        menu.Close();
        director->drawScene();
        preload->ReleaseAll();
        preload->release();
        gFun_ClearSpriteCache();
        director->drawScene();
        textures->removeUnusedTextures();
    }
    director->setRenderer(nullptr);
    state.counters["frames"] = counted / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_OpenRoleCreation)
    ->ArgName("ahead")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
