/*
 * Builds the state the drawing and interface benchmarks start from, most of it in globals shared
 * with the client. Both screen fixtures set the screen size first; one owns a headless renderer,
 * the other fills pMainInterface and g_pLayerIF and clears them when destroyed. The map-change
 * fixture works on shared caches: sheets are optionally prefetched, loaded, then forgotten, so
 * that the next round loads them again.
 */
#include "BenchSetup.h"

#include <chrono>

#include "core/DisplayGlobals.h"
#include "engine/base/Director.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "login/AccountPacket.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/InterfaceLayer.h"
#include "world/ASyncPListCenter.h"

namespace {

constexpr int kScreenWidth = 960, kScreenHeight = 640;

}  // namespace

void SetBenchScreen() {
    g_nDFScreenWidth = nowScreenWidth = kScreenWidth;
    g_nDFScreenHeight = nowScreenHeight = kScreenHeight;
    g_nDFScreenPix = 1;
}

// SkipWithError marks the run but does not leave the benchmark function, so callers test ok() and
// return before drawing.
BenchScreen::BenchScreen(benchmark::State& state) : m_drawing(kScreenWidth, kScreenHeight) {
    SetBenchScreen();
    if (!m_drawing.ok()) state.SkipWithError("no headless GL");
}

void BenchScreen::DrawFrame(engine::Node* root) {
    m_drawing.renderer->beginFrame();
    root->visit(m_drawing.renderer.get(), engine::AffineTransform::identity());
    m_drawing.renderer->endFrame();
    m_drawing.backend->finish();
}

BenchInterface::BenchInterface(const char* interfaceFile) {
    SetBenchScreen();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    pMainInterface = new DInterface(interfaceFile);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->drawScene();
    g_pLayerIF = InterfaceLayer::create();
    scene->addChild(g_pLayerIF, 10, 2);
}

BenchInterface::~BenchInterface() {
    engine::Director::getInstance()->reset();  // the layers go before the forms
    g_pLayerIF = nullptr;
    // Deleting null does nothing, so this also holds when no tooltip exists. Each global is nulled
    // so that a later fixture does not find a dangling pointer.
    delete pMainToopTip;
    pMainToopTip = nullptr;
    delete pMainInterface;
    pMainInterface = nullptr;
    // Comes last, when the layers and forms are gone and no longer hold their pictures.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// The initializer saves the flag before the body overwrites it, and the destructor puts it back.
MapChangeSheets::MapChangeSheets() : m_lock(g_bySvrLockClient) {
    g_bySvrLockClient = 1;
    for (const char* skin :
         {"1001", "1002", "1004", "1005", "1006", "1007", "1008", "3001", "3002", "3003", "3004", "3005"}) {
        // Skin 1001 gives skin/1001/1.plist and skin/1001/1.pvr.ccz. Both lists are filled in
        // step, so one index names a sheet and its texture.
        const std::string dir = std::string("skin/") + skin + "/";
        m_plists.push_back(dir + "1.plist");
        m_textures.push_back(dir + "1.pvr.ccz");
    }
    m_decodedBefore = engine::TextureCache::getInstance()->decodedCount();
}

MapChangeSheets::~MapChangeSheets() { g_bySvrLockClient = m_lock; }

void MapChangeSheets::Prefetch() {
    auto* textures = engine::TextureCache::getInstance();
    ASyncPListCenter* sheets = ASyncPListCenter::GetInstance();
    for (size_t i = 0; i < m_plists.size(); ++i) {
        textures->prefetchImage(m_textures[i]);
        sheets->PrefetchPlist(m_plists[i].c_str());
    }
}

bool MapChangeSheets::Load() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASyncPListCenter* sheets = ASyncPListCenter::GetInstance();
    bool all = true;
    for (size_t i = 0; i < m_plists.size(); ++i) {
        sheets->RqLoadPlist(m_plists[i].c_str(), m_textures[i].c_str());
        // A sheet that fails does not end the loop: the rest are still requested, and the result
        // stays false.
        all = frames->isSheetLoaded(m_plists[i]) && all;
    }
    return all;
}

void MapChangeSheets::Forget() {
    auto* textures = engine::TextureCache::getInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Pending loader work is taken in before the frames are removed, so that a late sheet does not
    // bring its frames back afterwards. The textures are left to the caller's
    // removeUnusedTextures.
    textures->waitForLoader(std::chrono::seconds(30));
    textures->update();
    ASyncPListCenter::GetInstance()->Update();
    for (const std::string& plist : m_plists) frames->removeSpriteFramesFromFile(plist);
}

size_t MapChangeSheets::Decodes() const {
    // The cache's count covers every texture, so a picture decoded between construction and this
    // call counts too: twelve sheets and one loading picture give 13.
    return engine::TextureCache::getInstance()->decodedCount() - m_decodedBefore;
}
