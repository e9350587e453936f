#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WorldFixture.h"
#include "core/DisplayGlobals.h"
#include "core/SprCache.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "login/AccountPacket.h"
#include "net/ZPacket.h"
#include "support/HeadlessRenderer.h"
#include "support/WaitFor.h"
#include "ui/DInterface.h"
#include "world/CCMObjSprite.h"
#include "world/CMTileSprite.h"
#include "world/ControlLayer.h"
#include "world/MObjActCtrl.h"
#include "world/MapCommand.h"
#include "world/MapLayer.h"
#include "world/MapSprObj.h"
#include "world/BarrierFixture.h"
#include "world/MapBarrier.h"
#include "world/EffectCenter.h"
#include "world/CCEffectSprite.h"
#include "data/TransPointCfg.h"
#include "engine/nodes/SpriteFrame.h"

namespace {

// Map 60 of the world tree: 4000 x 3000 map pixels in 4 x 3 tiles of 1000, resource 65; a
// screen of 480 x 320 points at 2 map pixels each. Tiles are plain colours written here.
class MapLayerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_rw = nowRateW;
        m_rh = nowRateH;
        m_lock = g_bySvrLockClient;
        UseScreen(480, 320, 2);
        nowRateW = nowRateH = 0;
        g_bySvrLockClient = 0;
        std::filesystem::create_directories(tree.path() + "/cfg");
        std::ofstream(tree.path() + "/cfg/skincfg.ini") << "[4101]\npartcnt=1\nleft1=-30\ntop1=0\nwidth1=60\nheight1=120\n";
        CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
        scene = RunScene();
        layer = MapLayer::create();
        scene->addChild(layer, 1, 1);
        pMapLayer = layer;
        stick = ControlLayer::create();
        scene->addChild(stick, 2, 2);
        layer->pCtrlLayer = stick;
        m_prevCommand = g_pMapCommand;
        g_pMapCommand = &command;
    }
    void TearDown() override {
        g_pMapCommand = m_prevCommand;
        engine::TextureCache::getInstance()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs));
        engine::TextureCache::getInstance()->update();
        pMapLayer = nullptr;
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->removeUnusedTextures();
        nowRateW = m_rw;
        nowRateH = m_rh;
        g_bySvrLockClient = m_lock;
        WorldFixture::TearDown();
    }
    void WriteTiles() {
        std::filesystem::create_directories(tree.path() + "/Map/65");
        for (int i = 1; i <= 12; i++) {
            // A tile of 1000 map pixels is 500 points at 2 pixels a point.
            std::vector<uint8_t> px(500 * 500 * 4);
            for (size_t p = 0; p < px.size(); p += 4) {
                px[p] = uint8_t(i * 20);
                px[p + 1] = 100;
                px[p + 2] = 50;
                px[p + 3] = 255;
            }
            char name[64];
            std::snprintf(name, sizeof name, "/Map/65/tile_%02d.jpg", i);
            ASSERT_TRUE(engine::Image::writePNG(tree.path() + name, 500, 500, px.data()));
        }
    }
    MapAIObj* Enter(int x, int y) {
        EXPECT_EQ(map->EnterMap(7, 60), 1);
        MapAIObj* me = AddObj(MAPOBJ_PLAYER, 1);
        me->x = x;
        me->y = y;
        me->hp = me->maxHp = 100;
        me->skins[MSKIN_BODY] = 4101;
        map->myObj = me;
        return me;
    }
    void FinishLoads() {
        ASSERT_TRUE(engine::TextureCache::getInstance()->waitForLoader(std::chrono::milliseconds(kWaitLimitMs)));
        engine::TextureCache::getInstance()->update();
    }
    int Loaded() const {
        int n = 0;
        for (engine::Node* c : layer->pGroundLayer->getChildren())
            if (auto* t = dynamic_cast<CMTileSprite*>(c)) n += t->picLoaded;
        return n;
    }
    engine::Touch TouchAt(float x, float y) { return engine::Touch(1, engine::Vec2(x, y)); }

    // The walk the map ordered last: a new goal replaces the marker.
    void MarkNoWalk() { command.goalX = command.goalY = -7; }
    bool Walked() const { return command.goalX != -7 || command.goalY != -7; }

    engine::Scene* scene = nullptr;
    MapLayer* layer = nullptr;
    ControlLayer* stick = nullptr;
    MapCommand command;

