/*
 * Runs map effects through a real MapLayer in a scene and checks which sprites appear, where they
 * stand and when they go. The fixture registers its own effect definitions and frames, enters a
 * map and hands it an effect list that the tests fill. Most tests then alternate layer->update(0)
 * with steps of the fixture clock, so timing depends on the clock and not on the zero delta. The
 * shake tests step the ActionManager by hand instead. The fixture owns the records, definitions
 * and list, and the map and layer see them through raw pointers, so teardown order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "data/CfgObjSkin.h"
#include "data/MapViewConfig.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"
#include "world/MapLayer.h"
#include "world/MapSprObj.h"

namespace {

// Map 60 of the world tree (4000 x 3000 map pixels), a 480 x 320 screen at pix 2, the player
// at (1000, 1000); effects of the table's own, their frames 8 x 20 points by name.
class MapEffectTest : public WorldFixture {
protected:
    // SetUp gives kEndless runtype 0 and the two links runtype 7. The links differ in looptm
    // alone, 0 against 2, which decides whether one outlives the loss of an end.
    enum : int { kEndless = 9901, kLink = 9902, kLinkTwice = 9903 };

    void SetUp() override {
        WorldFixture::SetUp();
        m_saved = {g_nDFScreenWidth, g_nDFScreenHeight, g_nDFScreenPix};
        g_nDFScreenWidth = 480;
        g_nDFScreenHeight = 320;
        g_nDFScreenPix = 2;
        m_rate[0] = nowRateW;
        m_rate[1] = nowRateH;
        nowRateW = nowRateH = 0;
        for (int id : {kEndless, kLink, kLinkTwice}) {
            EffectObj* e = new EffectObj();
            e->id = e->plist = id;
            e->runtype = id == kEndless ? 0 : 7;
            e->looptm = id == kLinkTwice ? 2 : 0;
            EffectCenter::GetInstance()->pList->Add(e);
            m_defs.push_back(e);
            for (int n = 1; n <= 2; n++) {
                const std::string name = "effect/" + std::to_string(id) + "/" + std::to_string(n) + ".png";
                // The frame has no texture, only a size. Its height of 20 is what the link test
                // divides by to get its scale.
                engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                    engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 8, 20)), name);
                m_frames.push_back(name);
            }
        }
        scene = RunScene();
        layer = MapLayer::create();
        scene->addChild(layer, 1, 1);
        ASSERT_EQ(map->EnterMap(7, 60), 1);
        MapAIObj* me = AddObj(MAPOBJ_PLAYER, 1);
        me->x = 1000;
        me->y = 1000;
        map->myObj = me;
        effects = xnList::Create();
        layer->update(0);  // the map reset of the entry
        // Set after the first update, so the records of a test meet a map whose entry reset is
        // already over.
        map->mapEffects = effects;
    }
    // The order matters: the map lets go of the list first, then the director reset takes down the
    // scene while records and definitions still exist, and only then are those deleted. The
    // definitions also leave the shared EffectCenter list before their delete, or later tests
    // would find dangling pointers there.
    void TearDown() override {
        map->mapEffects = nullptr;
        engine::Director::getInstance()->reset();
        for (MapEffectObj* r : records) delete r;
        effects->Free();
        for (EffectObj* e : m_defs) {
            EffectCenter::GetInstance()->pList->Remove(e);
            delete e;
        }
        for (const std::string& n : m_frames) engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(n);
        g_nDFScreenWidth = m_saved[0];
        g_nDFScreenHeight = m_saved[1];
        g_nDFScreenPix = m_saved[2];
        nowRateW = m_rate[0];
        nowRateH = m_rate[1];
        WorldFixture::TearDown();
    }
    // tick is the restart interval in milliseconds, and 0 plays the effect once per stay in view.
    // The record goes into two containers: records, which deletes it in TearDown, and effects,
    // which the map reads.
    MapEffectObj* AddMapEffect(int x, int y, int tick) {
        MapEffectObj* r = new MapEffectObj{x, y, kEndless, tick, 0, nullptr};
        records.push_back(r);
        effects->Add(r);
        return r;
    }
    // Counts sprites in the node tree, while Shown counts entries of the layer's own effectSprites
    // list. Checking both shows that a sprite has left the tree as well as the list.
    size_t EffectChildren() const {
        size_t n = 0;
        for (engine::Node* c : layer->pObjLayer->getChildren()) n += dynamic_cast<CCEffectSprite*>(c) != nullptr;
        return n;
    }
    int Shown(int effId) const {
        int n = 0;
        for (int i = 0; i < layer->effectSprites->nCount; i++)
            n += static_cast<CCEffectSprite*>(layer->effectSprites->pItems[i])->GetEffID() == effId;
        return n;
    }
    // A character sprite stand-in on the object layer, tagged with its view record.
    engine::Node* Character(MapSprObj& rec, float x, float y) {
        // The tag is the address of the record, the same number the tests pass to AddMapEff, and
        // so a link finds the node of each end.
        engine::Node* n = engine::Node::create();
        n->setPosition(x, y);
        layer->pObjLayer->addChild(n, 1, reinterpret_cast<intptr_t>(&rec));
        return n;
    }
    CCEffectSprite* OnlySprite() {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. An empty list therefore yields nullptr, and a longer one its first
        // sprite.
        EXPECT_EQ(layer->effectSprites->nCount, 1);
        return layer->effectSprites->nCount ? static_cast<CCEffectSprite*>(layer->effectSprites->pItems[0]) : nullptr;
    }
    // Puts the sprite in its finished state, with no action running and on its last loop. It stays
    // listed until the next layer->update takes it away.
    static void EndNow(CCEffectSprite* s) {
        s->stopAllActions();
        s->loopsLeft = 1;
    }

    engine::Scene* scene = nullptr;
    MapLayer* layer = nullptr;
    xnList* effects = nullptr;
    std::vector<MapEffectObj*> records;

private:
    std::array<int, 3> m_saved{};
    float m_rate[2] = {0, 0};
    std::vector<EffectObj*> m_defs;
    std::vector<std::string> m_frames;
};

}  // namespace

TEST_F(MapEffectTest, IntervalEffectStartsAgainEachIntervalWhileInView) {
    AddMapEffect(1100, 1000, 3000);
    // No sprite ends during the run, so the number shown at the end equals the number of starts.
    for (int ms = 0; ms <= 10000; ms += 100) {
        layer->update(0);
        clock.advanceMs(100);
    }
    // At 0, 3100, 6200 and 9300 ms: each start waits for more than the interval.
    EXPECT_EQ(Shown(kEndless), 4);
}

TEST_F(MapEffectTest, OnceEffectReplaysOnlyAfterLeavingAndReenteringTheView) {
    MapEffectObj* gate = AddMapEffect(1100, 1000, 0);
    layer->update(0);
    clock.advanceMs(5000);
    layer->update(0);
    EXPECT_EQ(Shown(kEndless), 1);
    gate->nX = 3900;  // out of view
    layer->update(0);
    EXPECT_EQ(Shown(kEndless), 0);
    // Leaving the view clears pLiveEff, and that is what allows a new start on the way back in.
    EXPECT_EQ(gate->pLiveEff, nullptr);
    gate->nX = 1100;
    layer->update(0);
    EXPECT_EQ(Shown(kEndless), 1);
    EXPECT_EQ(EffectChildren(), 1u);
}

TEST_F(MapEffectTest, EndedOnceEffectIsNotRestartedAndLeavesSafely) {
    MapEffectObj* gate = AddMapEffect(1100, 1000, 0);
    layer->update(0);
    EndNow(OnlySprite());
    layer->update(0);
    EXPECT_EQ(Shown(kEndless), 0);
    layer->update(0);
    EXPECT_EQ(Shown(kEndless), 0);
    // The sprite is gone but the field stays set as a mark that the effect has started, so it must
    // not be read as proof of a living sprite.
    EXPECT_NE(gate->pLiveEff, nullptr);
    gate->nX = 3900;
    layer->update(0);
    EXPECT_EQ(gate->pLiveEff, nullptr);
    EXPECT_EQ(EffectChildren(), 0u);
}

// A record can leave the in-view list while no view step empties the gone list behind it (a
// frame whose view step stopped before its effects): its sprite then ends and is freed with
// no list holding the record. The record names its sprite by a key, so coming back and
// leaving again reaches nothing freed.
TEST_F(MapEffectTest, ARecordThatMissedItsLeavingNeverReachesItsFreedSprite) {
    MapEffectObj* gate = AddMapEffect(1100, 1000, 0);
    layer->update(0);
    // Drops the pool's pending references, so that removal from the layer later really frees the
    // sprite.
    engine::AutoreleasePool::current()->clear();
    ASSERT_EQ(Shown(kEndless), 1);
    gate->nX = 3900;
    // Two map updates with no layer update between them: after the second, effectsGone no longer
    // holds the record, though no view step has acted on its leaving.
    map->Update();
    map->Update();
    EXPECT_EQ(map->effectsGone->nCount, 0);
    EndNow(OnlySprite());
    layer->update(0);
    engine::AutoreleasePool::current()->clear();
    EXPECT_EQ(EffectChildren(), 0u);
    EXPECT_NE(gate->pLiveEff, nullptr);  // it still counts as started
    gate->nX = 1100;
    layer->update(0);
    // The mark left from the first start still blocks a new one. Only the leaving below, seen by a
    // view step, clears it.
    EXPECT_EQ(Shown(kEndless), 0);
    gate->nX = 3900;
    layer->update(0);
    EXPECT_EQ(gate->pLiveEff, nullptr);
    EXPECT_EQ(EffectChildren(), 0u);
}

TEST_F(MapEffectTest, LinkHangsFromAAndGrowsToBOverItsFirst200Ms) {
    MapSprObj a, b;
    a.y = 700;
    Character(a, 100, 300);
    engine::Node* nb = Character(b, 100, 100);
    const intptr_t ta = reinterpret_cast<intptr_t>(&a), tb = reinterpret_cast<intptr_t>(&b);
    map->AddMapEff(kLink, ta, tb, uint32_t(-1));
    map->AddMapEff(kLink, ta, tb, uint32_t(-1));  // the same pair in the same order
    layer->update(0);
    CCEffectSprite* s = OnlySprite();
    ASSERT_NE(s, nullptr);
    // The link takes its z order from the y of A's record, not from the node's position.
    EXPECT_EQ(s->getZOrder(), 700);
    // Anchored at its top edge, the sprite stays fixed at A while scaleY stretches it down towards
    // B.
    EXPECT_FLOAT_EQ(s->getAnchorPoint().y, 1.0f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.0f);
    clock.advanceMs(100);
    layer->update(0);
    // 200 points over a frame 20 high: full length 10, half of it at 100 ms.
    EXPECT_FLOAT_EQ(s->getScaleY(), 5.0f);
    EXPECT_FLOAT_EQ(s->getRotation(), 0.0f);
    clock.advanceMs(100);
    layer->update(0);
    EXPECT_FLOAT_EQ(s->getScaleY(), 10.0f);
    // B moves above A: the link turns round and follows.
    nb->setPosition(100, 500);
    layer->update(0);
    EXPECT_FLOAT_EQ(s->getRotation(), 180.0f);
    EXPECT_FLOAT_EQ(s->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(s->getPositionY(), 300.0f);
    // The reverse order is a link of its own.
    map->AddMapEff(kLink, tb, ta, uint32_t(-1));
    layer->update(0);
    EXPECT_EQ(Shown(kLink), 2);
}

TEST_F(MapEffectTest, LinkGoesWithAnEndUnlessRepetitionsAreLeft) {
    MapSprObj a, b, c;
    Character(a, 100, 300);
    engine::Node* nb = Character(b, 100, 100);
    map->AddMapEff(kLink, reinterpret_cast<intptr_t>(&a), reinterpret_cast<intptr_t>(&b), 0);
    // The same pair may carry links of different effects at once, so this one is not dropped as a
    // duplicate.
    map->AddMapEff(kLinkTwice, reinterpret_cast<intptr_t>(&a), reinterpret_cast<intptr_t>(&b), 0);
    map->AddMapEff(kLink, reinterpret_cast<intptr_t>(&a), reinterpret_cast<intptr_t>(&c), 0);  // no sprite for c
    layer->update(0);
    EXPECT_EQ(layer->effectSprites->nCount, 2);
    layer->pObjLayer->removeChild(nb, true);
    layer->update(0);
    EXPECT_EQ(Shown(kLink), 0);
    EXPECT_EQ(Shown(kLinkTwice), 1);
}

TEST_F(MapEffectTest, ShakeVisitsFourPointsFourTimesAndEndsAtTheOrigin) {
    // Draws the expected points from the same seed that the shake will use. Separate declarators
    // fix the order, x before y. Integer division cuts towards zero: r1 % 6 - 2 runs from -2 to 3
    // and gives x from -1 to 1, and r2 % 9 - 4 gives y from -2 to 2.
    srand48(11);
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 4; i++) {
        const long r1 = lrand48(), r2 = lrand48();
        points.emplace_back(float(int(r1 % 6 - 2) / 2), float(int(r2 % 9 - 4) / 2));
    }
    // Seeding again replays the same eight draws inside randShackNode, so nothing may call lrand48
    // in between.
    srand48(11);
    engine::Node* node = engine::Node::create();
    layer->addChild(node);
    // The start away from the origin shows that the points are absolute positions and not offsets
    // from where the node stands.
    node->setPosition(7, 7);  // a shake already under way
    MapLayer::randShackNode(node);
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    for (int round = 0; round < 4; round++)
        for (int i = 0; i < 4; i++) {
            actions->update(0.08f);
            EXPECT_NEAR(node->getPositionX(), points[size_t(i)].x, 1e-3) << round << "/" << i;
            EXPECT_NEAR(node->getPositionY(), points[size_t(i)].y, 1e-3) << round << "/" << i;
        }
    // After 16 legs of 0.08 s, 1.28 s in all, a last leg of 0.05 s brings the node back to the
    // origin.
    actions->update(0.05f);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(MapEffectTest, ShakeRequestShakesTilesAndObjectsOnce) {
    map->shakeRequest = 1;
    layer->update(0);
    // The request is used up by the update that serves it, so the next update does not start a
    // second shake.
    EXPECT_EQ(map->shakeRequest, 0);
    EXPECT_EQ(layer->pGroundLayer->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(layer->pObjLayer->getNumberOfRunningActions(), 1u);
    // One step just longer than the whole shake, 1.28 + 0.05 = 1.33 s, must finish it and leave
    // the layer exactly at the origin.
    engine::Director::getInstance()->getActionManager()->update(1.34f);
    EXPECT_EQ(layer->pObjLayer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(layer->pObjLayer->getPosition(), engine::Vec2(0, 0));
}
