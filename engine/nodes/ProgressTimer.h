#pragma once
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Sprite;

// Shows part of a sprite as a bar or a circle sector. Bar: with change rate (1, 0) the
// width grows with the percentage and the height is whole; the midpoint is where the bar
// grows from ((0, 0.5) fills left to right, (0.5, 0) bottom to top). Radial: a sector
// from twelve o'clock round the midpoint, clockwise, or anticlockwise when reversed.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_rate; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    // The shown part as triangles in unit coordinates of the sprite's box (0..1 both ways,
    // y up), three points per triangle; empty at 0 %.
    std::vector<Vec2> shownTriangles() const;

private:
    Sprite* m_sprite = nullptr;
    Type m_type = Type::Radial;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1.f, 1.f};
    bool m_reverse = false;
    float m_percentage = 0.f;
};

} // namespace engine