private:
    MapCommand* m_prevCommand = nullptr;
    float m_rw = 0, m_rh = 0;
    uint8_t m_lock = 0;
};

TEST_F(MapLayerTest, MapAndLayerPointsConvertBothWays) {
    Enter(2000, 1500);
    const struct { int x, y; float lx, ly; int bx, by; } cases[] = {
        {100, 600, 50, 1200, 100, 600}, {101, 601, 50, 1199, 100, 602}, {0, 3000, 0, 0, 0, 3000}, {3999, 0, 1999, 1500, 3998, 0}};
    for (const auto& c : cases) {
        const engine::Vec2 p = layer->PtMap2Layer(c.x, c.y);
        EXPECT_EQ(p.x, c.lx);
        EXPECT_EQ(p.y, c.ly);
        int mx = 0, my = 0;
        EXPECT_EQ(layer->PtLayer2Map(p, &mx, &my), 1);
        EXPECT_EQ(mx, c.bx);
        EXPECT_EQ(my, c.by);
    }
    // The camera's bottom left lands on the screen's bottom left.
    layer->TryUpdate();
    const engine::Vec2 corner = layer->PtMap2Layer(map->viewLeft, map->viewBottom);
    EXPECT_EQ(layer->getPosition().x, -corner.x);
    EXPECT_EQ(layer->getPosition().y, -corner.y);
}

TEST_F(MapLayerTest, TouchesAreRefusedRightAfterEntryUnderAModalFormAndWhileHidden) {
    MapAIObj* me = Enter(2000, 1500);
    layer->TryUpdate();
    map->enterTick = xnGetTickCount();
    engine::Touch t = TouchAt(100, 100);
    clock.advanceMs(1499);
    EXPECT_FALSE(layer->onTouchBegan(&t));
    clock.advanceMs(1);
    MarkNoWalk();
    EXPECT_TRUE(layer->onTouchBegan(&t));
    EXPECT_EQ(layer->touchHeld, 1);
    int mx, my;
    layer->PtLayer2Map(engine::Vec2(100, 100) - layer->getPosition(), &mx, &my);
    EXPECT_EQ(command.goalX, mx);
    EXPECT_EQ(command.goalY, my);
    layer->onTouchEnded(&t);
    EXPECT_EQ(layer->touchHeld, 0);

    DInterface* prev = pMainInterface;
    DInterface ui("");
    pMainInterface = &ui;
    ui.pModalForm = reinterpret_cast<DForm*>(&ui);
    EXPECT_FALSE(layer->onTouchBegan(&t));
    ui.pModalForm = nullptr;
    EXPECT_TRUE(layer->onTouchBegan(&t));
    layer->onTouchEnded(&t);
    pMainInterface = prev;

    layer->setVisible(false);
    EXPECT_FALSE(layer->onTouchBegan(&t));
    layer->setVisible(true);

    // A touch on a figure selects it and does not hold the finger.
    MapAIObj* m = AddObj(MAPOBJ_MONSTER, 9);
    m->x = 2000;
    m->y = 1400;
    m->hp = 100;
    m->skins[MSKIN_BODY] = 4101;
    (void)me;
    layer->TryUpdate();
    const engine::Vec2 at = layer->PtMap2Layer(2000, 1350) + layer->getPosition();
    engine::Touch onFigure = TouchAt(at.x, at.y);
    EXPECT_TRUE(layer->onTouchBegan(&onFigure));
    EXPECT_EQ(layer->touchHeld, 0);
    ASSERT_NE(map->selected, nullptr);
    EXPECT_EQ(map->selected->obj, m);
}

