#pragma once
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing: keeps the last frame's batches for logic tests and counts frames.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int pixelWidth = 960, int pixelHeight = 640) : m_width(pixelWidth), m_height(pixelHeight) {}

    bool beginFrame(float viewWidth, float viewHeight, const float clear[4]) override;
    void drawBatch(const QuadCommand* quads, size_t count) override;
    void endFrame() override { ++m_frames; }
    std::unique_ptr<Image> readFrame() override;
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }

    int frames() const { return m_frames; }
    // Quads of the last frame in draw order, and the size of each of its batches.
    const std::vector<QuadCommand>& quads() const { return m_quads; }
    const std::vector<size_t>& batches() const { return m_batches; }

private:
    int m_width, m_height;
    int m_frames = 0;
    std::vector<QuadCommand> m_quads;
    std::vector<size_t> m_batches;
};

} // namespace engine
