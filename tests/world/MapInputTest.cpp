/*
 * Checks the two ways a finger steers on the map: swipes read by HandSignCmd and the on-screen
 * stick of ControlLayer. Swipe points go in one at a time through AddPtCheck, which returns a
 * direction code once a stroke is complete and 0 until then, with the test clock deciding whether
 * a point still belongs to the stroke. Stick touches are placed relative to its centre and run
 * through began, moved and ended.
 */
#include <gtest/gtest.h>

#include "core/DisplayGlobals.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "support/TestClock.h"
#include "world/ControlLayer.h"
#include "world/HandSignCmd.h"

namespace {

TEST(HandSignCmdTest, StrokesAreRecognisedByTheirSegments) {
    TestClock clock;
    HandSignCmd h;
    EXPECT_EQ(h.AddPtCheck(0, 0), 0);
    EXPECT_EQ(h.AddPtCheck(10, 1), 0);
    EXPECT_EQ(h.AddPtCheck(20, 2), 0);
    EXPECT_EQ(h.AddPtCheck(31, 3), 1);
    EXPECT_TRUE(h.points.empty());
    h.AddPtCheck(0, 0);
    h.AddPtCheck(20, 0);
    // The stroke as a whole runs diagonally but neither segment does, so it yields no code. It is
    // still used up: the points are cleared and the next one starts afresh.
    EXPECT_EQ(h.AddPtCheck(20, 20), 0);   // a diagonal stroke of straight segments
    EXPECT_TRUE(h.points.empty());
    h.AddPtCheck(0, 0);
    clock.advanceMs(900);
    // Had (0, 0) still counted, these 40 units would already have given code 4.
    EXPECT_EQ(h.AddPtCheck(0, 40), 0);    // a new stroke begins with this point
    EXPECT_EQ(h.AddPtCheck(-2, 80), 4);
}

TEST(HandSignTest, CodesOfInjectedSwipes) {
    struct Case {
        std::vector<std::pair<int, int>> points;
        std::vector<int> codes;   // result after each point
    } cases[] = {
        {{{0, 0}, {10, 1}, {20, 2}, {31, 3}}, {0, 0, 0, 1}},
        {{{0, 0}, {40, 0}}, {0, 1}},
        {{{0, 0}, {-40, 0}}, {0, 2}},
        {{{0, 0}, {0, -40}}, {0, 3}},
        {{{0, 0}, {0, 40}}, {0, 4}},
        {{{0, 0}, {-30, 30}}, {0, 5}},
        {{{0, 0}, {30, 30}}, {0, 6}},
        {{{0, 0}, {-30, -30}}, {0, 7}},
        {{{0, 0}, {30, -30}}, {0, 8}},
        {{{0, 0}, {20, 0}, {20, 20}}, {0, 0, 0}},   // code 6, but its segments are 1 and 4
        {{{0, 0}, {2, 1}, {30, 1}}, {0, 0, 0}},     // 30 long: too short
    };
    TestClock clock;
    for (const Case& c : cases) {
        HandSignCmd sign;
        std::vector<int> got;
        for (auto p : c.points) {
            // At 10 ms a point, even the longest case takes far less than the 800 ms that would
            // split it.
            clock.advanceMs(10);
            got.push_back(sign.AddPtCheck(p.first, p.second));
        }
        EXPECT_EQ(got, c.codes) << "first point " << c.points.back().first << "," << c.points.back().second;
    }
}

TEST(HandSignTest, StrokeStartsAgainAfter800Ms) {
    TestClock clock;
    HandSignCmd sign;
    EXPECT_EQ(sign.AddPtCheck(0, 0), 0);
    clock.advanceMs(801);
    EXPECT_EQ(sign.AddPtCheck(40, 0), 0);   // the second point starts a new stroke
    EXPECT_EQ(sign.points.size(), 1u);
    // Exactly 800 ms still continues the stroke, while 801 above did not. The distance counts from
    // (40, 0), the point that began the new stroke.
    clock.advanceMs(800);
    EXPECT_EQ(sign.AddPtCheck(80, 0), 1);
}

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pix = g_nDFScreenPix;
        m_w = nowRateW;
        m_h = nowRateH;
        g_nDFScreenPix = 2;
        // Set before create(), so the stick is built under known screen values whatever ran
        // earlier.
        nowRateW = nowRateH = 0;
        stick = ControlLayer::create();
        ASSERT_NE(stick, nullptr);
        // The stick has no parent node to hold it, so the fixture keeps its own reference until
        // TearDown.
        stick->retain();
    }
    void TearDown() override {
        stick->release();
        g_nDFScreenPix = m_pix;
        nowRateW = m_w;
        nowRateH = m_h;
    }
    engine::Touch At(float dx, float dy) const {
        return engine::Touch(1, engine::Vec2(stick->centre.x + dx, stick->centre.y + dy));
    }

    ControlLayer* stick = nullptr;

private:
    int m_pix = 2;
    float m_w = 0, m_h = 0;
};

// The limit is on the squared distance, so the radius is about 35.4: 35 is claimed and 36 is not.
TEST_F(JoystickTest, ClaimsWithinItsRadiusOnly) {
    EXPECT_EQ(stick->centre.x, 75.0f);
    EXPECT_EQ(stick->centre.y, 65.0f);
    engine::Touch far = At(36, 0);   // 1296 >= 1250
    EXPECT_FALSE(stick->onTouchBegan(&far));
    EXPECT_EQ(stick->touched, 0);
    engine::Touch near = At(35, 0);  // 1225 < 1250
    EXPECT_TRUE(stick->onTouchBegan(&near));
    EXPECT_EQ(stick->touched, 1);
    EXPECT_EQ(stick->offsetLength, 35);
    stick->setVisible(false);
    EXPECT_FALSE(stick->onTouchBegan(&near)) << "hidden by the HUD";
}

TEST_F(JoystickTest, DragIsClampedAndReleaseKeepsTheTouchedFlag) {
    engine::Touch t = At(10, 0);
    ASSERT_TRUE(stick->onTouchBegan(&t));
    // A pull of (100, 0) is cut to length 35 in the same direction, and the knob stops there too.
    t.moveTo(engine::Vec2(stick->centre.x + 100, stick->centre.y));
    stick->onTouchMoved(&t);
    EXPECT_EQ(stick->offsetLength, 35);
    EXPECT_FLOAT_EQ(stick->offset.x, 35.0f);
    EXPECT_FLOAT_EQ(stick->offset.y, 0.0f);
    EXPECT_FLOAT_EQ(stick->knob->getPosition().x, stick->centre.x + 35);
    stick->onTouchEnded(&t);
    EXPECT_EQ(stick->offsetLength, 0);
    // The flag outlives the release on purpose: touched with a length of 0 is how the map layer
    // sees that the stick was let go, and it orders one stop before clearing the flag.
    EXPECT_EQ(stick->touched, 1);
    EXPECT_EQ(stick->knob->getOpacity(), ControlLayer::kIdleOpacity);
}

} // namespace