TEST_F(MapLayerTest, TheStickAimsOneHundredEightyPixelsAway) {
    MapAIObj* me = Enter(2000, 1500);
    stick->offset = engine::Vec2(30, 40);
    stick->offsetLength = 50;
    stick->touched = 1;
    layer->TryUpdate();
    // (30, 40) scaled to 90 points: (54, 72) layer points from the own point.
    const engine::Vec2 own = layer->PtMap2Layer(me->x, me->y);
    int mx, my;
    layer->PtLayer2Map(engine::Vec2(own.x + 54, own.y + 72), &mx, &my);
    EXPECT_EQ(command.goalX, mx);
    EXPECT_EQ(command.goalY, my);
    // Let go: one stop where the player stands, then nothing.
    stick->offsetLength = 0;
    clock.advanceMs(501);
    layer->TryUpdate();
    EXPECT_EQ(command.goalX, me->x);
    EXPECT_EQ(command.goalY, me->y);
    EXPECT_FALSE(stick->touched);
    MarkNoWalk();
    clock.advanceMs(501);
    layer->TryUpdate();
    EXPECT_FALSE(Walked());
}

// A finger moved on the map only clears the steering's pause, so the next frame steers to
// where it went at once; lifting it orders nothing of its own.
TEST_F(MapLayerTest, MovingOrLiftingTheFingerOrdersNoWalkOfItsOwn) {
    Enter(500, 500);
    layer->TryUpdate();
    map->enterTick = xnGetTickCount() - 2000;
    engine::Touch t = TouchAt(100, 100);
    ASSERT_TRUE(layer->onTouchBegan(&t));
    ASSERT_EQ(layer->touchHeld, 1);
    layer->TryUpdate();

    MarkNoWalk();
    clock.advanceMs(100);
    t.moveTo(engine::Vec2(110, 100));   // 20 map pixels on, 100 ms after the last order
    layer->onTouchMoved(&t);
    EXPECT_FALSE(Walked());
    EXPECT_EQ(layer->eventCenter.lastTick, 0u);
    layer->TryUpdate();
    int mx, my;
    layer->PtLayer2Map(engine::Vec2(110, 100) - layer->getPosition(), &mx, &my);
    EXPECT_EQ(command.goalX, mx);
    EXPECT_EQ(command.goalY, my);

    MarkNoWalk();
    clock.advanceMs(600);
    t.moveTo(engine::Vec2(300, 200));
    layer->onTouchEnded(&t);
    EXPECT_FALSE(Walked());
    EXPECT_EQ(layer->touchHeld, 0);
    EXPECT_EQ(layer->eventCenter.lastTick, 0u);
    layer->TryUpdate();
    EXPECT_FALSE(Walked());
}

// The effects of the touch mark (3) and the selection ring (1) with frames of their own.
class MapTouchMarkTest : public MapLayerTest {
protected:
    void SetUp() override {
        MapLayerTest::SetUp();
        std::ofstream(tree.path() + "/cfg/markeffs.ini") << "[3]\nplist=9003\n[1]\nplist=9001\n";
        if (!theEffectCenter.GetEffObj(3) || !theEffectCenter.GetEffObj(1))
            theEffectCenter.InitFile("cfg/markeffs.ini");
        for (int id : {3, 1}) {
            char name[64];
            std::snprintf(name, sizeof name, "effect/%d/1.png", theEffectCenter.GetEffObj(id)->plist);
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 8, 8)), name);
            m_frames.push_back(name);
        }
        // A layer made now finds both effects.
        scene->removeChild(layer, true);
        layer = MapLayer::create();
        scene->addChild(layer, 1, 1);
        pMapLayer = layer;
        layer->pCtrlLayer = stick;
        ASSERT_NE(layer->touchMark, nullptr);
    }
    void TearDown() override {
        for (const std::string& n : m_frames) engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(n);
        MapLayerTest::TearDown();
    }
    bool MarkShown() const { return layer->touchMark->isVisible(); }
    bool MarkRed() const {
        const engine::Color3B c = layer->touchMark->getColor();
        return c.r == 200 && c.g == 33 && c.b == 0;
    }

