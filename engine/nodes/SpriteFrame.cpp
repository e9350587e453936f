/*
 * Stores which part of a texture a sprite shows, and holds a reference to that texture until it is
 * replaced or the frame is destroyed.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    // An untrimmed, unrotated frame: with no offset and the original size equal to the rectangle,
    // the sprite's quad fills its content box.
    return createAutoreleased<SpriteFrame>(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame::~SpriteFrame() { safeRelease(m_texture); }

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    assignRetained(m_texture, texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) { assignRetained(m_texture, texture); }

} // namespace engine
