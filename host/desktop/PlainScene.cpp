#include "PlainScene.h"

#include "engine/render/Renderer.h"

namespace host {

namespace {
const float kIdentity[6] = {1, 0, 0, 1, 0, 0};
const uint8_t kTouchMark[4] = {240, 240, 240, 255};
}

void PlainScene::update(uint32_t nowMs) {
    if (!m_started) {
        m_started = true;
        m_startMs = nowMs;
    }
    m_fill = static_cast<float>((nowMs - m_startMs) % 3000u) / 3000.0f;
}

void PlainScene::draw(engine::Renderer& r) const {
    const auto blend = engine::BlendFunc::premultiplied();
    // Panel: the middle half of the width, the middle third of the height.
    const float px0 = m_width / 4, px1 = m_width * 3 / 4;
    const float py0 = m_height / 3, py1 = m_height * 2 / 3;
    r.addRect(kIdentity, px0, py0, px1, py1, 0, 0, 1, 1, kPanel, nullptr, nullptr, blend);
    // Bar along the panel's lower part, filling left to right.
    const float bx0 = px0 + 16, bx1 = px1 - 16;
    const float by0 = py0 + 16, by1 = py0 + 40;
    if (m_fill > 0) r.addRect(kIdentity, bx0, by0, bx0 + (bx1 - bx0) * m_fill, by1, 0, 0, 1, 1, kBar, nullptr, nullptr, blend);
    if (m_touched) {
        const float x = m_touchX, y = m_height - m_touchY;  // world y is up
        r.addRect(kIdentity, x - 6, y - 6, x + 6, y + 6, 0, 0, 1, 1, kTouchMark, nullptr, nullptr, blend);
    }
}

} // namespace host
