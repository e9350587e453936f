#pragma once
#include <cstdint>

namespace engine {

class Texture2D;
class ShaderProgram;

// One corner of a quad as the GPU takes it: world position in points, colour, texture coordinate.
struct QuadVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// GL blend factors by value, so the null backend needs no GL headers.
struct BlendFunc {
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

    static constexpr uint32_t ZERO = 0, ONE = 1, SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303,
                              DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307;
    static BlendFunc premultiplied() { return {ONE, ONE_MINUS_SRC_ALPHA}; }
    static BlendFunc straight() { return {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}; }
    static BlendFunc additive() { return {SRC_ALPHA, ONE}; }
    static BlendFunc disabled() { return {ONE, ZERO}; }
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

// Clip rectangle in world points (origin bottom left).
struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// One textured quad of a frame. Corners: 0 bottom left, 1 bottom right, 2 top left, 3 top right.
struct QuadCommand {
    QuadVertex v[4];
    Texture2D* texture = nullptr;       // null draws the colour alone
    ShaderProgram* program = nullptr;   // null uses the standard position-texture-colour program
    BlendFunc blend;
    bool clipped = false;
    ClipRect clip;
    // What the quad was built from, kept for logic tests and debugging.
    float transform[6] = {1, 0, 0, 1, 0, 0};  // a b c d tx ty
    uint8_t color[4] = {255, 255, 255, 255};  // colour with opacity applied as alpha
};

} // namespace engine
