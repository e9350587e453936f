#pragma once
#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class ShaderProgram;
class SpriteFrame;
class Texture2D;

// A node that shows a rectangle of a texture (or a sheet frame, trimmed and possibly
// rotated in its texture), mirrored by the flip flags, tinted by its displayed colour and
// opacity, drawn with its own shader program when it has one.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool init(const std::string& file) { return initWithFile(file); }
    bool init(const std::string& file, const Rect& rect) { return initWithFile(file, rect); }
    bool init(Texture2D* texture) { return initWithTexture(texture); }
    bool init(Texture2D* texture, const Rect& rect, bool rotated) { return initWithTexture(texture, rect, rotated); }
    bool init(SpriteFrame* frame) { return initWithSpriteFrame(frame); }
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // A new texture keeps the rectangle unless the sprite had none, then it shows all of it.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame of what is shown now (autoreleased).
    SpriteFrame* getSpriteFrame() const;

    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;

    // Retained; null draws with the standard program.
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return m_program; }
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    // Local corners (x0, y0, x1, y1) and texture coordinates (as Renderer::addRect takes
    // them) of the drawn quad; false when there is nothing to draw.
    bool quadGeometry(float local[4], float uv[8]) const;
    // Colour of the vertices: displayed colour and opacity, premultiplied like the texture.
    void vertexColor(uint8_t rgba[4]) const;

protected:
    void updateOffset();

    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;   // frame offset, points
    Vec2 m_offsetPosition;    // where the trimmed quad starts in the content box
    ShaderProgram* m_program = nullptr;
    BlendFunc m_blend = BlendFunc::premultiplied();
    bool m_blendSet = false;
};

} // namespace engine
