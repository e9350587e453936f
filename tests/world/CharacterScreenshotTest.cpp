#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "core/DisplayGlobals.h"
#include "data/CfgObjSkin.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/resources/Image.h"
#include "login/AccountPacket.h"
#include "support/ClientResTree.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"
#include "world/CCMObjSprite.h"
#include "world/MapAIObj.h"
#include "world/MapSprObj.h"

namespace {

// Whether some pixel of the box (x0..x1, y0..y1, screen points, y up) passes the test.
bool AnyPixel(const engine::Image& frame, int x0, int y0, int x1, int y1, const std::function<bool(const Rgba&)>& ok) {
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (ok(probe(frame, x, y))) return true;
    return false;
}

}  // namespace

// The client's own figures (tools/assetgen) and skin records: a mounted warrior with his
// sword, his name over him and a critical hit, drawn by the headless renderer.
TEST(CharacterScreenshotTest, AMountedPlayerWithWeaponNameAndHitNumber) {
    HeadlessRenderer h(480, 320);
    ASSERT_TRUE(h.ok());
    ClientResTree tree;
    TestClock clock;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(h.renderer.get());
    director->setFrameSize(engine::Size(480, 320));
    const int pix = g_nDFScreenPix;
    const uint8_t lock = g_bySvrLockClient;
    g_nDFScreenPix = 1;
    g_bySvrLockClient = 1;  // sheets load at once
    CfgObjSkin skins;
    skins.InitFile("cfg/skincfg.ini");
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("icon/num/1.plist"));

    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    MapPlayer hero;
    hero.kind = MAPOBJ_PLAYER;
    hero.id = 9;
    std::strcpy(hero.name, "Hero");
    MapSprObj rec;
    rec.obj = &hero;
    rec.kind = MAPOBJ_PLAYER;
    rec.bodySkin = skins.GetObjSkin(1001);
    rec.weaponSkin = skins.GetObjSkin(3001);
    rec.mountSkin = skins.GetObjSkin(4001);
    ASSERT_EQ(rec.bodySkin->nID, 1001);
    ASSERT_EQ(rec.weaponSkin->nID, 3001);
    ASSERT_EQ(rec.mountSkin->nID, 4001);
    rec.name = hero.name;
    rec.title = hero.title;
    rec.line3 = hero.line3;
    rec.hitQueue = hero.fightNumbers;
    rec.action = OBJ_ACTION_HSTAND;
    rec.dir = 2;  // facing right: nothing mirrored, the sword in front
    rec.frame = 0;
    hero.AddFightNum(-120, 2);
    CCMObjSprite* sprite = CCMObjSprite::create(&rec);
    sprite->setPosition(240, 60);  // the foot
    scene->addChild(sprite, 1);
    sprite->CheckUpdate();
    director->stepFrame();
    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    ASSERT_NE(sprite->mountFront, nullptr);
    EXPECT_EQ(sprite->weapon->getZOrder(), CCMObjSprite::Z_WEAPON_FRONT);

    // The horse's back, 30 to 60 points over the foot and 45 either side, under the rider's
    // legs; the rider's coat (skin 1001's red) 70 to 120 points up; the sword's blade (pale
    // steel) from his hand towards the front.
    EXPECT_EQ(probe(*frame, 200, 105), rgba(0xA0, 0x70, 0x3C, 255));
    EXPECT_EQ(probe(*frame, 280, 95), rgba(0xA0, 0x70, 0x3C, 255));
    EXPECT_EQ(probe(*frame, 240, 150), rgba(0xC8, 0x3C, 0x32, 255));
    EXPECT_EQ(probe(*frame, 232, 175), rgba(0xC8, 0x3C, 0x32, 255));
    EXPECT_EQ(probe(*frame, 280, 147), rgba(0xD2, 0xD2, 0xE6, 255));
    // The horse's head in front of everything, right of the rider.
    EXPECT_EQ(probe(*frame, 298, 138), rgba(0xA0, 0x70, 0x3C, 255));
    // Nothing of the figure left of the horse's tail or above the name.
    EXPECT_EQ(probe(*frame, 150, 150), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 240, 300), rgba(0, 0, 0, 255));
    // Name line in green at the label height of rider and mount (150 + 20 over the foot).
    EXPECT_TRUE(AnyPixel(*frame, 215, 222, 265, 238, [](const Rgba& p) { return p[1] > 200 && p[0] < 80 && p[2] < 80; }));
    // The critical hit, in its orange digits, 30 points above the others' start: its centre
    // at ((170 + 50) / 2) + 30 over the foot.
    EXPECT_TRUE(AnyPixel(*frame, 215, 192, 265, 208, [](const Rgba& p) { return p[0] > 230 && p[1] > 120 && p[1] < 190 && p[2] < 80; }));
    EXPECT_FALSE(AnyPixel(*frame, 215, 150, 265, 165, [](const Rgba& p) { return p[0] > 230 && p[1] > 120 && p[1] < 190 && p[2] < 80; }));

    director->setRenderer(nullptr);
    director->setFrameSize(engine::Size(960, 640));
    director->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("icon/num/1.plist");
    g_nDFScreenPix = pix;
    g_bySvrLockClient = lock;
}
