// The interface layer's frame that opens the NPC shop ("shop" beside "shop2") over the client's
// own forms and pictures: with nothing of theirs decoded yet, as after a close let the pictures
// go, and with the windows' pictures held by a preload, as the game scene holds them.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/DisplayGlobals.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "support/ClientResTree.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/FormPicturePreload.h"
#include "ui/InterfaceLayer.h"

namespace {

void BM_OpenShopWindows(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    ClientResTree res;
    g_nDFScreenWidth = 960;
    g_nDFScreenHeight = 640;
    g_nDFScreenPix = 1;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    pMainInterface = new DInterface("ui/Interface.IFP");
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->drawScene();
    g_pLayerIF = InterfaceLayer::create();
    scene->addChild(g_pLayerIF, 10, 2);
    engine::TextureCache* textures = engine::TextureCache::getInstance();

    FormPicturePreload* preload = nullptr;
    if (held) {
        preload = FormPicturePreload::create();
        preload->retain();
        for (const char* form : {"shop", "shop2"}) preload->RequestForm(form);
        textures->waitForLoader(std::chrono::seconds(10));
        textures->update();
        if (preload->HeldCount() == 0) state.SkipWithError("the shop's pictures did not arrive");
    }
    DForm* shop = pMainInterface->GetDForm("shop");
    DForm* goods = pMainInterface->GetDForm("shop2");
    if (!shop || !goods) state.SkipWithError("no shop forms");
    for (auto _ : state) {
        if (!shop || !goods) break;
        shop->Open(1);
        goods->Open(1);
        g_pLayerIF->update(1.0f / 30);  // builds both layers
        state.PauseTiming();
        engine::AutoreleasePool::current()->clear();  // the frame's end: the layers are the forms' alone
        shop->Close();
        goods->Close();
        for (int i = 0; i < 10 && g_pLayerIF->pListFormLayer->nCount > 0; ++i) g_pLayerIF->update(1.0f / 30);
        if (g_pLayerIF->pListFormLayer->nCount > 0) state.SkipWithError("the shop did not close");
        state.ResumeTiming();
    }
    if (preload) {
        preload->ReleaseAll();
        preload->release();
    }
    director->reset();
    g_pLayerIF = nullptr;
    delete pMainToopTip;
    pMainToopTip = nullptr;
    delete pMainInterface;
    pMainInterface = nullptr;
    textures->removeUnusedTextures();
}
BENCHMARK(BM_OpenShopWindows)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
