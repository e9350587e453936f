/*
 * Runs the in-game scene: a loading picture goes up in the frame that enters, the map, control,
 * particle and guide layers are built behind it one frame later, and from then on each update
 * drives the frame. TryUpdate handles packets first, then the overlay, then the player, menu,
 * once-a-second and login work. The overlay has no timer of its own: its phase is the age of
 * g_pMapCenter->enterTick, so a fresh tick brings it back. While it covers the world, texture
 * uploads are rationed. The interface layer, player data, menu and sound objects are globals that
 * outlive the scene; onExit gives back what the scene itself retained.
 */
#include "core/GameScene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/CSoundCenter.h"
#include "core/DisplayGlobals.h"
#include "core/IosThirdPlat.h"
#include "core/LoadBackdrop.h"
#include "core/ResManager.h"
#include "core/SprCache.h"
#include "core/TextConvert.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/LoadingTxtConfig.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/ReconnectModel.h"
#include "state/HorseCCenter.h"
#include "state/UserData.h"
#include "ui/CObjSSprite.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormPicturePreload.h"
#include "ui/InterfaceLayer.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/WindowAheadCenter.h"
#include "world/ASyncPListCenter.h"
#include "world/CCEffectSprite.h"
#include "world/ControlLayer.h"
#include "world/EffectCenter.h"
#include "world/GuideCenter.h"
#include "world/GuideLayer.h"
#include "world/MapControl.h"
#include "world/MapLayer.h"
#include "world/ParticleCenter.h"
#include "world/ParticleLayer.h"

namespace {

// The bag, the two sides of the NPC shop, the item and equipment tooltips and the message
// box: their window-sized backgrounds are those most windows of the main menu share. The big
// map, opened from the radar on every map, has a screen-sized one of its own.
const char* const kWindowPictureForms[] = {"bag", "shop", "shop2", "zb1", "zb2", "messagebox", "bigmap"};

// The icon sheet loaded as the scene enters, of power-of-two size as every icon sheet.
const char* const kGreyIconSheet = "icon/item/1.png";

// Keeps the pixel-to-point divisions below from dividing by zero when the display globals are not
// set.
int pixOrOne() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

void showNode(engine::Node* n, bool on) {
    if (n) n->setVisible(on);
}

} // namespace

// Picks one of LOADING1 to LOADING4. The string comes from strdup, so whoever receives it must
// release it with std::free.
char* GetLoadingSpr() {
    char name[32];
    std::snprintf(name, sizeof name, "ui/LOADING%d.jpg", std::rand() % 4 + 1);
    return strdup(name);
}

namespace {
// Owns its string. _TakeLoadingSpr passes the ownership on; onEnter and onExit free a choice
// nobody took.
char* g_aheadLoadingSpr = nullptr;  // chosen when the map change was known, not shown yet
}

// Does nothing while the overlay is up or a choice is already waiting, so the picture prefetched
// here stays the one that _TakeLoadingSpr hands out next.
void GameScene::ChooseLoadingSprAhead() {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (!scene || !scene->pLoadSpr || scene->bOverlayActive || g_aheadLoadingSpr) return;
    g_aheadLoadingSpr = GetLoadingSpr();
    engine::TextureCache::getInstance()->prefetchImage(g_aheadLoadingSpr);
}

// Clears the global before returning, as the caller frees the string: left in place, it would be
// freed a second time by onEnter or onExit. Without a choice made ahead, one is drawn on the spot.
char* GameScene::_TakeLoadingSpr() {
    char* name = g_aheadLoadingSpr;
    g_aheadLoadingSpr = nullptr;
    return name ? name : GetLoadingSpr();
}

GameScene* GameScene::create() { return engine::createAutoreleased<GameScene>(); }

// bOverlayActive starts true because onEnter builds the overlay itself; with false, the first
// covered update would swap the picture and the tip straight away.
GameScene::GameScene()
    : pLoadSpr(nullptr),
      pBack(nullptr),
      pLoadEff(nullptr),
      pLight(nullptr),
      pBar(nullptr),
      pTip(nullptr),
      bOverlayActive(true),
      bPicOneEff(false),
      bWorldBuilt(false),
      pWindowPictures(nullptr),
      pMountPictures(nullptr),
      pMapFigures(nullptr),
      pGreyDraw(nullptr) {}