private:
    std::vector<std::string> m_frames;
};

TEST_F(MapTouchMarkTest, TheMarkUnderTheFingerTurnsRedOnABlockedCellAndHidesOnAGuidedWalk) {
    // The camera at (20, 820): the finger at screen (100, 100) lands on map point (220, 620),
    // cell 13 of row 38.
    std::vector<std::string> rows(64, std::string(64, '.'));
    rows[38][13] = '#';
    const std::vector<unsigned char> bar = barrierFile(rows);
    std::filesystem::create_directories(tree.path() + "/Map/65");
    std::ofstream(tree.path() + "/Map/65/Barrier.bar", std::ios::binary)
        .write(reinterpret_cast<const char*>(bar.data()), std::streamsize(bar.size()));
    MapAIObj* me = Enter(500, 500);
    layer->TryUpdate();
    map->enterTick = xnGetTickCount() - 2000;
    engine::Touch t = TouchAt(100, 100);
    ASSERT_TRUE(layer->onTouchBegan(&t));
    int mx, my;
    layer->PtLayer2Map(engine::Vec2(100, 100) - layer->getPosition(), &mx, &my);
    ASSERT_TRUE(map->blockBarrier->GetBlock(mx, my)) << mx << "," << my;

    layer->TryUpdate();   // standing: the blocked cell shows
    EXPECT_TRUE(MarkShown());
    EXPECT_TRUE(MarkRed());
    me->aiModel.SetCmd(MObjAIModel::CMD_WALK, (500u << 16) | 900u);   // walking: the mark stays white
    layer->TryUpdate();
    EXPECT_TRUE(MarkShown());
    EXPECT_FALSE(MarkRed());

    // Lifted while walking: the mark stays until the player stops more than 500 ms later.
    layer->onTouchEnded(&t);
    clock.advanceMs(501);
    layer->TryUpdate();
    EXPECT_TRUE(MarkShown());
    ASSERT_EQ(me->actState, 1);
    me->aiModel.SetCmd(MObjAIModel::CMD_IDLE, 0);
    me->actState = 0;
    layer->TryUpdate();
    EXPECT_FALSE(MarkShown());

    // On a guided walk no mark shows, finger or not.
    ASSERT_TRUE(layer->onTouchBegan(&t));
    _BaseGuidePt guide;
    command.guidePoint = &guide;
    layer->TryUpdate();
    EXPECT_FALSE(MarkShown());
    command.guidePoint = nullptr;
    layer->TryUpdate();
    EXPECT_TRUE(MarkShown());
    layer->onTouchEnded(&t);
}

TEST_F(MapLayerTest, SpritesFollowTheirRecordsInDepthOrder) {
    Enter(2000, 1500);
    MapAIObj* a = AddObj(MAPOBJ_MONSTER, 10);
    a->x = 1900;
    a->y = 1400;
    a->hp = 100;
    MapAIObj* b = AddObj(MAPOBJ_MONSTER, 11);
    b->x = 2100;
    b->y = 1450;
    b->hp = 100;
    MapAIObj* away = AddObj(MAPOBJ_MONSTER, 12);
    away->x = 100;
    away->y = 100;
    layer->TryUpdate();
    layer->TryUpdate();
    MObjActCtrl* ctrl = map->actCtrl;
    auto recOf = [&](MapAIObj* o) { return ctrl->GetObjByID(o->kind, o->id); };
    auto spriteOf = [&](MapAIObj* o) {
        return dynamic_cast<CCMObjSprite*>(layer->pObjLayer->getChildByTag(reinterpret_cast<intptr_t>(recOf(o))));
    };
    ASSERT_NE(spriteOf(a), nullptr);
    ASSERT_NE(spriteOf(b), nullptr);
    EXPECT_EQ(spriteOf(away), nullptr);
    EXPECT_EQ(spriteOf(a)->rec, recOf(a));
    EXPECT_EQ(spriteOf(a)->getZOrder(), 1400);
    EXPECT_EQ(spriteOf(b)->getZOrder(), 1450);
    EXPECT_EQ(spriteOf(a)->getPosition(), layer->PtMap2Layer(1900, 1400));
    // a walks below b: drawn in front from that frame on.
    a->y = 1460;
    layer->TryUpdate();
    EXPECT_EQ(spriteOf(a)->getZOrder(), 1460);
    EXPECT_GT(spriteOf(a)->getZOrder(), spriteOf(b)->getZOrder());
    // Leaving the map takes the sprite away in the next frame.
    MapSprObj* gone = recOf(b);
    map->RemoveMapObj(MAPOBJ_MONSTER, 11);
    layer->TryUpdate();
    EXPECT_EQ(layer->pObjLayer->getChildByTag(reinterpret_cast<intptr_t>(gone)), nullptr);
    EXPECT_LT(layer->shownObjects->IndexOf(gone), 0);
}

