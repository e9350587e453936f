/*
 * Plain value types for 2D work: points, sizes, rectangles, byte and float colours, and an affine
 * map. Rect is made of a Vec2 and a Size, and its edge getters feed the hit test, the overlap test
 * and the union. AffineTransform carries points, sizes and rectangles from one coordinate space to
 * another, and concat joins several maps into one. Constructors store what they are given, so
 * negative sizes and NaN pass straight through.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// Points and sizes are in engine points, origin bottom left, y upwards.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught: with the usual IEEE floats the components become infinite or
    // NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison. Values that went through different arithmetic can differ in their last
    // bits; equalsWithin is the one with a tolerance.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Tested per axis, not by distance: with eps 1, (0, 0) and (1, 1) match although they lie
    // about 1.41 apart. A NaN coordinate fails the test.
    bool equalsWithin(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

// The max edges are derived from origin and size on each call, so changing the origin moves the
// whole rectangle. A negative width puts the max edge left of the min edge, and containsPoint is
// then false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside, so adjacent rectangles both hold a point on their border.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges do not count as an overlap.
    constexpr bool intersects(const Rect& r) const {
        // A gap on one axis is enough to rule out an overlap. (0, 0, 10, 10) and (10, 0, 5, 5)
        // only touch, since 10 <= 10. A zero-sized rectangle strictly inside another does count as
        // overlapping it.
        return !(getMaxX() <= r.getMinX() || r.getMaxX() <= getMinX() || getMaxY() <= r.getMinY() ||
                 r.getMaxY() <= getMinY());
    }
    Rect unionWith(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Explicit, so a byte colour does not turn into a float one unnoticed. Dividing by 255 maps 0
    // to 0, 51 to 0.2 and 255 to exactly 1.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Color3B has no alpha, so it comes separately and is scaled alike: 128 becomes about 0.502.
    constexpr Color4F(const Color3B& c, uint8_t alpha)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(alpha / 255.f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the unit vector along x ends up, (c, d) the
    // one along y.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise, in degrees, as node rotation is.
    static AffineTransform rotation(float degrees);

    // The transform that applies *this first and then `next`.
    AffineTransform concat(const AffineTransform& next) const;
    // Inverse; a singular transform (a zero scale) inverts to identity.
    AffineTransform invert() const;
    // Scale 2 with translation (3, 4) maps (1, 1) to (5, 6).
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves the translation out, as a size has no position. Signs are kept: a clockwise turn of
    // 90 degrees makes (2, 1) about (1, -2), so take applyRect where bounds are needed.
    constexpr Size applySize(const Size& s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // Axis-aligned bounds of the transformed rectangle.
    Rect applyRect(const Rect& r) const;
    // All six numbers must match exactly. rotation(360) does not pass, because its sine comes out
    // tiny rather than zero.
    bool isIdentity() const { return *this == identity(); }

    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

} // namespace engine
