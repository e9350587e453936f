/*
 * Runs the update check behind a loading picture and then moves on to login. onEnter builds the
 * picture; update polls the platform bridge and, when its lock reads 0, calls _StartCheck, which
 * gathers the lists and requests the newer files. Later frames watch the version manager until it
 * is finished or has failed. Both outcomes, and an empty task list, end in StartGame.
 */
#include "core/GameLoadScene.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ClientCfg.h"
#include "core/DisplayGlobals.h"
#include "core/HttpVersionManager.h"
#include "core/IosThirdPlat.h"
#include "core/JniUtil.h"
#include "core/LoadBackdrop.h"
#include "core/UrlUpdateCfg.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefaults.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"

namespace {

const char kLoadingCaption[] = "\xD5\xFD\xD4\xDA\xBC\xD3\xD4\xD8\xD3\xCE\xCF\xB7...";  // 正在加载游戏...
const char kFailCaption[] =
    "\xB8\xFC\xD0\xC2\xCA\xA7\xB0\xDC, \xC7\xEB\xC8\xB7\xC8\xCF\xCD\xF8\xC2\xE7\xC1\xAC\xBD\xD3\xBA\xF3\xD6\xD8\xD0\xC2"  // 更新失败, 请确认网络连接后重新
    "\xC6\xF4\xB6\xAF\xB3\xCC\xD0\xF2";  // 启动程序
const char kProgressCaption[] =
    "\xD5\xFD\xD4\xDA\xB8\xFC\xD0\xC2\xD7\xCA\xD4\xB4\xB0\xFC(%d.%03dMB),\xBD\xF8\xB6\xC8%d%%...";  // 正在更新资源包(%d.%03dMB),进度%d%%...

// The data version a fresh install counts as, and the floor for older stored versions.
constexpr int kPackagedVersion = 14070100;

// The folder of a list's address ("http://h/a/list.txt" -> "http://h/a/").
std::string folderOf(const char* url) {
    std::string s(url ? url : "");
    const size_t slash = s.rfind('/');
    const size_t scheme = s.find("://");
    if (slash == std::string::npos || (scheme != std::string::npos && slash < scheme + 3)) return s + "/";
    return s.substr(0, slash + 1);
}

} // namespace

GameLoadScene* GameLoadScene::create() { return engine::createAutoreleased<GameLoadScene>(); }

GameLoadScene::GameLoadScene()
    : pSky(nullptr),
      pTree(nullptr),
      pCloud1(nullptr),
      pCloud2(nullptr),
      pBack(nullptr),
      pBar(nullptr),
      pCaption(nullptr),
      pVersionMgr(nullptr),
      m_bStarted(false) {}

GameLoadScene::~GameLoadScene() { delete pVersionMgr; }

bool GameLoadScene::init() { return engine::Scene::init(); }

void GameLoadScene::onEnter() {
    engine::Scene::onEnter();
    scheduleUpdate();
    // The fallback to 1 keeps the divisions below from dividing by zero.
    const int W = nowScreenWidth, H = nowScreenHeight, pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    const float sx = W / 1024.0f, sy = H / 768.0f;
    const engine::Vec2 plate(float((W / 2) / pix), float(150 / pix));
    LoadBackdrop b = gfun_AddLoadBackdrop(this);
    pSky = b.pSky;
    pTree = b.pTree;
    pCloud1 = b.pCloud1;
    pCloud2 = b.pCloud2;
    LoadPlate p = gfun_AddLoadPlate(this, plate, sx, sy);
    pBack = p.pBack;
    pBar = p.pBar;
    pCaption = gfun_AddLoadCaption(this, kLoadingCaption, engine::Vec2(float((W / 2) / pix), float(70 / pix)), pix);
}

void GameLoadScene::StartGame() {
    // Several paths in update end here; the flag lets one scene change through and also stops
    // update.
    if (m_bStarted) return;
    m_bStarted = true;
    if (LoginScene* scene = LoginScene::create()) engine::Director::getInstance()->replaceScene(scene);
}

void GameLoadScene::_ReadList(const char* szUrl) {
    // Zero-filled, so a first byte still zero afterwards means no list arrived.
    std::vector<char> buf(kListSize, '\0');
    gfun_TPOpenVersionUrl(szUrl, buf.data(), kListSize);
    if (buf[0]) UrlUpdateCfg::GetInstance()->LoadMemory(buf.data(), folderOf(szUrl).c_str());
}

