// The interface layer's frame that opens the NPC shop ("shop" beside "shop2"), the big map
// from the radar or a window of the dungeon run, over the client's own forms and pictures: with
// nothing of theirs decoded yet, as after a close let the pictures go, and with the windows'
// pictures held by a preload, as the game scene holds them or as they are decoded ahead of a
// window about to open.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchSetup.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "support/ClientResTree.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormPicturePreload.h"
#include "ui/InterfaceLayer.h"

namespace {

void OpenWindows(benchmark::State& state, const std::vector<const char*>& names) {
    const bool held = state.range(0) != 0;
    ClientResTree res;
    BenchInterface layer("ui/Interface.IFP");
    engine::TextureCache* textures = engine::TextureCache::getInstance();

    FormPicturePreload* preload = nullptr;
    if (held) {
        preload = FormPicturePreload::create();
        preload->retain();
        for (const char* form : names) preload->RequestForm(form);
        textures->waitForLoader(std::chrono::seconds(10));
        textures->update();
        if (preload->HeldCount() == 0) state.SkipWithError("the windows' pictures did not arrive");
    }
    std::vector<DForm*> forms;
    for (const char* name : names)
        if (DForm* f = pMainInterface->GetDForm(name)) forms.push_back(f);
    if (forms.size() != names.size()) state.SkipWithError("a form is missing");
    for (auto _ : state) {
        if (forms.size() != names.size()) break;
        for (DForm* f : forms) f->Open(1);
        g_pLayerIF->update(1.0f / 30);  // builds the layers
        state.PauseTiming();
        engine::AutoreleasePool::current()->clear();  // the frame's end: the layers are the forms' alone
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) (*it)->Close();
        for (int i = 0; i < 10 && g_pLayerIF->pListFormLayer->nCount > 0; ++i) g_pLayerIF->update(1.0f / 30);
        if (g_pLayerIF->pListFormLayer->nCount > 0) state.SkipWithError("a window did not close");
        state.ResumeTiming();
    }
    if (preload) {
        preload->ReleaseAll();
        preload->release();
    }
}
void BM_OpenShopWindows(benchmark::State& state) { OpenWindows(state, {"shop", "shop2"}); }
BENCHMARK(BM_OpenShopWindows)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenBigMap(benchmark::State& state) { OpenWindows(state, {"bigmap"}); }
BENCHMARK(BM_OpenBigMap)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The windows a dungeon run opens: the social windows, their guild list, a guild's window and
// its applicants, the dungeon list and a dungeon's result, decoded ahead (held) or not.
void BM_OpenSocialWindow(benchmark::State& state) { OpenWindows(state, {"haoyou"}); }
BENCHMARK(BM_OpenSocialWindow)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_OpenGuildList(benchmark::State& state) { OpenWindows(state, {"juntuan6"}); }
BENCHMARK(BM_OpenGuildList)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_OpenGuild(benchmark::State& state) { OpenWindows(state, {"juntuan1"}); }
BENCHMARK(BM_OpenGuild)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_OpenGuildApplicants(benchmark::State& state) { OpenWindows(state, {"juntuan8"}); }
BENCHMARK(BM_OpenGuildApplicants)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_OpenDungeonList(benchmark::State& state) { OpenWindows(state, {"fuben"}); }
BENCHMARK(BM_OpenDungeonList)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_OpenDungeonResult(benchmark::State& state) { OpenWindows(state, {"fuben2"}); }
BENCHMARK(BM_OpenDungeonResult)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
