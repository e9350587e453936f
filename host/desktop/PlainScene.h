#pragma once
#include <cstdint>

namespace engine {
class Renderer;
}

namespace host {

// What the runner shows until the client's own start-up takes over: a panel in the middle
// of the view with a bar filling once every three seconds, and the last touch marked.
class PlainScene {
public:
    PlainScene(float width, float height) : m_width(width), m_height(height) {}

    void update(uint32_t nowMs);
    void draw(engine::Renderer& renderer) const;
    // A touch at view points (origin top left), or none.
    void touch(float x, float y) {
        m_touchX = x;
        m_touchY = y;
        m_touched = true;
    }

    static constexpr uint8_t kBackground[4] = {20, 23, 36, 255};
    static constexpr uint8_t kPanel[4] = {51, 61, 92, 255};
    static constexpr uint8_t kBar[4] = {230, 158, 46, 255};

private:
    float m_width, m_height;
    float m_fill = 0;  // 0..1
    uint32_t m_startMs = 0;
    bool m_started = false;
    bool m_touched = false;
    float m_touchX = 0, m_touchY = 0;
};

} // namespace host
