/*
 * Runs the resource extraction that precedes the patch scene. onEnter weighs the stored version
 * numbers and the host's count, then either starts the extraction behind a loading backdrop or
 * marks that there is nothing to do. After that the frame update polls the host's file count,
 * moves the bar, light and caption, and finally replaces the scene. byUnZipState carries the
 * outcome from one step to the next.
 */
#include "core/PreLoginScene.h"

#include <cstdio>

#include "core/DisplayGlobals.h"
#include "core/GameLoadScene.h"
#include "core/JniUtil.h"
#include "core/LoadBackdrop.h"
#include "core/xnTime.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefaults.h"

namespace {

const char kLoadingCaption[] = "\xD5\xFD\xD4\xDA\xBC\xD3\xD4\xD8\xD3\xCE\xCF\xB7...";  // 正在加载游戏...: loading the game...
const char kExtractCaption[] = "\xD5\xFD\xD4\xDA\xCC\xE1\xC8\xA1\xD7\xCA\xD4\xB4%d%%...";  // 正在提取资源%d%%...: extracting %d%%...

// Screen sizes are divided by this, so a zero or negative setting falls back to 1.
int pixOrOne() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

} // namespace

PreLoginScene* PreLoginScene::create() { return engine::createAutoreleased<PreLoginScene>(); }

PreLoginScene::PreLoginScene()
    : byUnZipState(0),
      pSky(nullptr),
      pTree(nullptr),
      pCloud1(nullptr),
      pCloud2(nullptr),
      pBack(nullptr),
      pLight(nullptr),
      pBar(nullptr),
      pCaption(nullptr) {}

PreLoginScene::~PreLoginScene() = default;

bool PreLoginScene::init() { return engine::Scene::init(); }

// A count of 2400 gives 2400 * 100 / 4800 = 50. The count 999999 becomes 1 file, which rounds down
// to 0 percent.
int PreLoginScene::ExtractPercent(int nCount) {
    if (nCount >= kExtractAgain) nCount = 1;
    if (nCount <= 0) return 0;
    // 64-bit so a count past 21 million cannot wrap the product.
    const long long p = static_cast<long long>(nCount) * 100 / kExtractFiles;
    return p > 100 ? 100 : static_cast<int>(p);
}

// Grows from 20/60 at 0 percent to 59/60 at 39, is 1 at 40, then shrinks to 20/80 at 100. A height
// of 768 leaves these factors unchanged.
double PreLoginScene::LightScaleY(int p, int H) {
    const double band = p <= 39 ? (p + 20) / 60.0 : (120 - p) / 80.0;
    return band * H / 768.0;
}

// With W 1024 and pix 1 the light runs from 512 - 384 = 128 at 0 percent to 128 + 766 = 894 at
// 100.
int PreLoginScene::LightX(int p, int W, int pix) { return (W / pix) / 2 - 384 / pix + (p * 766 / pix) / 100; }

void PreLoginScene::onEnter() {
    engine::Scene::onEnter();
    engine::logf(engine::LogLevel::Info, "1111111111PreLoginSceneONENter");
    scheduleUpdate();
    engine::UserDefaults* ud = engine::UserDefaults::getInstance();
    const int unzipVersion = ud->getIntegerForKey("UnZipVersion", 0);
    const int count = JniUtil().getUnZipCnt();
    const int baseVersion = ud->getIntegerForKey("BaseVersion", 0);
    if (baseVersion <= 0) {
        _StartUnZip();
        ud->setIntegerForKey("BaseVersion", 1);
        ud->flush();
    } else if (unzipVersion <= kPackagedVersion - 1 || count >= kExtractAgain) {
        // UnZipVersion is stored only after the host reports the end, so an extraction cut short
        // starts again at the next launch.
        _StartUnZip();
    } else {
        byUnZipState = 2;
    }
}

void PreLoginScene::_StartUnZip() {
    _BuildBackdrop();
    engine::logf(engine::LogLevel::Info, "11111UnZip");
    JniUtil().initResToSDCard();
}

void PreLoginScene::_BuildBackdrop() {
    // pBar doubles as the sign that the backdrop exists, so a second call adds no second set of
    // nodes.
    if (pBar) return;
    const int W = nowScreenWidth, H = nowScreenHeight, pix = pixOrOne();
    const float sx = W / 1024.0f, sy = H / 768.0f;
    const engine::Vec2 plate(float((W / pix) / 2), float((H / pix) / 5));
    LoadBackdrop b = gfun_AddLoadBackdrop(this);
    pSky = b.pSky;
    pTree = b.pTree;
    pCloud1 = b.pCloud1;
    pCloud2 = b.pCloud2;
    LoadPlate p = gfun_AddLoadPlate(this, plate, sx, sy);
    pBack = p.pBack;
    pBar = p.pBar;
    pLight = gfun_LoadSprite("ui/LOADLIGHT.png");
    pLight->setAnchorPoint(engine::Vec2(0.8f, 0.5f));
    pLight->setPosition(plate);
    pLight->setScale(sx, sy);
    addChild(pLight, 3, engine::Node::kNoTag);
    pCaption = gfun_AddLoadCaption(this, kLoadingCaption, engine::Vec2(plate.x, plate.y - float(80 / pix)), pix);
}

void PreLoginScene::update(float) {
    // Frames falling in the first 50 ms of a second do the step, so several in a row may do it.
    if (xnGetTickCount() % 1000 < 50) _ProgressStep();
}

void PreLoginScene::_ProgressStep() {
    if (byUnZipState != 0) {
        engine::logf(engine::LogLevel::Info, "11111PreLoginSceneOK");
        // State 2 extracted nothing and leaves the stored version alone.
        if (byUnZipState == 1) {
            engine::UserDefaults::getInstance()->setIntegerForKey("UnZipVersion", kPackagedVersion);
            engine::UserDefaults::getInstance()->flush();
        }
        if (GameLoadScene* next = GameLoadScene::create()) engine::Director::getInstance()->replaceScene(next);
        byUnZipState = 0;
        return;
    }
    const int count = JniUtil().getUnZipCnt();
    // The host reports its end with -1; the scene change waits for the next step.
    if (count == -1) {
        byUnZipState = 1;
        return;
    }
    const int p = ExtractPercent(count);
    // When nothing was extracted no backdrop was built, and a step after the handover's reset to 0
    // finds pBar null.
    if (!pBar) return;
    pBar->setPercentage(float(p));
    const int W = nowScreenWidth, H = nowScreenHeight, pix = pixOrOne();
    pLight->setScaleY(float(LightScaleY(p, H)));
    pLight->setPositionX(float(LightX(p, W, pix)));
    char text[64];
    std::snprintf(text, sizeof text, kExtractCaption, p);
    gfun_SetCaptionGBK(pCaption, text);
}
