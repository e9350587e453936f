/*
 * Checks rectangle tests and affine transforms against small hand-worked numbers. Transforms
 * combine left to right, so a.concat(b) applies a first, and swapping the two changes the result.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(GeometryTest, RectContainsAndIntersects) {
    // Spans x 10 to 40 and y 20 to 60. Points on the border count as inside, whereas two
    // rectangles that merely share an edge do not intersect.
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{40, 60}, true}, {{25, 40}, true},
        {{9.9f, 30}, false}, {{40.1f, 30}, false}, {{20, 60.1f}, false}, {{20, 19.9f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    EXPECT_TRUE(r.intersects(Rect(39, 59, 10, 10)));
    EXPECT_FALSE(r.intersects(Rect(40, 20, 10, 10)));  // touching edge only
    EXPECT_FALSE(r.intersects(Rect(0, 0, 5, 5)));
    EXPECT_TRUE(r.intersects(Rect(0, 0, 100, 100)));  // contains it
    EXPECT_EQ(r.unionWith(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
}

TEST(GeometryTest, TransformConcatInvertApply) {
    const AffineTransform move = AffineTransform::translation(10, 5);
    const AffineTransform scale = AffineTransform::scaling(2, 3);
    // Scale first, then move.
    const Vec2 p = scale.concat(move).apply(Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 8);
    // Move first, then scale.
    const Vec2 q = move.concat(scale).apply(Vec2(1, 1));
    EXPECT_FLOAT_EQ(q.x, 22);
    EXPECT_FLOAT_EQ(q.y, 18);

    // Rotation is clockwise with y up: (1, 0) turned by 90 degrees points down.
    const Vec2 r = AffineTransform::rotation(90).apply(Vec2(1, 0));
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, -1, 1e-6);

    const AffineTransform t = AffineTransform::rotation(30).concat(scale).concat(move);
    const Vec2 back = t.invert().apply(t.apply(Vec2(7, -3)));
    EXPECT_NEAR(back.x, 7, 1e-4);
    EXPECT_NEAR(back.y, -3, 1e-4);
    // A zero scale flattens the plane and has no inverse, so the identity comes back instead of a
    // division by zero.
    EXPECT_TRUE(AffineTransform::scaling(0, 1).invert().isIdentity());

    // The turn maps (x, y) to (y, -x), so x covers 0 to 20 and y covers -10 to 0: width and height
    // swap and the origin drops to -10.
    const Rect bounds = AffineTransform::rotation(90).applyRect(Rect(0, 0, 10, 20));
    EXPECT_NEAR(bounds.origin.x, 0, 1e-5);
    EXPECT_NEAR(bounds.origin.y, -10, 1e-5);
    EXPECT_NEAR(bounds.size.width, 20, 1e-5);
    EXPECT_NEAR(bounds.size.height, 10, 1e-5);
}
