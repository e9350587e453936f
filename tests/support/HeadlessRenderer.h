#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/GLES2Backend.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"

// A renderer over the headless GLES2 backend whose view is one point per pixel.
struct HeadlessRenderer {
    engine::GLES2Backend* backend = nullptr;
    std::unique_ptr<engine::Renderer> renderer;

    HeadlessRenderer(int width, int height) {
        auto b = engine::GLES2Backend::createHeadless(width, height);
        backend = b.get();
        if (!b) return;
        renderer.reset(new engine::Renderer(std::move(b)));
        renderer->setViewSize(float(width), float(height));
    }
    bool ok() const { return renderer != nullptr; }
};

using Rgba = std::array<int, 4>;
inline Rgba rgba(int r, int g, int b, int a) { return {r, g, b, a}; }

// Pixel at world point (x, y) of a frame read back (y up from the bottom row).
inline Rgba probe(const engine::Image& frame, int x, int y) {
    uint8_t px[4] = {0, 0, 0, 0};
    frame.pixelRGBA(x, frame.height() - 1 - y, px);
    return {px[0], px[1], px[2], px[3]};
}