TEST_F(MapLayerTest, TilesFollowTheCameraAndLeaveOnlyOnceLoaded) {
    WriteTiles();
    MapAIObj* me = Enter(500, 500);
    layer->TryUpdate();
    // The view from (0, 640) on, a quarter screen more: tiles 1 and 2 of the top row.
    EXPECT_EQ(layer->shownTiles->nCount, 2);
    EXPECT_EQ(Loaded(), 0);
    FinishLoads();
    EXPECT_EQ(Loaded(), 2);
    auto* first = static_cast<MapTileInfo*>(layer->shownTiles->pItems[0]);
    auto* tile = dynamic_cast<CMTileSprite*>(layer->pGroundLayer->getChildByTag(reinterpret_cast<intptr_t>(first)));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getPosition(), layer->PtMap2Layer(first->nX, first->nY));
    ASSERT_NE(tile->getTexture(), nullptr);
    EXPECT_EQ(tile->getTexture()->filter(), engine::Texture2D::Filter::Nearest);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey(first->strPic), nullptr);

    // To the far corner before the new pictures arrive: the old tiles stay until theirs did.
    me->x = 3500;
    me->y = 2500;
    layer->TryUpdate();
    EXPECT_EQ(layer->pGroundLayer->getChildren().size(), 2u + layer->shownTiles->nCount - 2u);
    me->x = 500;
    me->y = 500;
    layer->TryUpdate();
    me->x = 3500;
    me->y = 2500;
    layer->TryUpdate();
    FinishLoads();
    layer->TryUpdate();
    for (int i = 0; i < layer->shownTiles->nCount; i++)
        EXPECT_GE(static_cast<MapTileInfo*>(layer->shownTiles->pItems[i])->nX, 2000);
    EXPECT_EQ(int(layer->pGroundLayer->getChildren().size()), layer->shownTiles->nCount);

    // The tens digit makes new tiles smooth.
    g_bySvrLockClient = 10;
    me->x = 500;
    me->y = 500;
    layer->TryUpdate();
    FinishLoads();
    tile = dynamic_cast<CMTileSprite*>(layer->pGroundLayer->getChildByTag(reinterpret_cast<intptr_t>(first)));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getTexture()->filter(), engine::Texture2D::Filter::Linear);
}

TEST_F(MapLayerTest, AMapResetWhileTilesLoadLeavesNothingBehind) {
    WriteTiles();
    Enter(500, 500);
    layer->TryUpdate();
    EXPECT_EQ(layer->shownTiles->nCount, 2);
    ASSERT_EQ(map->EnterMap(8, 60), 1);  // resets the view before a picture arrived
    EXPECT_EQ(layer->shownTiles->nCount, 0);
    EXPECT_EQ(layer->pGroundLayer->getChildren().size(), 0u);
    FinishLoads();
    EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsync(), 0u);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("Map/65/tile_01.jpg"), nullptr);
}

