/*
 * Runs numbered component actions on a node and checks where the node ends up, which callbacks
 * fire and when. The fixture puts a view with a child and a grandchild at the component's centre;
 * a test then stores a code in the component, lets gfun_RunCompAction turn it into engine actions
 * and steps frames until they have played. Callbacks land in two parallel file-level vectors,
 * which SetUp empties. What one action leaves on the view or component is carried into the next,
 * so the tests either reset it or build on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/actions/ActionInterval.h"
#include "support/EngineTest.h"
#include "ui/DCompAction.h"
#include "ui/DComponent.h"

namespace {

std::vector<intptr_t> g_calls;
std::vector<uint32_t> g_callTicks;
// Null outside the timing test, in which case OnAction records 0 as the tick so that both vectors
// keep equal lengths.
uint32_t (*g_tick)() = nullptr;

void OnAction(void* data, void*) {
    g_calls.push_back(reinterpret_cast<intptr_t>(data));
    g_callTicks.push_back(g_tick ? g_tick() : 0);
}

class CompActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        g_callTicks.clear();
        g_nDFScreenPix = 1;
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        scene = runScene();
        comp.nX = 100;
        comp.nY = 200;
        comp.nW = 40;
        comp.nH = 20;
        comp.SetActionCallback(OnAction, nullptr);
        view = engine::Node::create();
        view->setPosition(home);
        view->addChild(engine::Node::create());
        view->getChildren()[0]->addChild(engine::Node::create());
        scene->addChild(view);
    }

    // Leaves byAction as the call left it, so a test can tell a consumed code (0) from a refused
    // one (unchanged).
    bool Run(int code, intptr_t param = 0) {
        comp.byAction = uint8_t(code);
        comp.pActionParam = reinterpret_cast<void*>(param);
        return gfun_RunCompAction(&comp, view);
    }
    // Rounds because the float product can fall just under a whole frame count: 2.1 s must give 63
    // frames, not 62.
    void Seconds(float s) { stepFrames(unsigned(std::lround(s * 30))); }

    engine::Scene* scene = nullptr;
    DComponent comp{"c"};
    engine::Node* view = nullptr;
    // x = 100 + 40 / 2 = 120; y = -(200 + 20 / 2) = -210, negated because layer points grow
    // upwards.
    const engine::Vec2 home{120, -210};   // the alignment point (centre) in layer points
};

}  // namespace

TEST_F(CompActionTest, OneShotCodesEndInTheirFinalState) {
    struct Case {
        int code;
        float seconds;
        float scale, rotation, opacity;
        engine::Vec2 pos;
    };
    const Case cases[] = {
        {1, 0.5f, 1, 0, 255, {120, -210}},     {2, 0.5f, 1, 0, 255, {120, -210}},
        {4, 0.5f, 1, 0, 255, {120, -210}},     {5, 1.2f, 0.1f, 1080, 255, {1010, 50}},
        {21, 2.f, 1, 0, 255, {120, -210}},     {22, 2.1f, 1, 0, 0, {120, -135}},
        {24, 0.6f, 1, 0, 0, {120, -210}},      {50, 2.1f, 1.1f, 0, 255, {120, -210}},
        {62, 1.f, 0.5f, 0, 255, {120, -210}},  {81, 2.1f, 1, 0, 255, {120, -210}},
    };
    for (const Case& c : cases) {
        // The view is shared by the cases, so it is put back first: code 5, for instance, ends at
        // scale 0.1 and position (1010, 50).
        view->stopAllActions();
        view->setScale(1);
        view->setRotation(0);
        view->setOpacity(255);
        view->setPosition(home);
        ASSERT_TRUE(Run(c.code)) << c.code;
        EXPECT_EQ(comp.byAction, 0) << c.code;
        Seconds(c.seconds);
        EXPECT_EQ(view->getNumberOfRunningActions(), 0u) << c.code;
        EXPECT_NEAR(view->getScale(), c.scale, 1e-4) << c.code;
        EXPECT_NEAR(view->getRotation(), c.rotation, 1e-3) << c.code;
        EXPECT_EQ(view->getOpacity(), c.opacity) << c.code;
        EXPECT_NEAR(view->getPositionX(), c.pos.x, 1e-3) << c.code;
        EXPECT_NEAR(view->getPositionY(), c.pos.y, 1e-3) << c.code;
    }
    // The resets above touch the view alone, so the grandchild still holds the 0 from a fade
    // although later cases ended at 255.
    EXPECT_EQ(view->getChildren()[0]->getChildren()[0]->getOpacity(), 0);   // the fades reach grandchildren
    EXPECT_FALSE(Run(0));
    EXPECT_TRUE(Run(99));   // unknown codes are only cleared
    EXPECT_EQ(comp.byAction, 0);
}

TEST_F(CompActionTest, TurnsTimersAndSwapCallBackTheWindow) {
    g_tick = []() { return engine::Clock::tickMs(); };
    const uint32_t t0 = clock.tickMs();
    Run(15);
    Seconds(2.1f);
    ASSERT_EQ(g_calls, (std::vector<intptr_t>{15, 16}));
    // The 40 ms tolerance leaves room for one 30 Hz frame of about 33 ms.
    EXPECT_NEAR(double(g_callTicks[0] - t0), 1000, 40);
    EXPECT_NEAR(double(g_callTicks[1] - t0), 2000, 40);

    g_calls.clear();
    Run(7);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(view->getRotation(), 120);
    Run(8);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(view->getRotation(), -120);
    EXPECT_EQ(g_calls, (std::vector<intptr_t>{7, 8}));

    // The swap waits, still set, while the view moves.
    g_calls.clear();
    // A move by nothing keeps the view busy for half a second without disturbing the position
    // checked at the end.
    view->runAction(engine::MoveBy::create(0.5f, engine::Vec2(0, 0)));
    EXPECT_FALSE(Run(11));
    EXPECT_EQ(comp.byAction, 11);
    Seconds(0.6f);
    // Called directly rather than through Run, which would store the code again and hide whether
    // the refused call had kept it.
    EXPECT_TRUE(gfun_RunCompAction(&comp, view));
    EXPECT_EQ(comp.byAction, 0);
    Seconds(0.5f);
    EXPECT_EQ(g_calls, (std::vector<intptr_t>{11}));
    EXPECT_NEAR(view->getPositionX(), home.x, 1e-3);
    g_tick = nullptr;
}

TEST_F(CompActionTest, WheelsStopWhereTheWindowAsked) {
    // This spin leaves the wheel at stop 7, the starting point for the sum below.
    Run(13, 7);
    Seconds(3.1f);
    view->setRotation(0);
    Run(13, 3);   // 36 * (3 - 7) + 2520 = 2376 degrees in ten shrinking steps
    Seconds(3.1f);
    // Step k of ten, counting down from 10, turns 2376 * k / 55 degrees cut to a whole number:
    // 432, then 388 from 388.8. The cuts add up, so the wheel ends at 2372 and not 2376.
    EXPECT_FLOAT_EQ(view->getRotation(), 432 + 388 + 345 + 302 + 259 + 216 + 172 + 129 + 86 + 43);

    view->setRotation(725.5f);
    Run(20, 2);
    Seconds(6.1f);
    EXPECT_FLOAT_EQ(view->getRotation(), 725.5f + 5845);
}

TEST_F(CompActionTest, StaggeredPopInWaitsThenGrows) {
    Run(45);
    // No frame has run yet: the small scale is set by the call itself, so the view does not flash
    // at full size while it waits.
    EXPECT_FLOAT_EQ(view->getScale(), 0.01f);
    Seconds(4.4f);
    EXPECT_FLOAT_EQ(view->getScale(), 0.01f);
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(view->getScale(), 1);
}

TEST_F(CompActionTest, ForeverActionsFreezeResumeAndFlip) {
    Run(16);
    Seconds(1);
    EXPECT_NEAR(view->getScale(), 0.8f, 1e-4);
    Run(61);   // the alarm shake stops the breathing
    Seconds(0.6f);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(view->getScale(), 0.5f);

    Run(3);
    Run(87);
    const float y = view->getPositionY();
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(view->getPositionY(), y);   // frozen
    Run(80);                                     // resumes; still busy, so no hop is added
    EXPECT_EQ(view->getNumberOfRunningActions(), 1u);
    Seconds(0.1f);
    EXPECT_NE(view->getPositionY(), y);

    // Clears the hop and the 0.5 scale left by code 61, so the flip runs from 1 to -1.
    view->stopAllActions();
    view->setScale(1);
    Run(88);
    Seconds(1.1f);
    EXPECT_NEAR(view->getScaleX(), -1, 1e-4);
}

// The alarm shake draws its four points once and runs that one shake (code − 60) times.
TEST_F(CompActionTest, AlarmShakeRepeatsOneShake) {
    for (int code : {61, 62, 63}) {
        srand48(7);
        view->setPosition(home);
        ASSERT_TRUE(Run(code)) << code;
        // The ninth number of the seed's sequence if the shake drew exactly eight. Drawing afresh
        // for each repeat would have used 24 for code 63.
        const long next = lrand48();
        srand48(7);
        for (int i = 0; i < 8; i++) lrand48();  // four points, x then y
        EXPECT_EQ(next, lrand48()) << code;
        Seconds(0.5f * float(code - 60) + 0.1f);
        EXPECT_EQ(view->getNumberOfRunningActions(), 0u) << code;
        EXPECT_EQ(view->getPosition(), home) << code;
    }
}
