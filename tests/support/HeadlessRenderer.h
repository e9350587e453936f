#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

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

// The pixel of a picture the build drew (below the generated resource tree) off its middle
// by (dx, dy), y down as the picture is stored; all zero when it is missing or off it.
inline Rgba ArtPixel(const std::string& picture, int dx = 0, int dy = 0) {
    auto img = engine::Image::loadFile(std::string(DUSKMERE_GENERATED_RES) + "/" + picture);
    uint8_t px[4] = {0, 0, 0, 0};
    if (img) img->pixelRGBA(img->width() / 2 + dx, img->height() / 2 + dy, px);
    return {px[0], px[1], px[2], px[3]};
}

// The colours of the inner pixels of the part (x, y, w, h) of a picture the build drew: the
// opaque ones (alpha 250 or more) whose eight neighbours are opaque and within 6 of them on each channel, which
// a filter drawing the picture unscaled leaves within 3 of what they are. One entry per pixel.
inline std::vector<Rgba> ArtInner(const std::string& picture, int x, int y, int w, int h) {
    std::vector<Rgba> out;
    auto img = engine::Image::loadFile(std::string(DUSKMERE_GENERATED_RES) + "/" + picture);
    if (!img) return out;
    auto at = [&](int px, int py) {
        uint8_t v[4] = {0, 0, 0, 0};
        img->pixelRGBA(px, py, v);
        return Rgba{v[0], v[1], v[2], v[3]};
    };
    for (int py = y + 1; py < y + h - 1; py++)
        for (int px = x + 1; px < x + w - 1; px++) {
            const Rgba c = at(px, py);
            bool inner = c[3] >= 250;
            for (int dy = -1; inner && dy <= 1; dy++)
                for (int dx = -1; inner && dx <= 1; dx++) {
                    const Rgba n = at(px + dx, py + dy);
                    inner = n[3] >= 250 && std::abs(n[0] - c[0]) <= 6 && std::abs(n[1] - c[1]) <= 6 && std::abs(n[2] - c[2]) <= 6;
                }
            if (inner) out.push_back(c);
        }
    return out;
}
