/*
 * Turns a texture rectangle or sheet frame into one textured quad. The init variants end in
 * setTexture() and setTextureRect(), or in setSpriteFrame(), which fix the texture, rectangle,
 * content size and offset. The flip setters and setTextureRect() recompute the offset through
 * updateOffset(). draw() combines quadGeometry() and vertexColor() and hands the result to the
 * renderer; both are public, so other nodes can draw the sprite in pieces.
 */
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }
Sprite* Sprite::create(const std::string& file) { return createAutoreleased<Sprite>(file); }
Sprite* Sprite::create(const std::string& file, const Rect& rect) { return createAutoreleased<Sprite>(file, rect); }
Sprite* Sprite::createWithTexture(Texture2D* texture) { return createAutoreleased<Sprite>(texture); }
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleased<Sprite>(texture, rect, rotated);
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createAutoreleased<Sprite>(frame); }

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // An unknown name yields a log line and null, so callers must check the result.
    if (!frame) {
        logf(LogLevel::Warn, "sprite: no frame %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
    safeRelease(m_texture);
    safeRelease(m_program);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    return initWithTexture(tex);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    return initWithTexture(tex, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // The check has to come first because the texture's size is read to build the rectangle.
    if (!texture) return false;
    return initWithTexture(texture, Rect(0, 0, texture->contentWidth(), texture->contentHeight()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    setTexture(texture);
    // This must follow setTexture(), which gives a sprite without a rectangle the whole texture.
    // Passing rect.size as the untrimmed size means no margin is added around the quad.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    bool hadRect = m_rect.size.width > 0 || m_rect.size.height > 0;
    assignRetained(m_texture, texture);
    // The blend follows the texture's alpha kind until setBlendFunc() is called; after that the
    // chosen one stays. No texture counts as premultiplied.
    if (!m_blendSet)
        m_blend = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::straight() : BlendFunc::premultiplied();
    if (texture && !hadRect) setTextureRect(Rect(0, 0, texture->contentWidth(), texture->contentHeight()));
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    // Comes last because it reads the rectangle and the content size set just above.
    updateOffset();
}

void Sprite::updateOffset() {
    Vec2 rel = m_unflippedOffset;
    if (isFlippedX()) rel.x = -rel.x;
    if (isFlippedY()) rel.y = -rel.y;
    const Size& cs = getContentSize();
    // The frame offset is measured between centres, so half the trimmed margin turns it into a
    // lower left corner. Content 100 x 80, rectangle 60 x 40 and offset (5, -3) give (25, 17);
    // flipped in x, the offset becomes -5 and the result (15, 17).
    m_offsetPosition = Vec2(rel.x + (cs.width - m_rect.size.width) / 2, rel.y + (cs.height - m_rect.size.height) / 2);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Set before setTextureRect() below, whose updateOffset() call uses it.
    m_unflippedOffset = frame->getOffset();
    if (frame->getTexture() != m_texture) {
        // Assigned directly, since the frame brings its own rectangle and setTexture()'s
        // whole-texture default is not wanted. The blend rule is therefore repeated here.
        assignRetained(m_texture, frame->getTexture());
        if (!m_blendSet && m_texture)
            m_blend = m_texture->hasPremultipliedAlpha() ? BlendFunc::premultiplied() : BlendFunc::straight();
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // The original size is not compared: frames that differ only in that count as the same.
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated && frame->getOffset() == m_unflippedOffset;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::create(m_texture, m_rect, m_rectRotated, m_unflippedOffset, getContentSize());
}

void Sprite::setFlippedX(bool flipped) {
    // The base call must store the flag first, as updateOffset() reads it back through
    // isFlippedX().
    Node::setFlippedX(flipped);
    updateOffset();
}

void Sprite::setFlippedY(bool flipped) {
    Node::setFlippedY(flipped);
    updateOffset();
}

void Sprite::setShaderProgram(ShaderProgram* program) { assignRetained(m_program, program); }

void Sprite::setBlendFunc(const BlendFunc& blend) {
    m_blend = blend;
    m_blendSet = true;
}

bool Sprite::quadGeometry(float local[4], float uv[8]) const {
    // Refusing an empty texture also protects the divisions by its width and height below.
    if (!m_texture || m_texture->pixelsWide() <= 0 || m_texture->pixelsHigh() <= 0) return false;
    local[0] = m_offsetPosition.x;
    local[1] = m_offsetPosition.y;
    local[2] = m_offsetPosition.x + m_rect.size.width;
    local[3] = m_offsetPosition.y + m_rect.size.height;
    const float tw = float(m_texture->pixelsWide()), th = float(m_texture->pixelsHigh());
    const Rect& r = m_rect;
    if (m_rectRotated) {
        // Stored turned a quarter: the picture's width runs down the texture.
        float left = r.origin.x / tw, right = (r.origin.x + r.size.height) / tw;
        float top = r.origin.y / th, bottom = (r.origin.y + r.size.width) / th;
        // For a 64 x 32 picture at the origin of a 128 x 128 texture, right is 0.25 and bottom
        // 0.5. Moving right in the picture moves from top to bottom in the texture, so a
        // horizontal flip swaps top and bottom, and a vertical one left and right.
        if (isFlippedX()) std::swap(top, bottom);
        if (isFlippedY()) std::swap(left, right);
        const float c[8] = {left, top, left, bottom, right, top, right, bottom};
        std::copy(c, c + 8, uv);
    } else {
        float left = r.origin.x / tw, right = (r.origin.x + r.size.width) / tw;
        float top = r.origin.y / th, bottom = (r.origin.y + r.size.height) / th;
        if (isFlippedX()) std::swap(left, right);
        if (isFlippedY()) std::swap(top, bottom);
        // Pairs run lower left, lower right, upper left, upper right. Texture rows count downwards
        // while the node's y goes up, so the lower corners take bottom.
        const float c[8] = {left, bottom, right, bottom, left, top, right, top};
        std::copy(c, c + 8, uv);
    }
    return true;
}

void Sprite::vertexColor(uint8_t rgba[4]) const {
    const Color3B& c = getDisplayedColor();
    const unsigned o = getDisplayedOpacity();
    // Colour must be scaled by opacity only when the texture's is: red 200 at opacity 128 becomes
    // 100 for premultiplied textures and stays 200 for straight ones.
    const bool pre = !m_texture || m_texture->hasPremultipliedAlpha();
    rgba[0] = pre ? uint8_t(c.r * o / 255) : c.r;
    rgba[1] = pre ? uint8_t(c.g * o / 255) : c.g;
    rgba[2] = pre ? uint8_t(c.b * o / 255) : c.b;
    rgba[3] = uint8_t(o);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    float local[4], uv[8];
    if (!renderer || !quadGeometry(local, uv)) return;
    uint8_t rgba[4];
    vertexColor(rgba);
    renderer->addRect(nodeToWorld, local[0], local[1], local[2], local[3], uv, rgba, m_texture, m_program, m_blend);
}

} // namespace engine
