/*
 * Cuts a retained sprite's box into triangles for the current percentage and draws them with the
 * sprite's own texture, program and blend. The setters only store clamped settings. On each draw,
 * shownTriangles() turns them into points of a unit box, and draw() maps these onto the sprite's
 * quad. That split keeps the shape independent of the sprite's size, trimming and sheet rotation.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Clockwise angle from straight up, in [0, 2 pi).
double clockAngle(double dx, double dy) {
    // The arguments are swapped against the usual atan2(y, x), which moves zero to straight up and
    // makes angles grow clockwise: (1, 0) gives a quarter turn. Negative results, from the left
    // half, are lifted by a full turn.
    double a = std::atan2(dx, dy);
    return a < 0 ? a + kTwoPi : a;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

ProgressTimer::~ProgressTimer() { safeRelease(m_sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    assignRetained(m_sprite, sprite);
    // The box size is read from the sprite here and draw() scales by it, so call this again after
    // the sprite's size changes.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    // Keeping the midpoint inside the unit box means a ray from it meets the box's edge at a
    // distance of zero or more, which the radial walk relies on.
    m_midpoint = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    m_rate = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
}

void ProgressTimer::setPercentage(float p) { m_percentage = std::clamp(p, 0.f, 100.f); }

std::vector<Vec2> ProgressTimer::shownTriangles() const {
    std::vector<Vec2> tris;
    const float alpha = m_percentage / 100.f;
    if (alpha <= 0.f) return tris;
    if (m_type == Type::Bar) {
        // Along an axis with rate 1 the shown length follows the percentage; with rate 0 it
        // is whole. The midpoint decides which part of the free length stays hidden.
        float fx = m_rate.x * alpha + (1.f - m_rate.x), fy = m_rate.y * alpha + (1.f - m_rate.y);
        Vec2 mid = m_reverse ? Vec2(1.f - m_midpoint.x, 1.f - m_midpoint.y) : m_midpoint;
        // The hidden length, 1 - fx, is split by the midpoint. At 25 % with rate (1, 0), fx is
        // 0.25 and fy is 1: midpoint x 0 shows 0 to 0.25, x 0.5 shows 0.375 to 0.625, and x 0
        // reversed shows 0.75 to 1.
        float x0 = mid.x * (1.f - fx), y0 = mid.y * (1.f - fy);
        float x1 = x0 + fx, y1 = y0 + fy;
        tris = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
        return tris;
    }
    // Radial: walk the box's edge clockwise (mirrored when reversed) from twelve o'clock.
    const Vec2 c = m_midpoint;
    const double sweep = double(alpha) * kTwoPi;
    const float sx = m_reverse ? -1.f : 1.f;
    auto angleOf = [&](const Vec2& p) { return clockAngle(sx * (p.x - c.x), p.y - c.y); };
    auto edgeAt = [&](double angle) {
        double dx = std::sin(angle) * sx, dy = std::cos(angle);
        double t = 1e30;
        // The nearest side the ray heads for gives t. Directions within 1e-9 of parallel to a side
        // skip it, which avoids dividing by almost zero.
        if (dx > 1e-9) t = std::min(t, (1.0 - c.x) / dx);
        if (dx < -1e-9) t = std::min(t, (0.0 - c.x) / dx);
        if (dy > 1e-9) t = std::min(t, (1.0 - c.y) / dy);
        if (dy < -1e-9) t = std::min(t, (0.0 - c.y) / dy);
        return Vec2(float(c.x + t * dx), float(c.y + t * dy));
    };
    std::vector<std::pair<double, Vec2>> corners;
    for (Vec2 p : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        // A corner that is the midpoint itself has no direction, so it cannot be a rim point.
        if (p == c) continue;
        double a = angleOf(p);
        if (a > 1e-9 && a < sweep) corners.push_back({a, p});
    }
    // The fan needs its rim in sweep order, but the listed order changes with the midpoint and
    // with mirroring: reversed, (0, 1) comes first.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> rim;
    rim.push_back(edgeAt(0));
    for (const auto& k : corners) rim.push_back(k.second);
    // From the centre at 50 % the rim is (0.5, 1), (1, 1), (1, 0), (0.5, 0), which makes three
    // triangles. The limit just below a full turn keeps the end ray from starting over, and at 100
    // % the last point is set to the first to close the gap.
    rim.push_back(edgeAt(std::min(sweep, kTwoPi - 1e-7)));
    if (alpha >= 1.f) rim.back() = rim.front();
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back(c);
        tris.push_back(rim[i]);
        tris.push_back(rim[i + 1]);
    }
    return tris;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    float local[4], uv[8];
    if (!renderer || !m_sprite || !m_sprite->quadGeometry(local, uv)) return;
    std::vector<Vec2> tris = shownTriangles();
    if (tris.empty()) return;
    uint8_t rgba[4];
    m_sprite->vertexColor(rgba);
    // The sprite's own colour and opacity, times this node's opacity.
    const unsigned o = getDisplayedOpacity();
    for (auto& ch : rgba) ch = uint8_t(ch * o / 255);
    // Unit box -> the sprite's quad in this node: position and texture coordinate are
    // bilinear over the quad's corners (so rotated sheet frames map right).
    const Size& cs = getContentSize();
    auto place = [&](const Vec2& p, QuadVertex& v) {
        float lx = p.x * cs.width, ly = p.y * cs.height;
        // tx and ty are fractions of the trimmed quad, not of the content box. Points in the
        // trimmed margin clamp to the quad's border, and a quad without width or height gives 0
        // instead of a division by zero.
        float tx = local[2] > local[0] ? (lx - local[0]) / (local[2] - local[0]) : 0.f;
        float ty = local[3] > local[1] ? (ly - local[1]) / (local[3] - local[1]) : 0.f;
        tx = std::clamp(tx, 0.f, 1.f);
        ty = std::clamp(ty, 0.f, 1.f);
        float u = (1 - tx) * (1 - ty) * uv[0] + tx * (1 - ty) * uv[2] + (1 - tx) * ty * uv[4] + tx * ty * uv[6];
        float w = (1 - tx) * (1 - ty) * uv[1] + tx * (1 - ty) * uv[3] + (1 - tx) * ty * uv[5] + tx * ty * uv[7];
        Vec2 world = nodeToWorld.apply(Vec2(std::clamp(lx, local[0], local[2]), std::clamp(ly, local[1], local[3])));
        v.x = world.x; v.y = world.y; v.u = u; v.v = w;
        v.r = rgba[0]; v.g = rgba[1]; v.b = rgba[2]; v.a = rgba[3];
    };
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        QuadCommand q;
        place(tris[i], q.v[0]);
        place(tris[i + 1], q.v[1]);
        place(tris[i + 2], q.v[2]);
        q.v[3] = q.v[2];  // a triangle: the quad's second half is degenerate
        q.texture = m_sprite->getTexture();
        q.program = m_sprite->getShaderProgram();
        q.blend = m_sprite->getBlendFunc();
        std::copy(rgba, rgba + 4, q.color);
        const float m[6] = {nodeToWorld.a, nodeToWorld.b, nodeToWorld.c, nodeToWorld.d, nodeToWorld.tx, nodeToWorld.ty};
        std::copy(m, m + 6, q.transform);
        renderer->addQuad(q);
    }
}

} // namespace engine
