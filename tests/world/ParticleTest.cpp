/*
 * Follows particle requests from the center that stores them to the layer that shows them.
 * RunParticle, SetParticlePos and StopParticle only change a request; in a later frame the layer
 * creates the engine's particle system, starts its flight, applies moves and removes ended
 * requests. The first test uses a center alone, while the others step frames of a running scene
 * and look at both sides. The center is reached through the global pParticleCenter, which SetUp
 * sets before the layer is created.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "engine/nodes/ParticleSystem.h"
#include "support/ClientResTree.h"
#include "support/EngineTest.h"
#include "world/ParticleCenter.h"
#include "world/ParticleLayer.h"

namespace {

// A game-scene-like screen: design 480 x 320 points at 2 interface pixels per point.
class ParticleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These globals are process-wide, so their values are kept and put back in the same order
        // in TearDown.
        saved = std::array<int, 5>{g_nDFScreenPix, g_nDFScreenWidth, g_nDFScreenHeight, nowScreenWidth, nowScreenHeight};
        savedRateH = nowRateH;
        g_nDFScreenPix = 2;
        g_nDFScreenWidth = 480;
        g_nDFScreenHeight = 320;
        nowScreenWidth = 960;
        nowScreenHeight = 640;
        nowRateH = 0;
        // A frame is an eighth of a second, which a float holds exactly, so twelve frames add up
        // to 1.5 s without rounding error.
        director()->setAnimationInterval(0.125);
        pParticleCenter = &center;
        engine::Scene* scene = runScene();
        layer = ParticleLayer::create();
        scene->addChild(layer, 3, 3);
    }
    void TearDown() override {
        // The engine goes down first, while pParticleCenter and the screen values still hold what
        // the layer was running with.
        EngineTest::TearDown();
        pParticleCenter = nullptr;
        g_nDFScreenPix = saved[0];
        g_nDFScreenWidth = saved[1];
        g_nDFScreenHeight = saved[2];
        nowScreenWidth = saved[3];
        nowScreenHeight = saved[4];
        nowRateH = savedRateH;
    }
    // Null once the request is gone. A pointer from here must not be used after a step that may
    // remove the request.
    ParticleObj* Req(int id) { return center.GetParticle(id); }
    int Count() { return center.pListRequest->nCount; }

    ClientResTree tree;
    ParticleCenter center;
    ParticleLayer* layer = nullptr;
    std::array<int, 5> saved{};
    float savedRateH = 0;
};

}  // namespace

TEST(ParticleCenterTest, RequestsTakeIncreasingIdsAndUnknownIdsChangeNothing) {
    ParticleCenter c;
    EXPECT_EQ(c.RunParticle("other/fire.plist", 10, 20, 2000, 1), 1);
    EXPECT_EQ(c.RunParticle("other/weather1.plist", 0, 0, 0, 0), 2);
    ParticleObj* first = c.GetParticle(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->file, "other/fire.plist");
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, 20);
    EXPECT_EQ(first->lifetime, 2000u);
    EXPECT_EQ(first->motion, 1);
    // With no layer running, a request stays unstarted: no start tick and no particle system.
    EXPECT_EQ(first->startTick, 0u);
    EXPECT_EQ(first->system, nullptr);
    EXPECT_EQ(first->stop, 0);

    c.StopParticle(9);
    c.SetParticlePos(9, 1, 1);
    EXPECT_EQ(first->stop, 0);
    EXPECT_EQ(first->motion, 1);
    c.SetParticlePos(1, 30, 40);
    EXPECT_EQ(first->x, 30);
    EXPECT_EQ(first->y, 40);
    // A new position does not act by itself. Motion 5 marks the request as having a move for the
    // layer to apply.
    EXPECT_EQ(first->motion, 5);
    c.StopParticle(1);
    EXPECT_EQ(first->stop, 1);
    EXPECT_EQ(c.GetParticle(2)->stop, 0);
    // Flags each request to stop but leaves it in the list; taking it out is the layer's work.
    c.ResetParticle();
    EXPECT_EQ(c.GetParticle(2)->stop, 1);

    c.Clear();   // ids are never reused
    EXPECT_EQ(c.pListRequest->nCount, 0);
    EXPECT_EQ(c.RunParticle(nullptr, 0, 0, 0, 0), 3);
    EXPECT_EQ(c.GetParticle(3)->file, "");
}

TEST_F(ParticleTest, AFlameStartsWhereAskedFliesToTheCornerAndExpires) {
    const int id = center.RunParticle("other/fire.plist", 100, 200, 2000, 1);
    stepFrames(1);
    ParticleObj* p = Req(id);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->system, nullptr);
    const uint32_t start = p->startTick;
    EXPECT_NE(start, 0u);
    EXPECT_EQ(p->system->getParent(), layer);
    EXPECT_EQ(p->system->getZOrder(), 10);
    // Interface pixels become points by halving, and y is flipped because the engine counts it
    // from the bottom: x = 100 / 2 = 50, y = 320 - 200 / 2 = 220.
    EXPECT_EQ(p->system->getPosition(), engine::Vec2(50, 320 - 100));
    EXPECT_FLOAT_EQ(p->system->getScaleX(), 0.5f);
    EXPECT_TRUE(p->system->isBlendAdditive());
    // The layer ends the system itself, so the engine must not remove it on its own while the
    // request still points to it.
    EXPECT_FALSE(p->system->isAutoRemoveOnFinish());
    EXPECT_EQ(p->system->getNumberOfRunningActions(), 0u);   // stands still for its first frame
    EXPECT_EQ(p->motion, 1);

    stepFrames(1);
    // The motion is used up when the flight starts, so the flight is not started again in the next
    // frame.
    EXPECT_EQ(p->motion, 0);
    EXPECT_EQ(p->system->getNumberOfRunningActions(), 1u);
    stepFrames(12);   // 1.5 s of flight
    EXPECT_EQ(p->system->getNumberOfRunningActions(), 0u);
    // With nowRateH at 0 the height is 320 / 2 = 160, the same as a rate of 1 would give; the next
    // test covers a rate of 1.5, which ends at 240.
    EXPECT_EQ(p->system->getPosition(), engine::Vec2((960 - 60) / 2, 320 / 2));
    EXPECT_GT(p->system->getParticleCount(), 0u);

    // Removed at the first step more than 2000 ms after its start.
    while (clock.tickMs() - start + 125 <= 2000) stepFrames(1);
    // The loop stops when another 125 ms would take the age past 2000 ms, so the request is at
    // most 2000 ms old and must still be here.
    ASSERT_EQ(Count(), 1);
    stepFrames(1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, FlightPathsEndWhereTheirMotionSays) {
    struct Case {
        uint8_t motion;
        float rateH;
        engine::Vec2 end;
        engine::Vec2 c1, c2;   // checked through the midpoint of the curve when not random
        bool fixed;
    };
    const Case cases[] = {
        {1, 1.5f, engine::Vec2(450, 1.5f * 320 / 2), {}, {}, false},
        {2, 0, engine::Vec2(450, 320 - 100), engine::Vec2(160, 320), engine::Vec2(96, 320), true},
        {3, 0, engine::Vec2(450, 320 - 100), engine::Vec2(160, 64), engine::Vec2(96, 64), true},
        {4, 0, engine::Vec2(450, 320 - 100), engine::Vec2(160, 160), engine::Vec2(96, 160), true},
    };
    for (const Case& c : cases) {
        nowRateH = c.rateH;
        // Interface (0, 640) is the origin in points, which drops the start point out of the curve
        // sums. Lifetime 0 keeps the request from expiring in flight.
        const int id = center.RunParticle("other/fire.plist", 0, 640, 0, c.motion);
        stepFrames(1);
        ParticleObj* p = Req(id);
        ASSERT_NE(p, nullptr);
        const engine::Vec2 from = p->system->getPosition();
        EXPECT_EQ(from, engine::Vec2(0, 0));
        stepFrames(1);   // the flight starts and takes its first step in the same frame
        stepFrames(5);   // 0.75 s: half way
        if (c.fixed) {
            // Cubic Bezier at t = 1/2: (P0 + 3 C1 + 3 C2 + E) / 8.
            const engine::Vec2 mid = (from + c.c1 * 3 + c.c2 * 3 + c.end) * (1.0f / 8);
            // For motion 2 the midpoint is x = (480 + 288 + 450) / 8 = 152.25 and y = (960 + 960 +
            // 220) / 8 = 267.5.
            EXPECT_NEAR(p->system->getPositionX(), mid.x, 0.01f) << int(c.motion);
            EXPECT_NEAR(p->system->getPositionY(), mid.y, 0.01f) << int(c.motion);
        }
        // Six steps were taken, so six more complete the 1.5 s and the end point is hit exactly.
        stepFrames(6);
        EXPECT_EQ(p->system->getPosition(), c.end) << int(c.motion);
        center.StopParticle(id);
        stepFrames(1);
        EXPECT_EQ(Req(id), nullptr);
    }
}

TEST_F(ParticleTest, TheRandomFlightBendsWithinItsBand) {
    for (int seed = 1; seed <= 20; seed++) {
        // A fixed seed makes the draws from this generator the same in each run, so a failing seed
        // can be repeated.
        srand48(seed);
        const int id = center.RunParticle("other/fire.plist", 0, 640, 0, 1);
        // The first frame only places the system, hence seven frames for six steps.
        stepFrames(7);   // half way: the flight took six steps of its twelve
        ParticleObj* p = Req(id);
        // Control points lie in [10/30, 19/30] x W and [30/50, 39/50] x W, and 10 to 19 thirtieths of H.
        const float xLow = (0 + 3 * 480 * 10 / 30 + 3 * 480 * 30 / 50 + 450) / 8.0f;
        const float xHigh = (0 + 3 * 480 * 19 / 30 + 3 * 480 * 39 / 50 + 450) / 8.0f;
        // Both control points share one height range, so their weights of 3 add up to 6. The
        // bounds are (640 + 160) / 8 = 100 and (1216 + 160) / 8 = 172.
        const float yLow = (0 + 6 * 320 * 10 / 30 + 160) / 8.0f, yHigh = (0 + 6 * 320 * 19 / 30 + 160) / 8.0f;
        EXPECT_GE(p->system->getPositionX(), xLow - 0.01f);
        EXPECT_LE(p->system->getPositionX(), xHigh + 0.01f);
        EXPECT_GE(p->system->getPositionY(), yLow - 0.01f);
        EXPECT_LE(p->system->getPositionY(), yHigh + 0.01f);
        center.StopParticle(id);
        stepFrames(1);
    }
}

TEST_F(ParticleTest, MovesAreAppliedAtMostOncePerSecond) {
    const int id = center.RunParticle("other/fire.plist", 100, 100, 0, 0);
    stepFrames(1);   // started: counts as the last move
    ParticleObj* p = Req(id);
    const engine::Vec2 start = p->system->getPosition();
    clock.advanceMs(300);
    center.SetParticlePos(id, 200, 300);
    stepFrames(1);
    EXPECT_EQ(p->system->getPosition(), start);   // dropped, the point stays stored
    // The dropped move is not queued: the motion is cleared, so the caller has to ask again for
    // the stored point to take effect.
    EXPECT_EQ(p->motion, 0);
    EXPECT_EQ(p->x, 200);
    clock.advanceMs(1000 - 300 - 125 - 125);      // exactly 1000 ms since the start at the next step
    center.SetParticlePos(id, 200, 300);
    stepFrames(1);
    // Exactly 1000 ms is still too early; the gap must be longer than that.
    EXPECT_EQ(p->system->getPosition(), start);
    center.SetParticlePos(id, 200, 300);
    stepFrames(1);                                 // 1125 ms
    EXPECT_EQ(p->system->getPosition(), engine::Vec2(100, 320 - 150));
    center.SetParticlePos(id, 400, 600);
    stepFrames(1);                                 // 125 ms after the applied move
    // An applied move starts the one second anew, so this one is dropped although the start lies
    // further back.
    EXPECT_EQ(p->system->getPosition(), engine::Vec2(100, 320 - 150));
}

TEST_F(ParticleTest, StopsResetsAndBrokenFilesEndRequests) {
    // Stopped before it started: it starts, then goes in the step after.
    const int early = center.RunParticle("other/weather1.plist", 480, 0, 0, 0);
    center.StopParticle(early);
    stepFrames(1);
    ASSERT_NE(Req(early), nullptr);
    EXPECT_NE(Req(early)->system, nullptr);
    stepFrames(1);
    EXPECT_EQ(Req(early), nullptr);

    // A file that does not load is dropped at once, not tried again in every frame.
    const int broken = center.RunParticle("other/none.plist", 0, 0, 0, 0);
    // A path that leaves the resource tree ends the same way as a missing file.
    const int outside = center.RunParticle("../etc/passwd", 0, 0, 0, 0);
    const int rain = center.RunParticle("other/weather1.plist", 480, 0, 0, 0);
    const int snow = center.RunParticle("other/weather11.plist", 480, 0, 0, 0);
    stepFrames(1);
    EXPECT_EQ(Req(broken), nullptr);
    EXPECT_EQ(Req(outside), nullptr);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(layer->getChildrenCount(), 2u);

    // A map entry stops everything; a lifetime of 0 runs until then.
    clock.advanceMs(60000);
    stepFrames(1);
    EXPECT_EQ(Count(), 2);
    engine::ParticleSystem* s = Req(rain)->system;
    // The extra reference keeps the system alive after the layer lets go of it, so its parent and
    // active flag can still be read below. The release() afterwards balances it.
    s->retain();
    center.ResetParticle();
    stepFrames(1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_FALSE(s->isActive());
    s->release();
    EXPECT_EQ(Req(snow), nullptr);

    // A new particle layer (a new game scene) forgets the requests of the old one.
    center.RunParticle("other/fire.plist", 0, 0, 0, 0);
    stepFrames(1);
    layer->removeFromParentAndCleanup(true);
    ParticleLayer* fresh = ParticleLayer::create();
    // The new layer is not in a scene yet, so it is its creation that empties the list. The old
    // layer pointer must not be used from here on.
    EXPECT_EQ(Count(), 0);
    // Ids keep counting across layers: snow took rain + 1, the forgotten fire rain + 2, and this
    // one rain + 3.
    EXPECT_EQ(center.RunParticle("other/fire.plist", 0, 0, 0, 0), rain + 3);
    director()->getRunningScene()->addChild(fresh);
    stepFrames(1);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(fresh->getChildrenCount(), 1u);
}
