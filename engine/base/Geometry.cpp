/*
 * Computes rectangle unions and bounds, and the affine maps that need trigonometry, a matrix
 * product or an inverse. Nothing here keeps state: each method returns a new value.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// An empty rectangle still counts through its origin: Rect() joined with (10, 10, 5, 5) gives (0,
// 0, 15, 15).
Rect Rect::unionWith(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotation(float degrees) {
    const double rad = double(degrees) * kPi / 180.0;
    const float cs = float(std::cos(rad));
    const float sn = float(std::sin(rad));
    // y points up, so a clockwise turn maps (1, 0) to (cos, -sin).
    return {cs, -sn, sn, cs, 0, 0};
}

// The first translation passes through the second map: translation(1, 0) followed by scaling(2, 2)
// moves by 2.
AffineTransform AffineTransform::concat(const AffineTransform& n) const {
    return {a * n.a + b * n.c,         a * n.b + b * n.d,         c * n.a + d * n.c,
            c * n.b + d * n.d,         tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    // Also catches an overflowed or NaN determinant before the division below.
    if (det == 0.f || !std::isfinite(det)) return identity();
    const float inv = 1.f / det;
    return {d * inv,  -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// A turn can make any corner the extreme one, so all four are mapped: (0, 0, 2, 1) turned by 90
// degrees gives about (0, -2, 1, 2).
Rect AffineTransform::applyRect(const Rect& r) const {
    const Vec2 p1 = apply({r.getMinX(), r.getMinY()});
    const Vec2 p2 = apply({r.getMaxX(), r.getMinY()});
    const Vec2 p3 = apply({r.getMinX(), r.getMaxY()});
    const Vec2 p4 = apply({r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