// Sheets of a form shown before the map (the creation form's figures) hold their textures
// through their frames alone: the map's start lets both go, but a picture still on show stays,
// and a sheet loaded again on the new map's first frame takes its old texture. The rest go at
// the end of that frame.
TEST_F(MapLayerTest, EnteringAMapFreesTheTexturesOfSheetsItLetGo) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* cache = engine::TextureCache::getInstance();
    for (const char* skin : {"9001", "9002", "9003"}) {
        const std::string dir = tree.path() + "/skin/" + skin;
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/1.plist") << "<plist><dict><key>frames</key><dict><key>skin/" << skin
                                        << "/stand/1.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                                           "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                           "</dict></dict></plist>";
        const std::vector<uint8_t> px(8 * 8 * 4, 200);
        ASSERT_TRUE(engine::Image::writePNG(dir + "/1.png", 8, 8, px.data()));
        const std::string sheet = std::string("skin/") + skin + "/1.plist";
        ASSERT_TRUE(gfun_CheckSprCache(sheet.c_str(), true));
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
    }
    engine::Texture2D* shown = cache->textureForKey("skin/9001/1.png");
    ASSERT_NE(shown, nullptr);
    engine::Texture2D* again = cache->textureForKey("skin/9002/1.png");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(cache->textureForKey("skin/9003/1.png"), nullptr);
    scene->addChild(engine::Sprite::createWithTexture(shown));

    Enter(500, 500);
    EXPECT_EQ(cache->textureForKey("skin/9002/1.png"), again);  // not freed before the frame
    for (const char* sheet : {"skin/9001/1.plist", "skin/9002/1.plist", "skin/9003/1.plist"})
        EXPECT_FALSE(frames->isSheetLoaded(sheet)) << sheet;
    ASSERT_TRUE(frames->addSpriteFramesWithFile("skin/9002/1.plist"));
    ASSERT_NE(frames->getSpriteFrameByName("skin/9002/stand/1.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("skin/9002/stand/1.png")->getTexture(), again);
    layer->TryUpdate();
    EXPECT_EQ(cache->textureForKey("skin/9001/1.png"), shown);
    EXPECT_EQ(cache->textureForKey("skin/9002/1.png"), again);
    EXPECT_EQ(cache->textureForKey("skin/9003/1.png"), nullptr);
    frames->removeSpriteFramesFromFile("skin/9002/1.plist");
}

// A map's first frame with figures of several skins, their sheets loaded at once: every
// figure shows a frame of its own sheet on that frame, and each texture is decoded once,
// shared by the loader and the frame, whichever gets to it first.
TEST_F(MapLayerTest, FiguresOfAMapsFirstFrameShowTheirSheetsEachDecodedOnce) {
    const char* const skins[] = {"1001", "1002", "1003", "1004", "3001"};
    std::filesystem::create_directories(tree.path() + "/skin");
    std::ofstream table(tree.path() + "/cfg/skincfg.ini");
    table << "[4101]\npartcnt=1\n";
    for (int i = 0; i < 5; i++) {
        std::filesystem::copy(std::string(DUSKMERE_GENERATED_RES "/skin/") + skins[i], tree.path() + "/skin/" + skins[i],
                              std::filesystem::copy_options::recursive);
        table << "[" << 4301 + i << "]\nrealid=" << skins[i] << "\npartcnt=1\n";
    }
    table.close();
    CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
    g_bySvrLockClient = 1;
    auto* cache = engine::TextureCache::getInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    Enter(2000, 1500);
    std::vector<MapAIObj*> figures;
    for (int i = 0; i < 5; i++) {
        MapAIObj* m = AddObj(MAPOBJ_MONSTER, uint32_t(20 + i));
        m->x = 1900 + 40 * i;
        m->y = 1400;
        m->hp = 100;
        m->skins[MSKIN_BODY] = uint16_t(4301 + i);
        figures.push_back(m);
    }
    const size_t before = cache->decodedCount();
    layer->TryUpdate();
    EXPECT_GT(cache->pendingAsync(), 0u);  // the loader was asked for them
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(skins[i]);
        const std::string sheet = std::string("skin/") + skins[i] + "/1.plist";
        EXPECT_TRUE(frames->isSheetLoaded(sheet));
        MapSprObj* rec = map->actCtrl->GetObjByID(MAPOBJ_MONSTER, figures[size_t(i)]->id);
        auto* sprite = dynamic_cast<CCMObjSprite*>(layer->pObjLayer->getChildByTag(reinterpret_cast<intptr_t>(rec)));
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->body, nullptr);
        ASSERT_NE(sprite->body->getTexture(), nullptr);
        EXPECT_EQ(sprite->body->getTexture(), cache->textureForKey(std::string("skin/") + skins[i] + "/1.pvr.ccz"));
    }
    FinishLoads();
    layer->TryUpdate();
    EXPECT_EQ(cache->decodedCount(), before + 5);
    EXPECT_EQ(cache->pendingAsync(), 0u);
}

