// The interface layer's frame that opens the NPC shop ("shop" beside "shop2"), the big map
// from the radar or a window of the dungeon run, over the client's own forms and pictures: with
// nothing of theirs decoded yet, as after a close let the pictures go (ahead 0), with the
// windows' pictures held by a preload, as the game scene holds them or as they are decoded
// ahead of a window about to open (ahead 1), and with them asked for on the loader a frame
// before, as the press on the button that opens the window asks for them: the frame then
// takes the loader's decodes and uploads them (ahead 2).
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

// Each window's three frames; the third pauses for the loader at every iteration, so it runs a
// fixed count of them instead of until its timed part adds up.
void Ahead(benchmark::internal::Benchmark* b) { b->ArgName("ahead")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond); }
void AskedAhead(benchmark::internal::Benchmark* b) {
    b->ArgName("ahead")->Arg(2)->Iterations(100)->Unit(benchmark::kMillisecond);
}

void OpenWindows(benchmark::State& state, const std::vector<const char*>& names) {
    const bool held = state.range(0) == 1;
    const bool asked = state.range(0) == 2;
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
    FormPicturePreload* ahead = nullptr;
    for (auto _ : state) {
        if (forms.size() != names.size()) break;
        if (asked) {
            state.PauseTiming();
            ahead = FormPicturePreload::create();
            ahead->retain();
            for (const char* form : names) ahead->RequestForm(form);
            if (!textures->waitForLoader(std::chrono::seconds(10))) state.SkipWithError("the loader did not finish");
            state.ResumeTiming();
            textures->update();  // the frame's first step: the decodes become textures
        }
        for (DForm* f : forms) f->Open(1);
        g_pLayerIF->update(1.0f / 30);  // builds the layers
        state.PauseTiming();
        engine::AutoreleasePool::current()->clear();  // the frame's end: the layers are the forms' alone
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) (*it)->Close();
        for (int i = 0; i < 10 && g_pLayerIF->pListFormLayer->nCount > 0; ++i) g_pLayerIF->update(1.0f / 30);
        if (g_pLayerIF->pListFormLayer->nCount > 0) state.SkipWithError("a window did not close");
        if (ahead) {
            if (ahead->HeldCount() == 0) state.SkipWithError("the windows' pictures did not arrive");
            ahead->ReleaseAll();
            ahead->release();
            ahead = nullptr;
            textures->removeUnusedTextures();
        }
        state.ResumeTiming();
    }
    if (preload) {
        preload->ReleaseAll();
        preload->release();
    }
}
void BM_OpenShopWindows(benchmark::State& state) { OpenWindows(state, {"shop", "shop2"}); }
BENCHMARK(BM_OpenShopWindows)->Apply(Ahead);
BENCHMARK(BM_OpenShopWindows)->Apply(AskedAhead);

void BM_OpenBigMap(benchmark::State& state) { OpenWindows(state, {"bigmap"}); }
BENCHMARK(BM_OpenBigMap)->Apply(Ahead);
BENCHMARK(BM_OpenBigMap)->Apply(AskedAhead);

// The windows a dungeon run opens: the social windows, their guild list, a guild's window and
// its applicants, the dungeon list and a dungeon's result.
void BM_OpenSocialWindow(benchmark::State& state) { OpenWindows(state, {"haoyou"}); }
BENCHMARK(BM_OpenSocialWindow)->Apply(Ahead);
BENCHMARK(BM_OpenSocialWindow)->Apply(AskedAhead);
void BM_OpenGuildList(benchmark::State& state) { OpenWindows(state, {"juntuan6"}); }
BENCHMARK(BM_OpenGuildList)->Apply(Ahead);
BENCHMARK(BM_OpenGuildList)->Apply(AskedAhead);
void BM_OpenGuild(benchmark::State& state) { OpenWindows(state, {"juntuan1"}); }
BENCHMARK(BM_OpenGuild)->Apply(Ahead);
BENCHMARK(BM_OpenGuild)->Apply(AskedAhead);
void BM_OpenGuildApplicants(benchmark::State& state) { OpenWindows(state, {"juntuan8"}); }
BENCHMARK(BM_OpenGuildApplicants)->Apply(Ahead);
BENCHMARK(BM_OpenGuildApplicants)->Apply(AskedAhead);
void BM_OpenDungeonList(benchmark::State& state) { OpenWindows(state, {"fuben"}); }
BENCHMARK(BM_OpenDungeonList)->Apply(Ahead);
BENCHMARK(BM_OpenDungeonList)->Apply(AskedAhead);
void BM_OpenDungeonResult(benchmark::State& state) { OpenWindows(state, {"fuben2"}); }
BENCHMARK(BM_OpenDungeonResult)->Apply(Ahead);
BENCHMARK(BM_OpenDungeonResult)->Apply(AskedAhead);

// The windows the social, friend, member and activity runs open: the chat window from the chat
// strip, its item picker, the mail box from the map's mail icon or the bag's mail tab, the
// mail's write form, the number pad and the activity list.
void BM_OpenChatWindow(benchmark::State& state) { OpenWindows(state, {"liaotian"}); }
BENCHMARK(BM_OpenChatWindow)->Apply(Ahead);
BENCHMARK(BM_OpenChatWindow)->Apply(AskedAhead);
void BM_OpenItemPicker(benchmark::State& state) { OpenWindows(state, {"xuanbag"}); }
BENCHMARK(BM_OpenItemPicker)->Apply(Ahead);
BENCHMARK(BM_OpenItemPicker)->Apply(AskedAhead);
void BM_OpenMailBox(benchmark::State& state) { OpenWindows(state, {"youjian1"}); }
BENCHMARK(BM_OpenMailBox)->Apply(Ahead);
BENCHMARK(BM_OpenMailBox)->Apply(AskedAhead);
void BM_OpenMailWrite(benchmark::State& state) { OpenWindows(state, {"youjian2"}); }
BENCHMARK(BM_OpenMailWrite)->Apply(Ahead);
BENCHMARK(BM_OpenMailWrite)->Apply(AskedAhead);
void BM_OpenNumberPad(benchmark::State& state) { OpenWindows(state, {"numjianpan"}); }
BENCHMARK(BM_OpenNumberPad)->Apply(Ahead);
BENCHMARK(BM_OpenNumberPad)->Apply(AskedAhead);
void BM_OpenActivityList(benchmark::State& state) { OpenWindows(state, {"huodong"}); }
BENCHMARK(BM_OpenActivityList)->Apply(Ahead);
BENCHMARK(BM_OpenActivityList)->Apply(AskedAhead);

}  // namespace

BENCHMARK_MAIN();
