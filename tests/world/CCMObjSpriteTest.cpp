/*
 * Checks how a map object's sprite turns its record into pictures: frame paths, mirroring, draw
 * order, placement, shadow, after-images and sheet references. The plain tests call the static
 * path and order functions on hand-made records. The fixture tests change rec or its skins, ask
 * for a redraw, run CheckUpdate and read the sprite's parts. The frame cache and the pixel ratio
 * are global, so the fixture restores the ratio and takes its own frames out again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/ResManager.h"
#include "core/xnList.h"
#include "data/CfgObjSkin.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "login/AccountPacket.h"
#include "support/ClientResTree.h"
#include "support/EngineTest.h"
#include "world/ASyncPListCenter.h"
#include "world/CCMObjSprite.h"
#include "world/MapAIObj.h"
#include "world/MapSprObj.h"

namespace {

engine::SpriteFrameCache* Frames() { return engine::SpriteFrameCache::getInstance(); }

// Frame paths carry nRealID, which equals nID until a test changes it. The cy and titleH values
// are map pixels, so at 2 pixels a point a cy of 80 puts a part at 40.
ObjSkinInfo Skin(int id, int cx = 0, int cy = 0, int titleH = 140) {
    ObjSkinInfo s{};
    s.nID = id;
    s.nRealID = id;
    s.nCx = cx;
    s.nCy = cy;
    s.nTitleH = titleH;
    s.byPartCnt = 0;  // no sheets: the frames are put in the cache by the test
    s.nScale = 100;
    s.nShadow = 100;
    return s;
}

// A player standing on the map with body, weapon and mount skins of its own.
class CharacterSpriteTest : public EngineTest {
protected:
    // The record points at the player and the skins held by the fixture, so a test can change them
    // after create and see the effect at the next update. The old pixel ratio is kept for
    // TearDown.
    void SetUp() override {
        EngineTest::SetUp();
        m_pix = g_nDFScreenPix;
        g_nDFScreenPix = 2;
        scene = runScene();
        player.kind = MAPOBJ_PLAYER;
        player.id = 77;
        rec.obj = &player;
        rec.kind = MAPOBJ_PLAYER;
        rec.bodySkin = &bodySkin;
        rec.action = OBJ_ACTION_STAND;
        rec.frame = 0;
        rec.name = player.name;
        rec.title = player.title;
        rec.line3 = player.line3;
        sprite = CCMObjSprite::create(&rec);
        scene->addChild(sprite, 1);
    }
    void TearDown() override {
        if (sprite->getParent()) sprite->removeFromParentAndCleanup(true);
        for (const std::string& n : m_names) Frames()->removeSpriteFrameByName(n);
        g_nDFScreenPix = m_pix;
        EngineTest::TearDown();
    }
    // The x of the rectangle is the count of names so far: the first frame gets 0, the next 1. The
    // width of 8 matters too, because an emptied part is recognised by width 0.
    engine::SpriteFrame* Add(const std::string& name) {
        // Frames without a texture tell apart by their rectangles.
        engine::SpriteFrame* f = engine::SpriteFrame::create(nullptr, engine::Rect(float(m_names.size()), 0, 8, 8));
        Frames()->addSpriteFrame(f, name);
        m_names.push_back(name);
        return f;
    }
    // Every frame the three skins can ask for in the stand and mounted actions.
    void AddAllFrames() {
        char name[96];
        for (const char* act : {"stand", "hstand", "hrun", "dead"})
            for (int folder = 1; folder <= 8; folder++)
                for (int n = 1; n <= 6; n++) {
                    for (int id : {1001, 3003, 4001}) {
                        std::snprintf(name, sizeof name, "skin/%d/%s/%d/%d.png", id, act, folder, n);
                        Add(name);
                    }
                    // The format is %s followed by the letters ex, so hstand becomes
                    // skin/4001/hstandex/3/1.png, the front part of the mount.
                    std::snprintf(name, sizeof name, "skin/4001/%sex/%d/%d.png", act, folder, n);
                    Add(name);
                }
    }
    // Sets the request and runs a single update. rec.frame is left alone, so a test picks the
    // frame beforehand: frame 1 shows 2.png. A how of 2 is the rush step that leaves after-images.
    void Redraw(int dir, int action = OBJ_ACTION_STAND, uint8_t how = 1) {
        rec.dir = uint8_t(dir);
        rec.action = uint8_t(action);
        rec.redraw = how;
        sprite->CheckUpdate();
    }
    bool Shows(engine::Sprite* part, const char* name) {
        engine::SpriteFrame* f = Frames()->getSpriteFrameByName(name);
        return part && f && part->isFrameDisplayed(f);
    }

    engine::Scene* scene = nullptr;
    MapPlayer player;
    MapSprObj rec;
    ObjSkinInfo bodySkin = Skin(1001, 0, 80, 170);
    ObjSkinInfo weaponSkin = Skin(3003, 0, 80);
    ObjSkinInfo mountSkin = Skin(4001, 0, 60, 50);
    CfgObjSkin clientSkins;  // outlives the sprites, which the pool frees in TearDown
    CCMObjSprite* sprite = nullptr;

private:
    int m_pix = 0;
    std::vector<std::string> m_names;
};

}  // namespace

TEST(CharacterFramesTest, DirectionFoldersAndFlips) {
    struct Row { int dir, bodyFolder; bool bodyFlip; int partDir; };
    // Bodies use five folders; directions 5, 6 and 7 borrow folders 4, 3 and 2 mirrored, which is
    // 9 minus the direction. Weapons and mounts fold only direction 6 onto 2, while 5 and 7 keep
    // folders of their own.
    const Row rows[] = {{0, 1, false, 0}, {1, 2, false, 1}, {2, 3, false, 2}, {3, 4, false, 3},
                        {4, 5, false, 4}, {5, 4, true, 5},  {6, 3, true, 2},  {7, 2, true, 7}};
    for (const Row& r : rows) {
        // Starts at the opposite of the expected value, so a call that never writes flip fails the
        // check.
        bool flip = !r.bodyFlip;
        EXPECT_EQ(CCMObjSprite::BodyFolder(r.dir, &flip), r.bodyFolder) << r.dir;
        EXPECT_EQ(flip, r.bodyFlip) << r.dir;
        EXPECT_EQ(CCMObjSprite::PartDir(r.dir), r.partDir) << r.dir;
    }
}

TEST(CharacterFramesTest, FrameNamesOfBodiesWeaponsAndMounts) {
    struct Row { int skin, action, dir, frame; const char* path; bool flip; int frameAfter; };
    // Frames count from 0 and files from 1, so frame 2 ends in 3.png. The skin id decides the
    // folder word: ATK2 reads atk2 on 1001 but attack on 2000. Skin 8500 in direction 3 and 9200
    // in direction 7 both land in folder 5, unmirrored. 9700 runs with its own frames but attacks
    // with its stand ones.
    const Row rows[] = {
        {1003, OBJ_ACTION_RUN, 6, 2, "skin/1003/run/3/3.png", true, 2},
        {2105, OBJ_ACTION_ATK1, 5, 0, "skin/2105/attack/4/1.png", true, 0},
        {1001, OBJ_ACTION_ATK2, 0, 1, "skin/1001/atk2/1/2.png", false, 1},
        {1999, OBJ_ACTION_HURT, 7, 2, "skin/1999/hurt/2/3.png", true, 2},
        {2000, OBJ_ACTION_ATK2, 4, 2, "skin/2000/attack/5/3.png", false, 2},
        {8500, OBJ_ACTION_STAND, 3, 2, "skin/8500/stand/5/1.png", false, 0},  // still, frame to 0
        {9200, OBJ_ACTION_RUN, 7, 4, "skin/9200/stand/5/5.png", false, 4},
        {9700, OBJ_ACTION_RUN, 7, 4, "skin/9700/run/2/5.png", true, 4},
        {9700, OBJ_ACTION_ATK1, 7, 1, "skin/9700/stand/2/2.png", true, 1},
        {1001, 9, 2, 0, "skin/1001/unkown/3/1.png", false, 0},
    };
    for (const Row& r : rows) {
        ObjSkinInfo skin = Skin(r.skin);
        // A new record for each row, because BodyFramePath can write to rec.frame: skin 8500 comes
        // in with 2 and leaves with 0.
        MapSprObj rec;
        rec.bodySkin = &skin;
        rec.action = uint8_t(r.action);
        rec.dir = uint8_t(r.dir);
        rec.frame = uint8_t(r.frame);
        char path[96];
        bool flip = !r.flip;
        ASSERT_TRUE(CCMObjSprite::BodyFramePath(&rec, path, sizeof path, &flip));
        EXPECT_STREQ(path, r.path);
        EXPECT_EQ(flip, r.flip) << r.path;
        EXPECT_EQ(rec.frame, r.frameAfter) << r.path;
    }
    // A monster's weapon still takes the player folder names; direction 7 uses folder 8.
    ObjSkinInfo weapon = Skin(3013);
    // nID stays 3013, yet the paths below read 3010: folders come from nRealID.
    weapon.nRealID = 3010;
    MapSprObj rec;
    rec.action = OBJ_ACTION_ATK1;
    rec.dir = 7;
    rec.frame = 2;
    char path[96];
    ASSERT_TRUE(CCMObjSprite::PartFramePath(&rec, &weapon, false, path, sizeof path));
    EXPECT_STREQ(path, "skin/3010/atk1/8/3.png");
    rec.action = OBJ_ACTION_HRUN;
    rec.dir = 6;
    rec.frame = 0;
    ASSERT_TRUE(CCMObjSprite::PartFramePath(&rec, &weapon, true, path, sizeof path));
    EXPECT_STREQ(path, "skin/3010/hrunex/3/1.png");
    EXPECT_FALSE(CCMObjSprite::PartFramePath(&rec, nullptr, false, path, sizeof path));
    rec.bodySkin = nullptr;
    EXPECT_FALSE(CCMObjSprite::BodyFramePath(&rec, path, sizeof path, nullptr));
}

TEST(CharacterFramesTest, WeaponDrawOrderByItsSkinId) {
    const int B = CCMObjSprite::Z_WEAPON_BEHIND, F = CCMObjSprite::Z_WEAPON_FRONT;
    // current holds the order before the call. Except for 9 it is the opposite of the expected z,
    // so a call that just returns it fails. The last digit of the skin picks the rule: here 0, 5
    // and 8 go behind, and 1, 2, 6 and 7 in front.
    struct Row { int skin, w; bool mounted; uint8_t sex; int action, current, z; };
    const Row rows[] = {
        {3010, 0, false, 1, 0, F, B}, {3011, 1, false, 1, 0, B, F}, {3012, 4, true, 0, 6, B, F},
        {3015, 0, false, 1, 0, F, B}, {3016, 7, false, 1, 0, B, F},
        {3017, 4, false, 1, 0, B, F}, {3018, 0, false, 1, 0, F, B}, {3018, 2, true, 1, 6, F, B},
        // 3 and 4: on foot behind only facing down, mounted by the rider's sex and the action.
        {3013, 4, false, 1, 0, F, B}, {3014, 0, false, 1, 0, B, F},
        {3013, 0, true, 0, 6, F, B},  {3013, 3, true, 0, 5, B, F},
        {3013, 0, true, 1, 6, B, F},  {3013, 0, true, 1, 5, F, B},
        {3013, 4, true, 1, 6, F, B},  {3013, 4, true, 1, 5, B, F},  {3014, 2, true, 1, 5, B, F},
        // 9 keeps whatever it had.
        {3019, 0, false, 1, 0, F, F}, {3019, 4, true, 0, 6, B, B},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CCMObjSprite::WeaponZOrder(r.skin, r.w, r.mounted, r.sex, r.action, r.current), r.z)
            << r.skin << " w " << r.w << " mounted " << r.mounted << " sex " << int(r.sex) << " action " << r.action;
}

TEST_F(CharacterSpriteTest, PartsTakeTheirFoldersZOrdersAndFlipsPerDirection) {
    AddAllFrames();
    rec.weaponSkin = &weaponSkin;
    rec.mountSkin = &mountSkin;
    mountSkin.byExPart = 1;
    player.sex = 1;
    for (int dir = 0; dir < 8; dir++) {
        Redraw(dir, OBJ_ACTION_HSTAND);
        bool bodyFlip = false;
        // The table tests pin these two functions down, so here they only supply the expected
        // folders. In direction 5 the body shows folder 4 mirrored while the other parts show
        // folder 6 as drawn.
        const int folder = CCMObjSprite::BodyFolder(dir, &bodyFlip);
        const int w = CCMObjSprite::PartDir(dir);
        char name[96];
        std::snprintf(name, sizeof name, "skin/1001/hstand/%d/1.png", folder);
        EXPECT_TRUE(Shows(sprite->body, name)) << dir;
        std::snprintf(name, sizeof name, "skin/3003/hstand/%d/1.png", w + 1);
        EXPECT_TRUE(Shows(sprite->weapon, name)) << dir;
        std::snprintf(name, sizeof name, "skin/4001/hstand/%d/1.png", w + 1);
        EXPECT_TRUE(Shows(sprite->mount, name)) << dir;
        std::snprintf(name, sizeof name, "skin/4001/hstandex/%d/1.png", w + 1);
        EXPECT_TRUE(Shows(sprite->mountFront, name)) << dir;
        EXPECT_EQ(sprite->body->isFlippedX(), bodyFlip) << dir;
        EXPECT_EQ(sprite->weapon->isFlippedX(), dir == 6) << dir;
        EXPECT_EQ(sprite->mount->isFlippedX(), dir == 6) << dir;
        EXPECT_EQ(sprite->mountFront->isFlippedX(), dir == 6) << dir;
        // From back to front: mount 1, weapon behind 2, body 3, weapon in front 4, mount front 5.
        EXPECT_EQ(sprite->body->getZOrder(), 3);
        EXPECT_EQ(sprite->mount->getZOrder(), 1);
        EXPECT_EQ(sprite->mountFront->getZOrder(), 5);
        // Skin 3003 mounted with a male rider standing: behind only facing up.
        EXPECT_EQ(sprite->weapon->getZOrder(), w == 0 ? 2 : 4) << dir;
    }
    // Running mounted turns the order round facing up and down.
    Redraw(0, OBJ_ACTION_HRUN);
    EXPECT_EQ(sprite->weapon->getZOrder(), 4);
    Redraw(4, OBJ_ACTION_HRUN);
    EXPECT_EQ(sprite->weapon->getZOrder(), 2);
}

TEST_F(CharacterSpriteTest, MountingLiftsTheRiderAndDoublesTheShadow) {
    AddAllFrames();
    rec.weaponSkin = &weaponSkin;
    Redraw(2);
    Redraw(2);  // the shadow comes with the first update's effect step
    ASSERT_NE(sprite->shadow, nullptr);
    EXPECT_EQ(sprite->shadow->getZOrder(), -2);
    EXPECT_EQ(sprite->shadow->getPosition(), engine::Vec2(2, -4));
    EXPECT_EQ(sprite->body->getPosition(), engine::Vec2(0, 40));
    EXPECT_EQ(sprite->weapon->getPosition(), engine::Vec2(0, 40));
    EXPECT_FLOAT_EQ(sprite->shadow->getScale(), 1.0f);
    EXPECT_EQ(sprite->mount, nullptr);
    rec.mountSkin = &mountSkin;
    Redraw(2, OBJ_ACTION_HSTAND);
    EXPECT_EQ(sprite->body->getPosition(), engine::Vec2(0, 65));   // (80 + 50) / 2
    EXPECT_EQ(sprite->weapon->getPosition(), engine::Vec2(0, 65));
    ASSERT_NE(sprite->mount, nullptr);
    EXPECT_EQ(sprite->mount->getPosition(), engine::Vec2(0, 30));
    EXPECT_EQ(sprite->mountFront, nullptr);  // no front part on this mount
    EXPECT_FLOAT_EQ(sprite->shadow->getScale(), 2.0f);
    // The rider's title height of 170 plus the mount's 50.
    EXPECT_EQ(rec.GetTitleH(), 220);
    // Getting off takes the mount away; dropping the weapon takes the weapon.
    rec.mountSkin = nullptr;
    rec.weaponSkin = nullptr;
    Redraw(2);
    EXPECT_EQ(sprite->mount, nullptr);
    EXPECT_EQ(sprite->weapon, nullptr);
    EXPECT_EQ(sprite->body->getPosition(), engine::Vec2(0, 40));
}

TEST_F(CharacterSpriteTest, AMissingFrameKeepsThePicturePartsHad) {
    Add("skin/1001/stand/3/1.png");
    Redraw(2);
    EXPECT_TRUE(Shows(sprite->body, "skin/1001/stand/3/1.png"));
    Redraw(4);  // no frame for folder 5
    EXPECT_TRUE(Shows(sprite->body, "skin/1001/stand/3/1.png"));
    // The request is cleared even though the frame was missing. The sheet test below asks for
    // another redraw once its frames are in.
    EXPECT_EQ(rec.redraw, 0);
}

TEST_F(CharacterSpriteTest, DeathShowsATombstoneForPlayersAndNothingForOthers) {
    AddAllFrames();
    Add("ui/MUBEI.png");
    rec.weaponSkin = &weaponSkin;
    Redraw(3);
    Redraw(3);
    Redraw(3, OBJ_ACTION_DEAD);
    EXPECT_TRUE(Shows(sprite->body, "ui/MUBEI.png"));
    EXPECT_EQ(sprite->body->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(sprite->weapon->getTexture(), nullptr);
    // The frames from Add have no texture either, so it is the width, 0 instead of 8, that tells
    // an emptied weapon from a drawn one.
    EXPECT_EQ(sprite->weapon->getTextureRect().size.width, 0);
    EXPECT_TRUE(sprite->shadow->isVisible());

    rec.kind = MAPOBJ_MONSTER;
    rec.obj->kind = MAPOBJ_MONSTER;
    Redraw(3, OBJ_ACTION_DEAD);
    // Skin 1001 does have dead frames in the cache, so the empty body is a rule for monsters and
    // not the result of a missing frame, which would have kept the tombstone.
    EXPECT_EQ(sprite->body->getTextureRect().size.width, 0);
    EXPECT_FALSE(sprite->shadow->isVisible());
}

TEST_F(CharacterSpriteTest, TranslucencyReachesTheFigureOnly) {
    AddAllFrames();
    rec.weaponSkin = &weaponSkin;
    rec.mountSkin = &mountSkin;
    mountSkin.byExPart = 1;
    Redraw(2, OBJ_ACTION_HSTAND);
    sprite->SetAlphaVal(120);
    for (engine::Sprite* part : {sprite->body, sprite->weapon, sprite->mount, sprite->mountFront})
        EXPECT_EQ(part->getOpacity(), 120);
    EXPECT_EQ(sprite->shadow->getOpacity(), 255);
}

TEST_F(CharacterSpriteTest, RushStepsLeaveFadingAfterImagesOnTheLayer) {
    AddAllFrames();
    rec.weaponSkin = &weaponSkin;
    sprite->setPosition(100, 50);
    Redraw(2, OBJ_ACTION_STAND, 2);  // the parts are new: nothing to leave yet
    EXPECT_EQ(sprite->afterImages->nCount, 0);
    const size_t before = scene->getChildrenCount();
    rec.frame = 1;
    Redraw(2, OBJ_ACTION_STAND, 2);
    // The body and the weapon each leave one of the frame they show now.
    ASSERT_EQ(sprite->afterImages->nCount, 2);
    EXPECT_EQ(scene->getChildrenCount(), before + 2);
    auto* img = static_cast<engine::Sprite*>(sprite->afterImages->pItems[0]);
    EXPECT_EQ(img->getParent(), scene);
    // The sprite's 50 plus the body's 40: the image is placed in the layer's coordinates, not the
    // sprite's.
    EXPECT_EQ(img->getPosition(), engine::Vec2(100, 90));
    EXPECT_TRUE(img->isFrameDisplayed(Frames()->getSpriteFrameByName("skin/1001/stand/3/2.png")));
    // 1.5 s fade: gone from the layer once its opacity is down to 9 or less.
    stepFrames(40);
    // A linear fade from 255 over 1.5 s reaches 9 after 1.5 * 246 / 255, about 1.45 s; 40 frames
    // must fall short of that and 46 go beyond it.
    sprite->CheckUpdate();
    EXPECT_EQ(sprite->afterImages->nCount, 2);
    stepFrames(6);
    sprite->CheckUpdate();
    EXPECT_EQ(sprite->afterImages->nCount, 0);
    EXPECT_EQ(scene->getChildrenCount(), before);

    // Leaving the layer takes the images along.
    rec.frame = 2;
    Redraw(2, OBJ_ACTION_STAND, 2);
    EXPECT_EQ(scene->getChildrenCount(), before + 2);
    // Keeps the sprite alive: the removal drops the parent's hold on it, and afterImages is read
    // right after.
    sprite->retain();
    scene->removeChild(sprite, true);
    EXPECT_EQ(scene->getChildrenCount(), before - 1);
    EXPECT_EQ(sprite->afterImages->nCount, 0);
    // Back in the scene before the release, so the parent holds it again and TearDown finds it
    // attached.
    scene->addChild(sprite, 1);
    sprite->release();
}

TEST_F(CharacterSpriteTest, ObjectsOfTheShadowlessRangeGetNoShadow) {
    // Both ends of 5000 to 5199 belong to the range, so their outer neighbours are tried as well.
    for (uint32_t id : {4999u, 5000u, 5199u, 5200u}) {
        player.id = id;
        EXPECT_EQ(sprite->NoNeedShadow(), id >= 5000 && id <= 5199) << id;
    }
}

namespace {

// Finds a sheet in the resource manager's list for one sprite class. -1 means no entry at all; 0
// means the entry is still listed but nobody holds it, which is what the skin change below expects
// of the old sheet.
int SheetRefs(const char* plist, uint8_t byClass) {
    xnList* list = ResManager::GetInstance()->pListRes[byClass];
    for (int i = 0; i < list->nCount; i++) {
        auto* e = static_cast<_plistResObj*>(list->pItems[i]);
        if (std::strcmp(e->szPlist, plist) == 0) return e->nRefCnt;
    }
    return -1;
}

}  // namespace

TEST_F(CharacterSpriteTest, ANewSkinKeepsTheOldPictureUntilItsSheetArrives) {
    ClientResTree res;
    const uint8_t lock = g_bySvrLockClient;
    CfgObjSkin& skins = clientSkins;
    skins.InitFile("cfg/skincfg.ini");
    ASSERT_EQ(skins.GetObjSkin(1003)->nID, 1003);
    // With the lock at 1 the sheet is loaded within the redraw, as its frame is expected straight
    // after it.
    g_bySvrLockClient = 1;
    rec.bodySkin = skins.GetObjSkin(1001);
    Redraw(2);
    EXPECT_TRUE(Shows(sprite->body, "skin/1001/stand/3/1.png"));
    EXPECT_EQ(SheetRefs("skin/1001/1.plist", SPR_CLASS_BODY), 1);
    // A second sprite of the skin holds a reference of its own.
    {
        MapSprObj other;
        other.bodySkin = rec.bodySkin;
        CCMObjSprite* twin = CCMObjSprite::create(&other);
        twin->retain();
        // Drops the pool's reference, leaving the one from retain, so that the release below
        // destroys the twin and gives its sheet reference back.
        engine::AutoreleasePool::current()->clear();
        twin->CheckUpdate();
        EXPECT_EQ(SheetRefs("skin/1001/1.plist", SPR_CLASS_BODY), 2);
        twin->release();
        EXPECT_EQ(SheetRefs("skin/1001/1.plist", SPR_CLASS_BODY), 1);
    }
    // Loading on the worker: the old picture stays, the old references go at once.
    g_bySvrLockClient = 0;
    rec.bodySkin = skins.GetObjSkin(1003);
    Redraw(2);
    EXPECT_TRUE(Shows(sprite->body, "skin/1001/stand/3/1.png"));
    EXPECT_EQ(SheetRefs("skin/1001/1.plist", SPR_CLASS_BODY), 0);
    EXPECT_EQ(SheetRefs("skin/1003/1.plist", SPR_CLASS_BODY), 1);
    ASSERT_TRUE(ASyncPListCenter::GetInstance()->WaitIdle(kWaitLimitMs));
    // WaitIdle covers the worker; Update then takes the finished sheets in on this thread. The
    // limit of 100 rounds lets the Pending check below fail instead of looping for ever.
    for (int frame = 0; frame < 100 && ASyncPListCenter::GetInstance()->Pending(); frame++)
        ASyncPListCenter::GetInstance()->Update();
    Redraw(2);  // a later redraw finds the new frames, requesting nothing again
    EXPECT_TRUE(Shows(sprite->body, "skin/1003/stand/3/1.png"));
    EXPECT_EQ(ASyncPListCenter::GetInstance()->Pending(), 0u);
    EXPECT_EQ(SheetRefs("skin/1003/1.plist", SPR_CLASS_BODY), 1);
    // These frames came from sheet files and are not in m_names, so TearDown would leave them in
    // the cache.
    for (const char* sheet : {"skin/1001/1.plist", "skin/1003/1.plist"})
        Frames()->removeSpriteFramesFromFile(sheet);
    g_bySvrLockClient = lock;
}