// A map change holds what was in use as it began: the own figure's sheet, loaded again by
// the new map's first frame after the layer's second reset and a form's purge on that frame,
// is the texture it was, not decoded again; an interface picture that the change took off the
// screen (a radar mark) stays cached while the new map's loading overlay shows and goes after.
TEST_F(MapLayerTest, AMapChangeKeepsWhatWasInUseForTheNewMapsFiguresAndInterface) {
    std::filesystem::create_directories(tree.path() + "/skin");
    std::filesystem::copy(std::string(DUSKMERE_GENERATED_RES "/skin/1001"), tree.path() + "/skin/1001",
                          std::filesystem::copy_options::recursive);
    std::ofstream(tree.path() + "/cfg/skincfg.ini") << "[4301]\nrealid=1001\npartcnt=1\n";
    CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
    std::filesystem::create_directories(tree.path() + "/ui");
    const std::vector<uint8_t> px(8 * 8 * 4, 200);
    ASSERT_TRUE(engine::Image::writePNG(tree.path() + "/ui/MARK.png", 8, 8, px.data()));
    g_bySvrLockClient = 1;
    auto* cache = engine::TextureCache::getInstance();
    auto enter = [&] {
        MapAIObj* me = Enter(2000, 1500);
        me->skins[MSKIN_BODY] = 4301;
    };
    auto bodyTexture = [&]() -> engine::Texture2D* {
        MapSprObj* rec = map->actCtrl->GetObjByID(MAPOBJ_PLAYER, 1);
        auto* sprite = rec ? dynamic_cast<CCMObjSprite*>(layer->pObjLayer->getChildByTag(reinterpret_cast<intptr_t>(rec)))
                           : nullptr;
        return sprite && sprite->body ? sprite->body->getTexture() : nullptr;
    };
    enter();
    layer->TryUpdate();
    FinishLoads();
    engine::Texture2D* sheet = bodyTexture();
    ASSERT_NE(sheet, nullptr);
    engine::Sprite* mark = engine::Sprite::create("ui/MARK.png");
    ASSERT_NE(mark, nullptr);
    scene->addChild(mark);
    engine::AutoreleasePool::current()->clear();  // the scene alone holds the mark
    clock.advanceMs(MapLayer::kEnterQuietMs + 1);
    layer->TryUpdate();

    const size_t decoded = cache->decodedCount();
    enter();
    mark->removeFromParentAndCleanup(true);
    cache->removeUnusedTextures();
    layer->TryUpdate();
    EXPECT_EQ(bodyTexture(), sheet);
    EXPECT_EQ(cache->decodedCount(), decoded);
    ASSERT_NE(cache->textureForKey("ui/MARK.png"), nullptr);
    clock.advanceMs(MapLayer::kEnterQuietMs);
    layer->TryUpdate();
    EXPECT_NE(cache->textureForKey("ui/MARK.png"), nullptr);
    clock.advanceMs(1);
    layer->TryUpdate();
    EXPECT_EQ(cache->textureForKey("ui/MARK.png"), nullptr);
}

