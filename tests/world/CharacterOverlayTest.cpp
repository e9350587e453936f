/*
 * Drives CCMObjSprite::CheckUpdate and checks the nodes it keeps around a map object: name lines,
 * icons, shadow, effects, hit numbers and talk bubble. A test makes a map object, builds a sprite
 * over its record, changes the object or a global, then calls CheckUpdate and looks at the
 * sprite's nodes, so a change shows only after that call. Time has two sources: the fixture clock
 * moves what is timed by ticks, and the director's stepped frames move animations and actions. The
 * pixel ratio, the map command and the stored hide switch are global, so the fixture saves them
 * and puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "core/xnList.h"
#include "data/CfgObjSkin.h"
#include "data/StateConfig.h"
#include "engine/base/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/storage/UserDefaults.h"
#include "state/StateCenter.h"
#include "ui/ToopTip9Spr.h"
#include "world/CCEffectSprite.h"
#include "world/CCMObjSprite.h"
#include "world/CCNumberSprite.h"
#include "world/EffectCenter.h"
#include "world/MObjActCtrl.h"
#include "world/MapCommand.h"
#include "world/MapSprObj.h"
#include "state/UserData.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

engine::SpriteFrameCache* Frames() { return engine::SpriteFrameCache::getInstance(); }
engine::UserDefaults* Store() { return engine::UserDefaults::getInstance(); }

// Records carry GBK bytes while labels hold UTF-8, so an expected label text taken from a record
// goes through the same conversion.
std::string Utf8(const char* gbk) { return IConvConvert_GBKToUTF8(gbk); }

// Sprites over records of the map control, label height 100 map pixels at 2 pixels a point.
class CharacterOverlayTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Saved before it is changed, as are the hide switch and the map command below; TearDown
        // writes these values back.
        m_pix = g_nDFScreenPix;
        g_nDFScreenPix = 2;
        m_hide = Store()->getBoolForKey("set_hidetitle", false);
        Store()->setBoolForKey("set_hidetitle", false);
        m_command = g_pMapCommand;
        g_pMapCommand = &command;
        std::filesystem::create_directories(tree.path() + "/cfg");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before InitFile reads it. Skin 4301 is the default of Sprite(), so its titleH
        // of 100 map pixels, 50 points at this ratio, is the base of the expected heights.
        std::ofstream(tree.path() + "/cfg/skincfg.ini") << "[4301]\ntitleH=100\nshadow=150\n[4302]\ntitleH=40\n";
        CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
        scene = RunScene();
        // CheckUpdate looks pictures up by frame name, so registering the names is enough and no
        // picture file is needed.
        for (const char* pic : {"ui/MB_GOU1.png", "ui/MB_GOU2.png", "ui/VIP3.png", "ui/VIP4.png", "ui/MB_JT_DIYI.png",
                                "ui/TB_MAP1.png", "ui/TB_MAP2.png", "ui/YINGZI.png"})
            Add(pic);
    }
    void TearDown() override {
        // The scene is reset first, so its sprites are let go before the effect definitions and
        // frames they were built from are removed.
        engine::Director::getInstance()->reset();
        for (EffectObj* e : m_effects) {
            // Taken out of the shared list before the delete, or the effect center would keep a
            // dangling pointer for the next test.
            EffectCenter::GetInstance()->pList->Remove(e);
            delete e;
        }
        for (const std::string& n : m_names) Frames()->removeSpriteFrameByName(n);
        g_pMapCommand = m_command;
        Store()->setBoolForKey("set_hidetitle", m_hide);
        g_nDFScreenPix = m_pix;
        WorldFixture::TearDown();
    }
    engine::SpriteFrame* Add(const std::string& name) {
        // These frames have no texture, so only the rectangle can tell them apart. Its x is the
        // count of names so far (0, 1, 2 and on), which gives each frame its own and lets Shows()
        // distinguish two pictures.
        engine::SpriteFrame* f = engine::SpriteFrame::create(nullptr, engine::Rect(float(m_names.size()), 0, 8, 8));
        Frames()->addSpriteFrame(f, name);
        m_names.push_back(name);
        return f;
    }
    // An effect definition with two frames of its own.
    EffectObj* Effect(int id, int posmark = 0, int height = 0, int looptm = 1) {
        // The fixture keeps ownership through m_effects although the center lists the object too.
        // One pass lasts costtime, 200 ms, and zorder 7 is the layer an attached effect is
        // expected on unless it flies in from below.
        EffectObj* e = new EffectObj();
        e->id = id;
        e->plist = id;
        e->posmark = uint8_t(posmark);
        e->height = height;
        e->looptm = looptm;
        e->costtime = 200;
        e->zorder = 7;
        EffectCenter::GetInstance()->pList->Insert(0, e);
        m_effects.push_back(e);
        Add("effect/" + std::to_string(id) + "/1.png");
        Add("effect/" + std::to_string(id) + "/2.png");
        return e;
    }
    CCMObjSprite* Sprite(MapAIObj* o, int skin = 4301) {
        // The record is looked up by kind and id, so the object must have been added through Obj()
        // first. The skin is set before the sprite is created over the record.
        MapSprObj* rec = map->actCtrl->GetObjByID(o->kind, o->id);
        rec->InitSkin(skin);
        CCMObjSprite* s = CCMObjSprite::create(rec);
        scene->addChild(s, 1);
        return s;
    }
    MapAIObj* Obj(uint8_t kind, uint32_t id, const char* name = "Wolf") {
        MapAIObj* o = AddObj(kind, id);
        // A name too long for the field is cut, and the last byte stays as AddObj left it.
        std::strncpy(o->name, name, sizeof o->name - 1);
        return o;
    }
    bool Shows(engine::Sprite* s, const char* frame) {
        // False for a sprite that was not created or a frame that is not registered, so a missing
        // icon fails the expectation instead of crashing the test.
        engine::SpriteFrame* f = Frames()->getSpriteFrameByName(frame);
        return s && f && s->isFrameDisplayed(f);
    }
    static engine::Color3B C(int r, int g, int b) { return engine::Color3B{uint8_t(r), uint8_t(g), uint8_t(b)}; }

    engine::Scene* scene = nullptr;
    MapCommand command;

private:
    int m_pix = 0;
    bool m_hide = false;
    MapCommand* m_command = nullptr;
    // Names to unregister at tear-down; the size also numbers the rectangles in Add().
    std::vector<std::string> m_names;
    // Owned here and deleted in TearDown.
    std::vector<EffectObj*> m_effects;
};

}  // namespace

TEST_F(CharacterOverlayTest, MonsterNamesShowOnlyWhileSelected) {
    MapAIObj* wolf = Obj(MAPOBJ_MONSTER, 10);
    std::strcpy(wolf->title, "Pack");
    CCMObjSprite* s = Sprite(wolf);
    s->CheckUpdate();
    // Null rather than hidden: the labels are created at the first update that needs them. Once
    // made they are kept and only switched invisible, as the end of this test shows.
    EXPECT_EQ(s->nameLabel, nullptr);
    map->selected = s->rec;
    s->CheckUpdate();
    ASSERT_NE(s->nameLabel, nullptr);
    EXPECT_TRUE(s->nameLabel->isVisible());
    EXPECT_EQ(s->nameLabel->getString(), "Wolf");
    EXPECT_EQ(s->titleLabel->getString(), "Pack");
    EXPECT_EQ(s->nameLabel->getPosition(), engine::Vec2(0, 50));
    // Integer division drops the half: 125 / 2 gives 62. The third line at 75 points is 150 map
    // pixels, so the lines step up by 25 pixels from the label height.
    EXPECT_EQ(s->titleLabel->getPosition(), engine::Vec2(0, 62));   // (100 + 25) / 2
    EXPECT_EQ(s->line3Label->getPosition(), engine::Vec2(0, 75));
    EXPECT_FLOAT_EQ(s->nameLabel->getFontSize(), 11);
    EXPECT_FLOAT_EQ(s->titleLabel->getFontSize(), 9);
    EXPECT_EQ(s->nameLabel->getZOrder(), 5);
    EXPECT_EQ(s->checkMarkIcon, nullptr);  // players only
    map->selected = nullptr;
    s->CheckUpdate();
    EXPECT_FALSE(s->nameLabel->isVisible());
    EXPECT_FALSE(s->titleLabel->isVisible());
}

TEST_F(CharacterOverlayTest, NameColoursByCampKindAndModelLine) {
    const char* model = "\xD0\xA1\xB4\xE5\xC4\xA3\xB7\xB6\xC3\xF1\xB1\xF8";  // 小村模范民兵: 12 bytes
    const char* modelCut = "\xD0\xA1\xB4\xE5\xC4\xA3\xB7\xB6";               // the same without its end
    struct Row { uint8_t kind; uint8_t hostile; const char* line3; engine::Color3B name, title, third; };
    // The camp and kind decide the name and title colours, the text of the third line decides its
    // own. Only the full 12-byte model text turns it to (204, 51, 255); the 8-byte start of it
    // keeps the usual colour.
    const Row rows[] = {
        {MAPOBJ_PLAYER, 1, "", C(200, 0, 0), C(255, 192, 0), C(255, 153, 255)},
        {MAPOBJ_PET, 0, "", C(255, 192, 0), C(255, 192, 0), C(255, 153, 255)},
        {MAPOBJ_PLAYER, 0, "", C(0, 255, 0), C(147, 205, 221), C(255, 153, 255)},
        {MAPOBJ_PLAYER, 0, model, C(0, 255, 0), C(147, 205, 221), C(204, 51, 255)},
        {MAPOBJ_PLAYER, 0, modelCut, C(0, 255, 0), C(147, 205, 221), C(255, 153, 255)},
    };
    // A fresh id for each row gives it an object and sprite of its own, so no label carries a
    // colour over from the row before.
    uint32_t id = 20;
    for (const Row& r : rows) {
        MapAIObj* o = Obj(r.kind, id++, "Someone");
        std::strcpy(o->line3, r.line3);
        CCMObjSprite* s = Sprite(o);
        // The camp is read from the sprite's record, not from the map object, and has to be set
        // before the update that colours the labels.
        s->rec->hostile = r.hostile;
        s->CheckUpdate();
        ASSERT_NE(s->nameLabel, nullptr);
        EXPECT_EQ(s->nameLabel->getColor(), r.name) << int(r.kind) << " " << int(r.hostile);
        EXPECT_EQ(s->titleLabel->getColor(), r.title) << int(r.kind) << " " << int(r.hostile);
        EXPECT_EQ(s->line3Label->getColor(), r.third) << std::strlen(r.line3);
        EXPECT_EQ(s->line3Label->getString(), Utf8(r.line3));
    }
}

TEST_F(CharacterOverlayTest, PlayerMarksVipAndFirstPlaceBadge) {
    MapAIObj* p = Obj(MAPOBJ_PLAYER, 30, "Hero");
    std::strcpy(p->title, "Knight of the Vale");
    p->mode = 1;
    p->vipLevel = 3;
    CCMObjSprite* s = Sprite(p);
    s->CheckUpdate();
    ASSERT_NE(s->checkMarkIcon, nullptr);
    ASSERT_NE(s->vipIcon, nullptr);
    EXPECT_TRUE(Shows(s->checkMarkIcon, "ui/MB_GOU1.png"));
    EXPECT_TRUE(Shows(s->vipIcon, "ui/VIP3.png"));
    // The tag is 5000 plus the level whose picture is loaded, which is how a later change of level
    // can be told from the picture already shown.
    EXPECT_EQ(s->vipIcon->getTag(), 5003);
    // Label sizes are in points; times 2 they are map pixels, the unit the layout is computed in.
    const int nameW = int(s->nameLabel->getContentSize().width * 2);
    const int nameH = int(s->nameLabel->getContentSize().height * 2);
    const int titleW = int(s->titleLabel->getContentSize().width * 2);
    ASSERT_GT(titleW, 0);
    // The divisions are kept apart because each one truncates. A title 163 pixels wide gives -163
    // / 2 = -81, then -81 / 2 = -40, then -50 after the 10 point gap. The height is 4 pixels above
    // the name's top: with a name 26 pixels high, (100 + 26 + 4) / 2 = 65.
    EXPECT_EQ(s->checkMarkIcon->getPosition(), engine::Vec2(float((-titleW / 2) / 2 - 10), float((100 + nameH + 4) / 2)));
    // The VIP icon sits beside the name rather than the title, so it uses the name's width and the
    // plain label height of 50 points.
    EXPECT_EQ(s->vipIcon->getPosition(), engine::Vec2(float((-nameW / 2) / 2 - 10), 50));
    // A new level loads its picture; level 0 keeps the last one.
    p->vipLevel = 4;
    s->CheckUpdate();
    EXPECT_TRUE(Shows(s->vipIcon, "ui/VIP4.png"));
    EXPECT_EQ(s->vipIcon->getTag(), 5004);
    p->vipLevel = 0;
    s->CheckUpdate();
    EXPECT_TRUE(Shows(s->vipIcon, "ui/VIP4.png"));
    // State 5100 brings the badge right of the title; losing it takes the badge away.
    StateBase first;
    first.id = 5100;
    p->states->pListState->Add(&first);
    s->CheckUpdate();
    ASSERT_NE(s->firstBadge, nullptr);
    EXPECT_TRUE(Shows(s->firstBadge, "ui/MB_JT_DIYI.png"));
    EXPECT_EQ(s->firstBadge->getPosition(), engine::Vec2(float(titleW / 2 + 1), float((100 + nameH + 4) / 2)));
    // The state lives on this test's stack, so it must leave the list before the test returns.
    p->states->pListState->Remove(&first);
    s->CheckUpdate();
    EXPECT_EQ(s->firstBadge, nullptr);
    // A check mark of 2 picks the second picture for a new sprite; other values none.
    MapAIObj* q = Obj(MAPOBJ_PLAYER, 31, "Other");
    q->mode = 2;
    CCMObjSprite* t = Sprite(q);
    t->CheckUpdate();
    EXPECT_TRUE(Shows(t->checkMarkIcon, "ui/MB_GOU2.png"));
    // No level was set on this object: the icon node exists all the same, but no VIP picture was
    // loaded and its tag stays 0.
    EXPECT_EQ(t->vipIcon->getTag(), 0);
}

TEST_F(CharacterOverlayTest, TheHideSwitchAndTheOwnObjectHideEveryNameLine) {
    MapAIObj* p = Obj(MAPOBJ_PLAYER, 40, "Hero");
    p->mode = 1;
    CCMObjSprite* s = Sprite(p);
    StateBase first;
    first.id = 5100;
    p->states->pListState->Add(&first);
    s->CheckUpdate();
    ASSERT_NE(s->firstBadge, nullptr);
    Store()->setBoolForKey("set_hidetitle", true);
    // The switch is read again at an update, so it acts on a sprite that already has its labels
    // and icons.
    s->CheckUpdate();
    // The casts give the list one element type; labels and sprites share only the Node base.
    for (engine::Node* n : {static_cast<engine::Node*>(s->nameLabel), static_cast<engine::Node*>(s->titleLabel),
                            static_cast<engine::Node*>(s->line3Label), static_cast<engine::Node*>(s->checkMarkIcon),
                            static_cast<engine::Node*>(s->vipIcon), static_cast<engine::Node*>(s->firstBadge)})
        EXPECT_FALSE(n->isVisible());
    // Shown again: the name and the title come back.
    Store()->setBoolForKey("set_hidetitle", false);
    s->CheckUpdate();
    EXPECT_TRUE(s->nameLabel->isVisible());
    EXPECT_TRUE(s->titleLabel->isVisible());
    p->states->pListState->Remove(&first);

    MapAIObj* me = Obj(MAPOBJ_PLAYER, 41, "Me");
    map->myObj = me;
    CCMObjSprite* own = Sprite(me);
    own->CheckUpdate();
    ASSERT_NE(own->nameLabel, nullptr);  // only as the status line
    EXPECT_FALSE(own->nameLabel->isVisible());
    // The own object gets no title label at all, not a hidden one.
    EXPECT_EQ(own->titleLabel, nullptr);
    map->myObj = nullptr;
}

TEST_F(CharacterOverlayTest, OwnStatusLineCyclesWhileWalkingAGuidedRoute) {
    MapAIObj* me = Obj(MAPOBJ_PLAYER, 50, "Me");
    map->myObj = me;
    CCMObjSprite* s = Sprite(me);
    _BaseGuidePt goal;
    command.guidePoint = &goal;
    // Moves the clock to the next multiple of 1500 ms: from tick 3200 it adds 1500 - 200 = 1300
    // and lands on 4500. A tick already on a multiple moves a full 1500. The text changes every
    // 500 ms, so the loop below starts at the beginning of a cycle.
    clock.advanceMs(1500 - clock.tickMs() % 1500);  // phase 0
    const std::string walking = "\xE8\x87\xAA\xE5\x8A\xA8\xE5\xAF\xBB\xE8\xB7\xAF\xE4\xB8\xAD";  // 自动寻路中
    const std::string dot = "\xEF\xBC\x8E", space = "\xE3\x80\x80";
    // Each added dot is matched by one full-width space in front, so the dots grow while the words
    // keep their place in the centred line.
    const std::string phases[3] = {walking + dot, space + walking + dot + dot, space + space + walking + dot + dot + dot};
    // Four rounds for three phases: the last one checks that the cycle wraps to the first text.
    for (int i = 0; i < 4; i++) {
        s->CheckUpdate();
        ASSERT_NE(s->nameLabel, nullptr);
        EXPECT_TRUE(s->nameLabel->isVisible());
        EXPECT_EQ(s->nameLabel->getString(), phases[i % 3]) << i;
        EXPECT_EQ(s->nameLabel->getColor(), C(9, 246, 243));
        EXPECT_EQ(s->nameLabel->getPosition(), engine::Vec2(0, 50));
        clock.advanceMs(500);
    }
    // Without a goal the status line is hidden but its label is kept; this also drops the pointer
    // to the local goal.
    command.guidePoint = nullptr;
    s->CheckUpdate();
    EXPECT_FALSE(s->nameLabel->isVisible());
    map->myObj = nullptr;
}

TEST_F(CharacterOverlayTest, NpcQuestMarkFollowsTheTracker) {
    MapAIObj* npc = Obj(MAPOBJ_NPC, 60, "Elder");
    PathObj point;
    npc->guidePoint = &point;
    CCMObjSprite* s = Sprite(npc);
    s->CheckUpdate();
    // The point starts without a mark that has a picture, so no node is made. Marks 1 and 2 choose
    // TB_MAP1 and TB_MAP2, and another value such as 5 removes the node again.
    EXPECT_EQ(s->npcMark, nullptr);
    point.byMark = 2;
    s->CheckUpdate();
    ASSERT_NE(s->npcMark, nullptr);
    EXPECT_TRUE(Shows(s->npcMark, "ui/TB_MAP2.png"));
    EXPECT_EQ(s->npcMark->getPosition(), engine::Vec2(0, 64));  // (100 + 28) / 2
    point.byMark = 1;
    s->CheckUpdate();
    EXPECT_TRUE(Shows(s->npcMark, "ui/TB_MAP1.png"));
    point.byMark = 5;
    s->CheckUpdate();
    EXPECT_EQ(s->npcMark, nullptr);
    // The point is local to this test, so the object must not keep its address.
    npc->guidePoint = nullptr;
}

TEST_F(CharacterOverlayTest, ShadowUnderEveryoneButTheShadowlessRange) {
    MapAIObj* wolf = Obj(MAPOBJ_MONSTER, 70);
    // Id 5100 falls in the range of monsters drawn without a shadow, 70 does not.
    MapAIObj* ward = Obj(MAPOBJ_MONSTER, 5100);
    CCMObjSprite* a = Sprite(wolf);
    CCMObjSprite* b = Sprite(ward);
    a->CheckUpdate();
    b->CheckUpdate();
    ASSERT_NE(a->shadow, nullptr);
    EXPECT_TRUE(Shows(a->shadow, "ui/YINGZI.png"));
    // Below -1, the layer of effects flying in from below, so the shadow stays under those as well
    // as under the body.
    EXPECT_EQ(a->shadow->getZOrder(), -2);
    EXPECT_EQ(b->shadow, nullptr);
}

TEST_F(CharacterOverlayTest, AttachedEffectsWaitFlyDetachAndHeightsFollowTheirMode) {
    Effect(9101);
    EffectObj* overHead = Effect(9102, 1, 30, 0);
    EffectObj* overNames = Effect(9103, 2, 30, 0);
    MapAIObj* wolf = Obj(MAPOBJ_MONSTER, 80);
    CCMObjSprite* s = Sprite(wolf);
    // Waits for its start tick.
    wolf->AddEff(9101, 0, 0, 200, false);
    // The fourth argument of AddEff is the delay in ms. The steps of 199 and 1 pin the boundary:
    // the effect starts on the tick where 200 ms have passed, not one later.
    s->CheckUpdate();
    EXPECT_EQ(s->effectList->nCount, 0);
    clock.advanceMs(199);
    s->CheckUpdate();
    EXPECT_EQ(s->effectList->nCount, 0);
    clock.advanceMs(1);
    s->CheckUpdate();
    ASSERT_EQ(s->effectList->nCount, 1);
    // The sprite has taken the request over, so for a monster it leaves the object's list and is
    // not attached twice.
    EXPECT_EQ(wolf->effects->nCount, 0);
    auto* first = static_cast<CCEffectSprite*>(s->effectList->pItems[0]);
    EXPECT_EQ(first->getZOrder(), 7);
    // A flying one from below ends behind the body; it flies from its offset to its place.
    wolf->AddEff(9101, 30, -40, 0, true);
    s->CheckUpdate();
    ASSERT_EQ(s->effectList->nCount, 2);
    auto* flying = static_cast<CCEffectSprite*>(s->effectList->pItems[1]);
    EXPECT_EQ(flying->getZOrder(), -1);
    // The offset (30, -40) is in map pixels with y running down: halved and with y flipped it
    // becomes (15, 20) points. The negative y is also what puts the effect behind the body, at -1
    // instead of its own 7.
    EXPECT_EQ(flying->getPosition(), engine::Vec2(15, 20));
    EXPECT_EQ(flying->getNumberOfRunningActions(), 2u);  // its animation and the flight
    // Two detach requests for one id take the two last sprites with it.
    wolf->RemoveEff(9101);
    wolf->RemoveEff(9101);
    s->CheckUpdate();
    EXPECT_EQ(s->effectList->nCount, 0);
    wolf->RemoveEff(9101);  // not attached: nothing
    s->CheckUpdate();
    EXPECT_EQ(s->effectList->nCount, 0);
    // Unknown ids are dropped.
    wolf->AddEff(424242, 0, 0, 0, false);
    s->CheckUpdate();
    EXPECT_EQ(wolf->effects->nCount, 0);
    // Over the head and over the names: mode 2 sits 50 pixels lower while no names show.
    wolf->AddEff(overHead->id, 0, 0, 0, false);
    wolf->AddEff(overNames->id, 0, 0, 0, false);
    s->CheckUpdate();
    // A second update, so that the heights are checked on effects that were already attached when
    // it began.
    s->CheckUpdate();
    ASSERT_EQ(s->effectList->nCount, 2);
    for (int i = 0; i < 2; i++) {
        auto* e = static_cast<CCEffectSprite*>(s->effectList->pItems[i]);
        // The wolf is not selected, so no names show. Over the head the height is 30 / 2 = 15
        // points; over the names it is (30 - 50) / 2 = -10.
        EXPECT_FLOAT_EQ(e->getPositionY(), e->GetEffID() == overHead->id ? 15.f : -10.f) << e->GetEffID();
    }
}

TEST_F(CharacterOverlayTest, AnNpcEffectIsAttachedAgainEachTimeItEnds) {
    // One pass takes 200 ms. The 8 frames stepped below, at 30 a second, are about 267 ms, enough
    // to end it.
    Effect(9111);
    MapAIObj* npc = Obj(MAPOBJ_NPC, 90, "Fisher");
    CCMObjSprite* s = Sprite(npc);
    npc->AddEff(9111, 0, 0, 0, false);
    s->CheckUpdate();
    ASSERT_EQ(s->effectList->nCount, 1);
    // Unlike a monster's request, an NPC's remains in the object's list, and that is what lets a
    // later update attach the effect again.
    EXPECT_EQ(npc->effects->nCount, 1);  // the request stays
    auto* once = static_cast<CCEffectSprite*>(s->effectList->pItems[0]);
    s->CheckUpdate();
    EXPECT_EQ(s->effectList->nCount, 1);  // no second one while it runs
    // One pass of 200 ms: it ends, and the next update attaches it anew.
    engine::Director::getInstance()->stepFrames(8);
    s->CheckUpdate();
    ASSERT_EQ(s->effectList->nCount, 1);
    EXPECT_NE(s->effectList->pItems[0], once);
}

TEST_F(CharacterOverlayTest, HitNumbersRiseOrGrowAndGo) {
    MapAIObj* wolf = Obj(MAPOBJ_MONSTER, 100);
    CCMObjSprite* s = Sprite(wolf);
    wolf->AddFightNum(-120, 0);
    wolf->AddFightNum(-300, 2);
    s->CheckUpdate();
    // Pending numbers are moved out of the object in one update, each becoming a sprite of its
    // own.
    EXPECT_EQ(wolf->fightNumbers->nCount, 0);
    ASSERT_EQ(s->numberList->nCount, 2);
    auto* plain = static_cast<CCNumberSprite*>(s->numberList->pItems[0]);
    auto* crit = static_cast<CCNumberSprite*>(s->numberList->pItems[1]);
    // Truncated twice: 150 / 2 = 75, then 75 / 2 = 37 points. The number of kind 2 starts 30
    // points higher, at 67, and grows in place while the plain one rises.
    const float a = float(((100 + 50) / 2) / 2);
    EXPECT_EQ(plain->getPosition(), engine::Vec2(0, a));
    EXPECT_EQ(crit->getPosition(), engine::Vec2(0, a + 30));
    EXPECT_EQ(plain->getZOrder(), 10);
    engine::Director::getInstance()->stepFrames(9);  // 0.3 s
    EXPECT_FLOAT_EQ(crit->getScale(), 1.5f);
    EXPECT_EQ(crit->getPosition(), engine::Vec2(0, a + 30));
    EXPECT_GE(plain->getPositionY(), a + 30);  // rose by 30 to 51 points
    EXPECT_LE(plain->getPositionY(), a + 51);
    EXPECT_FLOAT_EQ(plain->getScale(), 1.0f);
    // A second in all: both end and leave the sprite.
    engine::Director::getInstance()->stepFrames(22);
    s->CheckUpdate();
    EXPECT_EQ(s->numberList->nCount, 0);
    // A number is held both in numberList and as a child node, so an empty list alone would not
    // prove that it left the scene.
    for (engine::Node* c : s->getChildren()) EXPECT_EQ(dynamic_cast<CCNumberSprite*>(c), nullptr);
}

TEST_F(CharacterOverlayTest, TalkBubbleRidesOverThePlayerUntilItCloses) {
    MapAIObj* p = Obj(MAPOBJ_PLAYER, 110, "Talker");
    CCMObjSprite* s = Sprite(p);
    p->SetTalkInfo("hello there");
    // The sprite follows the bubble in its record, so the test passes the object's new bubble on
    // by hand after each SetTalkInfo.
    s->rec->bubble = p->talkBubble;
    s->CheckUpdate();
    ASSERT_NE(s->bubbleLayer, nullptr);
    EXPECT_EQ(s->bubbleLayer->getZOrder(), 99);
    // The height matches the formula below with a bubble of zero height: 50 + (0 + 50) / 2 = 75.
    // The next update places it by its real height; 60 pixels would give 50 + 110 / 2 = 105.
    EXPECT_EQ(s->bubbleLayer->getPosition(), engine::Vec2(0.5f - 50, 75));
    s->CheckUpdate();
    const int h = int(s->bubbleLayer->getContentSize().height * 2);
    EXPECT_FLOAT_EQ(s->bubbleLayer->getPositionY(), float(50 + (h + 50) / 2));
    // A new message replaces the bubble: the old layer goes at once.
    p->SetTalkInfo("again");
    s->rec->bubble = p->talkBubble;
    s->CheckUpdate();
    // Replacing takes two updates: this one only removes the old layer, the next builds one for
    // the new bubble.
    EXPECT_EQ(s->bubbleLayer, nullptr);
    s->CheckUpdate();
    ASSERT_NE(s->bubbleLayer, nullptr);
    EXPECT_EQ(s->bubbleLayer->pTip, p->talkBubble);
    // Five seconds on, the bubble closes.
    clock.advanceMs(5001);
    s->CheckUpdate();
    EXPECT_EQ(s->bubbleLayer, nullptr);
}

TEST_F(CharacterOverlayTest, OwnStatusLineShowsAutoPlayBeforeTheGuidedWalk) {
    UserData player;
    UserData* prevChar = pChar;
    // The player record and the menu are locals put behind the globals. The checks here are
    // EXPECTs, which do not return early, so the lines at the end that restore the globals are
    // reached.
    pChar = &player;
    MainMenu menu;
    MainMenu* prevMenu = pMainMenu;
    pMainMenu = &menu;
    MapAIObj* me = Obj(MAPOBJ_PLAYER, 51, "Me");
    map->myObj = me;
    CCMObjSprite* s = Sprite(me);
    _BaseGuidePt goal;
    command.guidePoint = &goal;
    // The guided walk stays set as well, so the texts below show that auto play takes precedence
    // over it.
    menu.pAutoMenu->bActive = true;
    // The next multiple of 1500 ms plus 500: tick 3200 becomes 5000, and 5000 / 500 = 10 leaves 1
    // when divided by 3. The expected texts are therefore listed from the second phase on.
    clock.advanceMs(1500 - clock.tickMs() % 1500 + 500);  // phase 1
    const std::string fighting = "\xE8\x87\xAA\xE5\x8A\xA8\xE6\x88\x98\xE6\x96\x97\xE4\xB8\xAD";  // 自动战斗中
    const std::string dot = "\xEF\xBC\x8E", space = "\xE3\x80\x80";
    const std::string phases[3] = {space + fighting + dot + dot, space + space + fighting + dot + dot + dot,
                                   fighting + dot};
    for (int i = 0; i < 3; i++) {
        s->CheckUpdate();
        EXPECT_TRUE(s->nameLabel->isVisible());
        EXPECT_EQ(s->nameLabel->getString(), phases[i]) << i;
        clock.advanceMs(500);
    }
    menu.pAutoMenu->bActive = false;
    s->CheckUpdate();
    // Looks only for two characters of the walking text, as the dots and spaces around it depend
    // on the phase.
    EXPECT_NE(s->nameLabel->getString().find("\xE5\xAF\xBB\xE8\xB7\xAF"), std::string::npos);  // walking again
    command.guidePoint = nullptr;
    map->myObj = nullptr;
    pMainMenu = prevMenu;
    pChar = prevChar;
    g_pMapCommand = nullptr;  // the fixture's, not the player record's to delete
}
