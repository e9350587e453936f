/*
 * Checks partly shown sprites and rectangular clipping, first as geometry and then as pixels. The
 * geometry test reduces a timer's triangles to an area and a bounding box, measured in fractions
 * of the sprite, and compares them with a table. The pixel tests draw a 32 x 32 frame through the
 * headless renderer and probe points on both sides of each expected edge. The frame has to be
 * stepped before it is read, and the director must drop the renderer before the local that owns it
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "RenderTest.h"

namespace {

// The bounds start inside out, so the first point replaces them. With no triangles they stay at
// 1e9 and -1e9, which is what the rows for zero percent expect.
struct Shape {
    double area = 0;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

// Adds up half the absolute cross product of each triple, so the winding of a triangle doesn't
// matter. The points (0,0), (0.5,0), (0,1) give 0.25, and two such triangles make the half bar's
// 0.5. Overlapping triangles would count twice and push the area over the expected value.
Shape shapeOf(const std::vector<engine::Vec2>& tris) {
    Shape s;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto &a = tris[i], &b = tris[i + 1], &c = tris[i + 2];
        s.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    for (const auto& p : tris) {
        s.minX = std::min(s.minX, p.x); s.maxX = std::max(s.maxX, p.x);
        s.minY = std::min(s.minY, p.y); s.maxY = std::max(s.maxY, p.y);
    }
    return s;
}

class ProgressTimerTest : public RenderTest {};

} // namespace

TEST_F(ProgressTimerTest, BarAndRadialGeometryAtZeroHalfAndFull) {
    engine::ProgressTimer* p = engine::ProgressTimer::create(engine::Sprite::create("pic/red.png"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getContentSize(), engine::Size(8, 4));
    struct Case {
        engine::ProgressTimer::Type type;
        engine::Vec2 mid, rate;
        bool reverse;
        float percent;
        double area;
        float minX, maxX, minY, maxY;
    };
    using T = engine::ProgressTimer::Type;
    // Values are fractions of the sprite with y upwards. In the row from the centre, 50 percent
    // halves both axes: 0.5 * 0.5 = 0.25, spanning 0.25 to 0.75. The radial rows pass a change
    // rate of zero and still fill, so that rate matters to bars alone.
    const Case cases[] = {
        // Left to right, as the loading bar.
        {T::Bar, {0, 0.5f}, {1, 0}, false, 0, 0, 1e9f, -1e9f, 1e9f, -1e9f},
        {T::Bar, {0, 0.5f}, {1, 0}, false, 50, 0.5, 0, 0.5f, 0, 1},
        {T::Bar, {0, 0.5f}, {1, 0}, false, 100, 1, 0, 1, 0, 1},
        // Bottom to top.
        {T::Bar, {0.5f, 0}, {0, 1}, false, 50, 0.5, 0, 1, 0, 0.5f},
        // From the centre outwards both ways.
        {T::Bar, {0.5f, 0.5f}, {1, 1}, false, 50, 0.25, 0.25f, 0.75f, 0.25f, 0.75f},
        // Radial clockwise from twelve o'clock: half is the right half.
        {T::Radial, {0.5f, 0.5f}, {0, 0}, false, 50, 0.5, 0.5f, 1, 0, 1},
        {T::Radial, {0.5f, 0.5f}, {0, 0}, false, 25, 0.25, 0.5f, 1, 0.5f, 1},
        {T::Radial, {0.5f, 0.5f}, {0, 0}, false, 100, 1, 0, 1, 0, 1},
        // Reversed (the cool-down overlay): anticlockwise, the left half.
        {T::Radial, {0.5f, 0.5f}, {0, 0}, true, 50, 0.5, 0, 0.5f, 0, 1},
        {T::Radial, {0.5f, 0.5f}, {0, 0}, true, 0, 0, 1e9f, -1e9f, 1e9f, -1e9f},
    };
    for (const auto& c : cases) {
        // One timer serves all rows, so each row sets every property; one left out would carry
        // over from the row before.
        p->setType(c.type);
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        Shape s = shapeOf(p->shownTriangles());
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " reverse " << c.reverse << " at " << c.percent);
        EXPECT_NEAR(s.area, c.area, 1e-4);
        EXPECT_NEAR(s.minX, c.minX, 1e-4); EXPECT_NEAR(s.maxX, c.maxX, 1e-4);
        EXPECT_NEAR(s.minY, c.minY, 1e-4); EXPECT_NEAR(s.maxY, c.maxY, 1e-4);
    }
    // Values outside 0 to 100 are clamped to the nearer end, not refused.
    p->setPercentage(150);
    EXPECT_FLOAT_EQ(p->getPercentage(), 100);
    p->setPercentage(-3);
    EXPECT_FLOAT_EQ(p->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, HalfBarDrawsOnlyItsHalf) {
    HeadlessRenderer h(32, 32);
    ASSERT_TRUE(h.ok());
    engine::Scene* scene = runDrawnScene(h, 32, 32);
    engine::Sprite* red = engine::Sprite::create("pic/red.png");
    engine::ProgressTimer* bar = engine::ProgressTimer::create(red);
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(50);
    bar->setScale(2);            // 16 x 8
    bar->setPosition(16, 16);    // covers x 8..24, y 12..20
    scene->addChild(bar);
    stepFrames(1);
    auto frame = h.renderer->readFrame();
    director()->setRenderer(nullptr);
    ASSERT_TRUE(frame);
    // Half of the span 8..24 ends at x 16. The probes at 9 and 15 lie inside the filled part; 17
    // and 23 lie in the rest, where the black background shows.
    EXPECT_EQ(probe(*frame, 9, 16), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 15, 16), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 17, 16), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 23, 16), rgba(0, 0, 0, 255));
}

TEST_F(ProgressTimerTest, ClippingNodeHidesChildrenOutsideItsRectangle) {
    HeadlessRenderer h(32, 32);
    ASSERT_TRUE(h.ok());
    engine::Scene* scene = runDrawnScene(h, 32, 32);
    // The rectangle is in the node's own space and moves with it, so 0..10 becomes 4..14 once the
    // node stands at x 4.
    engine::ClippingRectNode* clip = engine::ClippingRectNode::create(engine::Rect(0, 0, 10, 32));
    clip->setPosition(4, 0);  // world x 4..14
    scene->addChild(clip);
    engine::Sprite* red = engine::Sprite::create("pic/red.png");
    red->setScale(4);          // 32 x 16
    // In world space the centre is at 4 + 12 = 16, so the sprite spans x 0..32 and y 8..24. It
    // would cover all four probes below, and those at 3 and 15 are black because of the clip.
    red->setPosition(12, 16);  // in the clip's space: world x -4..28 ... cut to 4..14
    clip->addChild(red);
    stepFrames(1);
    auto frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 5, 16), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 13, 16), rgba(255, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 15, 16), rgba(0, 0, 0, 255));
    EXPECT_EQ(probe(*frame, 3, 16), rgba(0, 0, 0, 255));
    // The change shows in the next drawn frame, hence the step and second read. The probe at 20 is
    // beyond the old edge at 14.
    clip->setClippingEnabled(false);
    stepFrames(1);
    frame = h.renderer->readFrame();
    director()->setRenderer(nullptr);
    ASSERT_TRUE(frame);
    EXPECT_EQ(probe(*frame, 20, 16), rgba(255, 0, 0, 255));
}
