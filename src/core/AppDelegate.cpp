/*
 * Brings the game up in a fixed order and pauses it around background time. Launch sets the
 * resource root, turns the frame size into the display globals through FitScreen, starts the
 * packet center, makes the platform bridge and runs the first scene. The display globals come
 * before the scene because scenes lay themselves out from them.
 */
#include "core/AppDelegate.h"

#include <cstdio>

#include "core/DisplayGlobals.h"
#include "core/IosThirdPlat.h"
#include "core/JniUtil.h"
#include "core/PreLoginScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "net/PacketCenter.h"

AppDelegate::~AppDelegate() { engine::AudioEngine::getInstance()->setBackend(nullptr); }

// The frame height in pixels picks the branch. Below 640 the smaller of the two ratios wins, so
// neither design side falls under 960 by 640.
void AppDelegate::FitScreen(float w, float h, int pix) {
    g_nDFScreenPix = pix;
    nowScreenHeight = int(h * float(pix));
    nowScreenWidth = int(w * float(pix));
    g_nDFScreenWidth = int(w);
    g_nDFScreenHeight = int(h);
    const float W = float(nowScreenWidth), H = float(nowScreenHeight);
    if (nowScreenHeight > 900) {
        g_nDFScreenWidth = 1440;
        g_nDFScreenHeight = 900;
        nowRateW = W / 1440.0f;
        nowRateH = H / 900.0f;
    } else if (nowScreenHeight >= 640) {
        nowRateW = 0.0f;
        nowRateH = 0.0f;
    } else if (H / 640.0f - W / 960.0f < 0.0f) {
        // Height is the tighter side: a 960x540 frame gives rate 0.84375 and a 1137x640 design.
        const float rate = H / 640.0f;
        g_nDFScreenWidth = int(W / rate);
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = rate;
    } else {
        // Width is the tighter side: a 480x600 frame gives rate 0.5 and a 960x1200 design.
        const float rate = W / 960.0f;
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = int(H / rate);
        nowRateW = nowRateH = rate;
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::logf(engine::LogLevel::Info, "1111111111APPStart111");
    char root[512];
    std::snprintf(root, sizeof root, "%s/duskmere/res/", JniUtil().getAndSDpath());
    engine::FileUtils::getInstance()->setResourceRoot(root);
    const engine::Size frame = director->getFrameSize();
    FitScreen(frame.width, frame.height, 1);
    director->setAnimationInterval(1.0 / 30.0);
    // Resources the tree lacks are normal for the game (optional sheets, per-map files).
    engine::FileUtils::getInstance()->setPopupNotify(false);
    engine::logf(engine::LogLevel::Info, "1111111111APPStart");
    g_packetCenter.Start();
    if (!g_pTPObj) g_pTPObj = new IosThirdPlat();
    PreLoginScene* first = PreLoginScene::create();
    // The packet center and the bridge are already running when this reports failure.
    if (!first) return false;
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}