void GameLoadScene::_StartCheck() {
    UrlUpdateCfg* cfg = UrlUpdateCfg::GetInstance();
    engine::UserDefaults* ud = engine::UserDefaults::getInstance();
    cfg->Clear();
    // The tree is extracted by now: the client's settings can be read.
    g_clientCfg.Load("clientcfg.ini");
    if (!g_clientCfg.strGreeting.empty()) g_packetCenter.Socket().SetGreeting(g_clientCfg.strGreeting.c_str());
    for (const char* key : {"ResUrl1", "ResUrl2"}) {
        const std::string url = ud->getStringForKey(key, "");
        // Skips an unset address and the "1" that update stores once the patches are in.
        if (url.size() > 4) _ReadList(url.c_str());
    }
    delete pVersionMgr;
    pVersionMgr = new HttpVersionManager();
    // d is the version patches are compared with. A first run resets the version file and takes
    // the packaged version. Later, a stored 14070099 is raised to 14070100 with a reset, a stored
    // 0 is raised without one, and 14070105 is kept.
    int d = ud->getIntegerForKey("DataVersion", 0);
    if (ud->getIntegerForKey("BaseVersion", 0) <= 0) {
        gfun_TPResetVersionFile();
        ud->setIntegerForKey("BaseVersion", 1);
        ud->flush();
        d = kPackagedVersion;
    } else if (d <= kPackagedVersion - 1) {
        if (d != 0) gfun_TPResetVersionFile();
        d = kPackagedVersion;
    }
    if (!g_clientCfg.strUpdateServer.empty()) _ReadList((g_clientCfg.strUpdateServer + kServerListPath).c_str());
    for (int i = 0; i < cfg->pList->nCount; ++i) {
        auto* task = static_cast<UrlTaskInfo*>(cfg->pList->pItems[i]);
        // Version 0 is requested whatever is installed. With d at 14070100, a task of that version
        // is skipped and 14070101 is requested.
        if (task->nVersion == 0 || task->nVersion > d) pVersionMgr->RequestFile(task);
    }
}

void GameLoadScene::update(float) {
    if (m_bStarted) return;
    IosThirdPlat* tp = g_pTPObj;
    if (tp) tp->TP_Update();
    if (tp && tp->nUpdateLock == 0) {
        tp->nUpdateLock = IosThirdPlat::kUpdateLockHeld;  // one check per arming
        _StartCheck();
        if (pVersionMgr->pListTask->nCount == 0) {
            StartGame();
            return;
        }
    }
    // No check has run yet, so there is nothing to follow.
    if (!pVersionMgr) return;
    if (pVersionMgr->pListTask->nCount == 0) {
        StartGame();
        return;
    }
    // Unpacking waits until the host's count equals the number of requested tasks.
    if (JniUtil().getUnZipCnt() == pVersionMgr->pListTask->nCount) pVersionMgr->StartUnZip();
    if (pVersionMgr->GetProgress() <= 99) {
        // Limits caption work to the first 50 ms of each second, one or two frames at 30 a second.
        // A failure is noticed in the same window.
        if (xnGetTickCount() % 1000 >= 50) return;
        const int p = pVersionMgr->GetProgress();
        // Failure still leads to login, but DataVersion is not written, so the next check compares
        // against the old version.
        if (p == -1) {
            pBar->setPercentage(0.f);
            gfun_SetCaptionGBK(pCaption, kFailCaption);
            StartGame();
            return;
        }
        pBar->setPercentage(float(p));
        // Size in units of 1024, split at 1000 for the caption: 5242880 gives k = 5120, shown as
        // 5.120MB.
        const int k = pVersionMgr->nTotalSize / 1024;
        char text[128];
        std::snprintf(text, sizeof text, kProgressCaption, k / 1000, k % 1000, p);
        gfun_SetCaptionGBK(pCaption, text);
        return;
    }
    engine::UserDefaults* ud = engine::UserDefaults::getInstance();
    // An end version of 0 leaves the stored one in place.
    if (const int end = pVersionMgr->GetEndVersion()) ud->setIntegerForKey("DataVersion", end);
    // A one-character value is too short for the length test in _StartCheck, so these lists are
    // not read again.
    ud->setStringForKey("ResUrl1", "1");
    ud->setStringForKey("ResUrl2", "1");
    ud->flush();
    StartGame();
}