// A hostile server's map entry (101/7): map index 0xFFFF has no view entry and the own id
// becomes another. The client stays on its map with the map's objects, the former own figure
// is drawn as another player's (with the labels its status line had not made), and the one
// log line says why.
TEST_F(MapLayerTest, AMapEntryTheClientCannotEnterLeavesTheViewSound) {
    Enter(2000, 1500);
    for (int i = 0; i < 3; i++) {
        layer->TryUpdate();
        engine::Director::getInstance()->stepFrame();
    }
    const char kHex[] =
        "12344100000000006507cbefd4c6d1a90000000000000000000001000000ffff0100f92a0000780000000000000000"
        "00000064000000640000000200016500000000000101660000000000";
    std::vector<uint8_t> bytes;
    for (size_t i = 0; kHex[i] && kHex[i + 1]; i += 2) bytes.push_back(uint8_t(std::stoi(std::string(kHex + i, 2), nullptr, 16)));
    ASSERT_EQ(bytes.size(), ZPACKET_HEAD_SIZE + 0x41);
    std::vector<std::string> lines;
    engine::setLogSink([](engine::LogLevel, const std::string& text, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(text);
    }, &lines);
    ZPacket* packet = ZPacket::Clone(bytes.data(), bytes.size());
    ASSERT_NE(packet, nullptr);
    map->PacketProcess(packet);
    ZPacket::Free(packet);
    engine::setLogSink(nullptr, nullptr);
    int said = 0;
    for (const std::string& line : lines) said += line.find("map index 65535") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(map->tileData, nullptr);
    EXPECT_EQ(map->mapIndex, 60);
    EXPECT_EQ(map->myId, 0x2af9u);
    EXPECT_EQ(map->myObj, nullptr);
    ASSERT_NE(map->GetMapObj(MAPOBJ_PLAYER, 1), nullptr);
    for (int i = 0; i < 3; i++) {
        clock.advanceMs(100);
        layer->TryUpdate();
        engine::Director::getInstance()->stepFrame();
    }
    EXPECT_EQ(map->GetMapWidth(), 0);
    // A valid entry afterwards brings the map back.
    EXPECT_EQ(map->EnterMap(7, 60), 1);
    layer->TryUpdate();
    engine::Director::getInstance()->stepFrame();
    EXPECT_NE(map->tileData, nullptr);
}

TEST_F(MapLayerTest, AScreenshotShowsTilesAndFigures) {
    HeadlessRenderer h(480, 320);
    ASSERT_TRUE(h.ok());
    engine::Director::getInstance()->setRenderer(h.renderer.get());
    engine::Director::getInstance()->setFrameSize(engine::Size(480, 320));
    WriteTiles();
    // The generated figure of skin 1001, its sheets loaded at once.
    std::filesystem::create_directories(tree.path() + "/skin");
    std::filesystem::copy(DUSKMERE_GENERATED_RES "/skin/1001", tree.path() + "/skin/1001",
                          std::filesystem::copy_options::recursive);
    std::ofstream(tree.path() + "/cfg/skincfg.ini") << "[4201]\nrealid=1001\npartcnt=1\n";
    CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
    g_bySvrLockClient = 1;
    Enter(1200, 500);
    MapAIObj* m = AddObj(MAPOBJ_MONSTER, 5);
    m->x = 1400;
    m->y = 600;
    m->hp = 100;
    m->skins[MSKIN_BODY] = 4201;
    layer->TryUpdate();
    FinishLoads();
    layer->TryUpdate();
    engine::Director::getInstance()->stepFrame();
    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    // The camera's left edge is map x 720: tile 2 (from map x 1000) starts at screen x 140.
    EXPECT_EQ(probe(*frame, 10, 10), rgba(20, 100, 50, 255));
    EXPECT_EQ(probe(*frame, 139, 10), rgba(20, 100, 50, 255));
    EXPECT_EQ(probe(*frame, 141, 10), rgba(40, 100, 50, 255));
    // The monster's foot is at screen point (340, 110); the own skin 4101 has no pictures.
    EXPECT_NE(probe(*frame, 340, 120), rgba(40, 100, 50, 255));
    EXPECT_EQ(probe(*frame, 240, 170), rgba(40, 100, 50, 255));
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::Director::getInstance()->setFrameSize(engine::Size(960, 640));
}

} // namespace