// Covers a scene destroyed while it still holds these; after onExit they are null and nothing is
// released twice.
GameScene::~GameScene() {
    if (pWindowPictures) pWindowPictures->release();
    if (pMountPictures) pMountPictures->release();
    if (pMapFigures) pMapFigures->release();
}

bool GameScene::init() { return engine::Scene::init(); }

// Only picture 1 has the extra effect: "ui/LOADING1.jpg" gives true, "ui/LOADING3.jpg" and a null
// name give false.
void GameScene::_CheckLoadingEff(const char* szName) {
    int n = 0;
    bPicOneEff = szName && std::sscanf(szName, "ui/LOADING%d.jpg", &n) == 1 && n == 1;
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    std::srand(xnGetTickCount());
    scheduleUpdate();
    // The overlay's picture is chosen first: the texture loader decodes it while the frame
    // loads the icon sheets.
    std::free(g_aheadLoadingSpr);
    // Seeding has to come before this draw. _BuildOverlay, called further down, takes this same
    // name, so the prefetch is not wasted.
    g_aheadLoadingSpr = GetLoadingSpr();
    engine::TextureCache::getInstance()->prefetchImage(g_aheadLoadingSpr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("icon/num/1.plist");
    frames->addSpriteFramesWithFile("icon/item/1.plist");
    // One check, made on sheet 4, decides for sheets 2, 3 and 4 together.
    if (gfun_CheckSprCache("icon/item/4.plist", false)) {
        frames->addSpriteFramesWithFile("icon/item/2.plist");
        frames->addSpriteFramesWithFile("icon/item/3.plist");
        frames->addSpriteFramesWithFile("icon/item/4.plist");
    }
    for (const char* sheet : {"icon/skill/1.plist", "icon/fuckskill/1.plist", "icon/map/1.plist", "icon/head/1.plist",
                              "icon/activity/1.plist", "icon/state/1.plist"})
        frames->addSpriteFramesWithFile(sheet);

    if (!g_pLayerIF) {
        g_pLayerIF = InterfaceLayer::create();
        if (g_pLayerIF) g_pLayerIF->retain();
    }
    if (g_pLayerIF) {
        // The layer may still hang under the scene before this one, and a node has one parent at a
        // time. It is detached without cleanup because it goes on being used here.
        g_pLayerIF->removeFromParentAndCleanup(false);
        addChild(g_pLayerIF, 5, 5);
    }
    // Made once and kept for later scenes; onExit does not delete them.
    if (!pChar) pChar = new UserData();
    if (!pMainMenu) pMainMenu = new MainMenu();
    if (!g_pSoundCenter) g_pSoundCenter = new CSoundCenter();
    if (!g_pMapCenter) g_pMapCenter = new MapControl();

    // The loading overlay is up before the layers and forms are made: the frame that enters
    // draws it, and the next one builds the rest behind it.
    _BuildOverlay();
    // Sizes are in pixels, positions in points, and the division is done in integers before the
    // cast: 2048 pixels at 2 per point put the tip at x 512, with a font size of 15.
    const int W = nowScreenWidth, pix = pixOrOne();
    pTip = engine::LabelTTF::create("", "STHeitiSC-Medium", float(30 / pix));
    pTip->setColor(engine::Color3B{255, 255, 255});
    pTip->setPosition(float((W / pix) / 2), float(35 / pix));
    addChild(pTip, 95, 95);
    _SetRandomTip();
    bWorldBuilt = false;
    // update compares this with the running frame count, so the world is not built before the
    // entering frame has been drawn.
    m_enterFrame = engine::Director::getInstance()->getTotalFrames();
}

// Runs once per entry, from update and outside its try block. The guide centre is made anew each
// time, and before the layers; the particle centre is kept if there is one.
void GameScene::_BuildWorld() {
    bWorldBuilt = true;
    delete pGuideCenter;
    pGuideCenter = new GuideCenter();
    if (!pParticleCenter) pParticleCenter = new ParticleCenter();

    pCtrlLayer = ControlLayer::create();
    pMapLayer = MapLayer::create();
    addChild(pMapLayer, 1, 1);
    addChild(pCtrlLayer, 2, 2);
    pMapLayer->pCtrlLayer = pCtrlLayer;

    if (pMainInterface) {
        const struct { const char* name; uint8_t effect; } forms[] = {
            {"map", 1}, {"team", 1}, {"main7", 3}, {"main5", 5}, {"liaotian2", 1}, {"main4", 1}, {"gonggao1", 1}};
        // A form the interface does not have is skipped, so a missing layout does not stop the
        // rest from opening.
        for (const auto& f : forms)
            if (DForm* form = pMainInterface->GetDForm(f.name)) form->Open(f.effect);
    }
    addChild(ParticleLayer::create(), 3, 3);
    addChild(GuideLayer::create(), 10, kGuideTag);

    pGuideCenter->SetGameSceneGuide();
    pMainMenu->CloseMessageBox();

    if (!pWindowPictures) {
        pWindowPictures = FormPicturePreload::create();
        pWindowPictures->retain();
    }
    for (const char* form : kWindowPictureForms) pWindowPictures->RequestForm(form);

    // A software GL driver compiles the grey program for its first draw: drawn once under the
    // loading picture, the first window with a greyed button does not compile it as it opens.
    if (!pGreyDraw) {
        pGreyDraw = gfun_LoadSprite("ui/BT_CLOSE.png");
        pGreyDraw->setShaderProgram(engine::ShaderProgram::grey());
        pGreyDraw->setPosition(float((nowScreenWidth / pixOrOne()) / 2), float((nowScreenHeight / pixOrOne()) / 2));
        // The driver compiles the program again for a picture of power-of-two size: a greyed
        // icon (a skill not learnt yet) comes from such a sheet.
        if (engine::Texture2D* icons = engine::TextureCache::getInstance()->textureForKey(kGreyIconSheet)) {
            engine::Sprite* icon = engine::Sprite::createWithTexture(icons);
            icon->setShaderProgram(engine::ShaderProgram::grey());
            pGreyDraw->addChild(icon);
        }
        // Order 89 is just below the loading picture at 90, so the sprite is drawn but not seen.
        // TryUpdate removes it at its next run.
        addChild(pGreyDraw, 89, 89);
    }
}

namespace {

// The textures a figure's sheets name when they load at once (CCMObjSprite); with `unloaded`
// only those of sheets not registered yet.
void HoldSkinTextures(FormPicturePreload* held, const ObjSkinInfo* skin, bool unloaded) {
    // Parts count from 1: skin 12 with two parts asks for skin/12/1.pvr.ccz and skin/12/2.pvr.ccz.
    auto* frames = engine::SpriteFrameCache::getInstance();
    char sheet[64], tex[64];
    for (int n = 1; n <= skin->byPartCnt; n++) {
        std::snprintf(sheet, sizeof sheet, "skin/%d/%d.plist", skin->nRealID, n);
        if (unloaded && frames->isSheetLoaded(sheet)) continue;
        std::snprintf(tex, sizeof tex, "skin/%d/%d.pvr.ccz", skin->nRealID, n);
        held->RequestPicture(tex);
    }
}

} // namespace

// Goes on only if the last decimal digit of g_bySvrLockClient is not 0: 21 passes, 20 does not. A
// repeated call adds to the same holder and restarts its time limit; what was held before stays
// until _LetMapFiguresGo drops it all.
void GameScene::HoldMapFiguresAhead(int nMapId, int nMapIndex) {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (!scene || !(g_bySvrLockClient % 10)) return;
    std::vector<ObjSkinInfo*> skins;
    MapControl::TableSkinsOf(nMapId, nMapIndex, skins);
    if (skins.empty()) return;
    if (!scene->pMapFigures) {
        scene->pMapFigures = FormPicturePreload::create();
        scene->pMapFigures->retain();
    }
    scene->m_mapFiguresTick = xnGetTickCount();
    scene->m_mapFiguresHeld = true;
    for (const ObjSkinInfo* skin : skins) HoldSkinTextures(scene->pMapFigures, skin, true);
}

// Ends the hold once a map has been entered since the request and the overlay is down again, or
// after kMapFiguresHoldMs if that entry never comes.
void GameScene::_LetMapFiguresGo(uint32_t now) {
    if (!m_mapFiguresHeld || !pMapFigures) return;
    // The signed difference keeps the order right when the tick counter wraps: a request at
    // 0xFFFFFFF0 and an entry at 0x10 give +32, so the entry counts as later.
    const bool enteredSince = g_pMapCenter && int32_t(g_pMapCenter->enterTick - m_mapFiguresTick) >= 0;
    if (!(enteredSince && !bOverlayActive) && uint32_t(now - m_mapFiguresTick) <= kMapFiguresHoldMs) return;
    // Decodes still on their way stay the cache's, unheld.
    engine::TextureCache::getInstance()->cancelAsync(pMapFigures);
    pMapFigures->ReleaseAll();
    m_mapFiguresHeld = false;
}

// Called every frame, but acts only when the skin pointer differs from the last one seen. No
// player, no horse or no skin counts as null, which drops the old pictures.
void GameScene::_HoldMountPictures() {
    const HorseCCenter* horses = pChar ? pChar->horseCenter : nullptr;
    const ObjSkinInfo* skin = horses && horses->pEquip ? horses->pEquip->pSkin : nullptr;
    if (skin == m_mountSkin) return;
    m_mountSkin = skin;
    if (pMountPictures) pMountPictures->ReleaseAll();
    if (!skin) return;
    if (!pMountPictures) {
        pMountPictures = FormPicturePreload::create();
        pMountPictures->retain();
    }
    // With false, sheets already registered are included too, so their textures are also held for
    // as long as the mount is worn.
    HoldSkinTextures(pMountPictures, skin, false);
}

void GameScene::_BuildOverlay() {
    const int W = nowScreenWidth, H = nowScreenHeight, pix = pixOrOne();
    char* name = _TakeLoadingSpr();
    _CheckLoadingEff(name);
    pLoadSpr = GFun_InitSpriteByJPG(name);
    std::free(name);
    pLoadSpr->setPosition(float((W / pix) / 2), float((H / pix) / 2));
    // The scaling takes the picture as 1024 by 768: a 1280 by 960 frame gives 1.25 in both
    // directions.
    if (W != 1024) pLoadSpr->setScaleX(W / 1024.0f);
    if (H != 768) pLoadSpr->setScaleY(H / 768.0f);
    addChild(pLoadSpr, 90, 90);
    const engine::Vec2 plate(float((W / pix) / 2), float((H / pix) / 5));
    pBack = gfun_LoadSprite("ui/LOADBACK.png");
    pBack->setPosition(plate);
    addChild(pBack, 91, 91);
    pBar = gfun_CreateLoadBar();
    pBar->setPosition(plate);
    addChild(pBar, 92, 92);
    pLight = gfun_LoadSprite("ui/LOADLIGHT.png");
    // The anchor lies near the right end, so most of the light trails behind the point that
    // _UpdateOverlay moves along the bar.
    pLight->setAnchorPoint(engine::Vec2(0.8f, 0.5f));
    pLight->setPosition(plate);
    pLight->setVisible(false);
    addChild(pLight, 93, 93);
    pLoadEff = CCEffectSprite::create(EffectCenter::GetInstance()->GetEffObj(208), -1, false);
    // The empty sprite keeps pLoadEff non-null; _UpdateOverlay uses it without a check.
    if (!pLoadEff) pLoadEff = engine::Sprite::create();  // an effect table without 208
    pLoadEff->setPosition(float((W / pix) * 99 / 200), float((H / pix) * 131 / 200));
    pLoadEff->setVisible(bPicOneEff);
    addChild(pLoadEff, 94, 94);
    // The scene's own references keep these pointers valid until onExit, whatever happens to the
    // parent link. pTip gets none and is merely cleared there.
    for (engine::Node* n : {static_cast<engine::Node*>(pLoadSpr), static_cast<engine::Node*>(pBack),
                            static_cast<engine::Node*>(pBar), static_cast<engine::Node*>(pLight),
                            static_cast<engine::Node*>(pLoadEff)})
        n->retain();
}

// The tip table is GBK and the label takes UTF-8. A missing tip or a failed conversion shows as an
// empty line.
void GameScene::_SetRandomTip() {
    if (!pTip) return;
    const char* tip = LoadingTxtConfig::GetInstance()->GetLoadingTxt();
    const char* utf8 = IConvConvert_GBKToUTF8(tip ? tip : "");
    pTip->setString(utf8 ? utf8 : "");
}

void GameScene::onExit() {
    // Gives back the references taken in _BuildOverlay. Nulling pLoadSpr also makes _UpdateOverlay
    // and ChooseLoadingSprAhead return early.
    for (engine::Node** n : {reinterpret_cast<engine::Node**>(&pLoadSpr), reinterpret_cast<engine::Node**>(&pBack),
                             reinterpret_cast<engine::Node**>(&pBar), reinterpret_cast<engine::Node**>(&pLight),
                             reinterpret_cast<engine::Node**>(&pLoadEff)}) {
        if (*n) (*n)->release();
        *n = nullptr;
    }
    pTip = nullptr;
    std::free(g_aheadLoadingSpr);
    g_aheadLoadingSpr = nullptr;
    if (pGreyDraw) pGreyDraw->removeFromParentAndCleanup(true);
    pGreyDraw = nullptr;
    for (FormPicturePreload** held : {&pWindowPictures, &pMountPictures, &pMapFigures})
        if (*held) {
            (*held)->ReleaseAll();
            (*held)->release();
            *held = nullptr;
        }
    m_mountSkin = nullptr;
    m_mapFiguresHeld = false;
    if (pMainMenu && pMainMenu->pWindowAhead) pMainMenu->pWindowAhead->ReleaseAll();
    // The parent is compared because another scene's onEnter may already have taken the shared
    // layer; it must not be pulled out from there.
    if (g_pLayerIF && g_pLayerIF->getParent() == this) g_pLayerIF->removeFromParentAndCleanup(false);
    // Has to run before pMapLayer is cleared, as it resets a flag on that layer. It also puts the
    // shared texture cache back to uploading at once, which would otherwise stay off after a scene
    // left under its overlay.
    _CoverWorld(false);
    pMapLayer = nullptr;
    engine::Scene::onExit();
}

// Counts slow frames in a row. A quick frame resets the count only while it is at most
// kCrowdSlowFrames; once above, it stays and can only grow here.
void GameScene::CountFrame(uint32_t dwBefore, uint32_t dwAfter) {
    if (!g_pMapCenter) return;
    if (uint32_t(dwAfter - dwBefore) > kSlowFrameMs)
        ++g_pMapCenter->slowFrames;
    else if (g_pMapCenter->slowFrames <= MapControl::kCrowdSlowFrames)
        g_pMapCenter->slowFrames = 0;
}

void GameScene::update(float) {
    if (!bWorldBuilt) {
        // The entering frame only draws the overlay; packets wait in their queue until the
        // world that takes them is there.
        if (engine::Director::getInstance()->getTotalFrames() != m_enterFrame) _BuildWorld();
        return;
    }
    const uint32_t before = xnGetTickCount();
    // An exception costs the rest of this frame's work, not the game: the next frame starts again
    // from the top. A failed frame is not counted as slow or quick.
    try {
        TryUpdate();
    } catch (const std::exception& e) {
        engine::logf(engine::LogLevel::Error, "game scene: frame update failed: %s", e.what());
        return;
    } catch (...) {
        engine::logf(engine::LogLevel::Error, "game scene: frame update failed");
        return;
    }
    CountFrame(before, xnGetTickCount());
}

// Three phases by age in milliseconds: up to 1499 the world is covered, from 1500 to 2499 the
// picture fades, after that it is hidden.
void GameScene::_UpdateOverlay(uint32_t now) {
    if (!pLoadSpr || !g_pMapCenter) return;
    const uint32_t age = now - g_pMapCenter->enterTick;
    const int W = nowScreenWidth, pix = pixOrOne();
    if (age <= 1499) {
        // True only in the frame where the overlay comes back, so picture and tip change once per
        // map entry, not on every covered frame.
        if (!bOverlayActive) {
            bOverlayActive = true;
            char* name = _TakeLoadingSpr();
            _CheckLoadingEff(name);
            GFun_ChgSpriteByJPG(pLoadSpr, name);
            std::free(name);
            _SetRandomTip();
        }
        pLoadSpr->setOpacity(255);
        pLoadSpr->setVisible(true);
        for (engine::Node* n : {static_cast<engine::Node*>(pBack), static_cast<engine::Node*>(pLight),
                                static_cast<engine::Node*>(pBar), static_cast<engine::Node*>(pTip)})
            showNode(n, true);
        pLoadEff->setVisible(bPicOneEff);
        if (auto* eff = dynamic_cast<CCEffectSprite*>(pLoadEff)) eff->CheckEnd(false, 0);  // restarts its loop
        // Integer percent: 750 ms gives 50 and 1499 ms gives 99, so the bar does not reach 100
        // before it is hidden.
        pBar->setPercentage(float(age / 15));
        // The light grows from 0.25 at age 0 to 1.0 at 600 ms, then shrinks to about 0.25 again at
        // 1499 ms.
        pLight->setScaleY(age <= 599 ? (age + 200) / 800.0f : (1800.0f - age) / 1200.0f);
        // Moves with the bar's fill: with a 1024 pixel frame and 1 pixel per point, x is 128 at
        // age 0, 511 at 750 ms and 893 at 1499 ms.
        pLight->setPositionX(float((W / pix) / 2 - 384 / pix + int(age * 766 / uint32_t(pix)) / 1500));
        // Without its picture the overlay hides nothing.
        _CoverWorld(pLoadSpr->getTexture() != nullptr);
        return;
    }
    bOverlayActive = false;
    _CoverWorld(false);
    const bool fading = age <= 2499;
    pLoadSpr->setVisible(fading);
    // Falls from 250 at 1500 ms through 125 at 2000 ms to 0 at 2499 ms.
    if (fading) pLoadSpr->setOpacity(uint8_t(((2500 - age) >> 2) & 0xFF));
    for (engine::Node* n : {static_cast<engine::Node*>(pBack), static_cast<engine::Node*>(pLight),
                            static_cast<engine::Node*>(pBar), static_cast<engine::Node*>(pTip),
                            static_cast<engine::Node*>(pLoadEff)})
        showNode(n, false);
    // On these two maps the effect is asked for in every fading frame, not once.
    if (fading && (g_pMapCenter->mapIndex == 27 || g_pMapCenter->mapIndex == 50) && pMainMenu)
        pMainMenu->PlayEffect(219);
}

// The two settings belong together: while covered, textures wait and TryUpdate uploads a limited
// number per frame; uncovered, they go up at once, since what they belong to can be seen.
void GameScene::_CoverWorld(bool covered) {
    if (pMapLayer) pMapLayer->underOverlay = covered;
    engine::TextureCache::getInstance()->setUploadAtOnce(!covered);
}

void GameScene::TryUpdate() {
    if (pGreyDraw) {  // drawn under the loading picture in the frame that built the world
        pGreyDraw->removeFromParentAndCleanup(true);
        pGreyDraw = nullptr;
    }
    g_packetCenter.Update();
    ASyncPListCenter::GetInstance()->Update();
    // Read after the packets are handled: an enterTick written during that update would otherwise
    // lie ahead of now, and the unsigned age would wrap to a huge value and hide the overlay.
    const uint32_t now = xnGetTickCount();
    const bool coveredBefore = bOverlayActive;
    _UpdateOverlay(now);
    // The frame that puts the picture up has loads of its own to do.
    if (coveredBefore && bOverlayActive) engine::TextureCache::getInstance()->uploadPending(kUploadsPerCoveredFrame);
    // Comes after _UpdateOverlay because it reads the bOverlayActive that call has just set.
    _LetMapFiguresGo(now);
    if (pChar) pChar->Update();
    // Follows the player's update, so a mount changed there is picked up in the same frame.
    _HoldMountPictures();
    if (pMainMenu) pMainMenu->Update();
    // Being static, the mark is shared by all entries into the scene. After a stall of 3500 ms the
    // block runs once; missed seconds are not made up.
    static uint32_t s_dwLastSec = now;
    if (uint32_t(now - s_dwLastSec) > 1000) {
        s_dwLastSec = now;
        if (pChar) pChar->UpdateSec();
        if (pMainMenu) pMainMenu->UpdateSec();
        ResManager::GetInstance()->Update();
    }
    if (g_pTPObj) g_pTPObj->TP_Update();
    theReconnectModel.Update();
    // Tested after TP_Update, so a login step that drops to 0 there takes effect in the same
    // frame.
    if (g_pTPObj && g_pTPObj->nLoginStep == 0 && pChar) pChar->ReturnLogin();
}
