#pragma once
#include "engine/base/Geometry.h"

namespace engine {

// One finger: its id and its locations in world points (origin bottom left, y up).
class Touch {
public:
    Touch() = default;
    Touch(int id, const Vec2& location) : m_id(id), m_start(location), m_previous(location), m_location(location) {}

    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    // A new location; the current one becomes the previous one.
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id = 0;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

} // namespace engine
