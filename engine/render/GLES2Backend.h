#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// OpenGL ES 2 drawing. Each batch is one indexed draw of its quads from a per-frame vertex
// buffer. Two ways to get one:
//  - createHeadless: its own EGL context on Mesa's surfaceless platform, drawing into an
//    offscreen framebuffer (tests, screenshots, benchmarks; no display needed);
//  - forCurrentContext: draws into framebuffer 0 of a context the caller made current (a
//    window); the caller presents the frame, and reads it back before presenting.
class GLES2Backend : public RenderBackend {
public:
    static std::unique_ptr<GLES2Backend> createHeadless(int pixelWidth, int pixelHeight);
    static std::unique_ptr<GLES2Backend> forCurrentContext(int pixelWidth, int pixelHeight);
    ~GLES2Backend() override;

    bool beginFrame(float viewWidth, float viewHeight, const float clear[4]) override;
    void drawBatch(const QuadCommand* quads, size_t count) override;
    void endFrame() override;
    std::unique_ptr<Image> readFrame() override;
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    bool buildProgram(ShaderProgram& program) override;
    void releaseTexture(uint32_t name) override;
    void prepareTexture(Texture2D* texture) override;
    void releaseProgram(uint32_t name) override;
    uint32_t contextGeneration() const override { return m_generation; }

    // The window changed size (windowed backends).
    void resize(int pixelWidth, int pixelHeight);
    // Call after the context was lost and a new one is current: every GPU name is forgotten
    // and textures upload again on their next use (see TextureCache::reloadAllTextures).
    void contextRecreated();
    // Blocks until the GPU has finished every command issued (benchmarks, screenshots).
    void finish();
    // Draw calls issued in the last frame.
    int drawCalls() const { return m_drawCalls; }
    // Released textures whose storage waits for an upload of the same size.
    size_t spareTextures() const { return m_spares.size(); }
    size_t keptBytes() const override { return m_spareBytes; }
    // How long a released texture's storage waits (engine clock), and the most it keeps, the
    // oldest going first: a map change releases the old map's sheets and the next one, a
    // minute on, uploads sheets of the same sizes into them instead of into fresh storage.
    static constexpr uint32_t kSpareQuietMs = 60000;
    static constexpr size_t kSpareBytes = size_t(64) << 20;
    const std::string& rendererName() const { return m_rendererName; }

private:
    GLES2Backend();
    bool initGL();
    bool createOffscreen();
    bool makeCurrent();
    uint32_t textureFor(Texture2D* texture);
    uint32_t programFor(ShaderProgram* program, int* mvpLocation, int* samplerLocation);
    void dropSpares(bool all);

    // The shape of a texture's storage: an upload of the same shape goes into a released one.
    struct Shape {
        int width = 0, height = 0;
        uint32_t format = 0, type = 0;
        size_t bytes = 0;
        bool operator==(const Shape& o) const {
            return width == o.width && height == o.height && format == o.format && type == o.type;
        }
    };
    struct Spare {
        uint32_t name;
        Shape shape;
        uint32_t releasedAt;  // engine clock, ms
    };
    std::vector<Spare>::iterator dropSpare(std::vector<Spare>::iterator spare);
    std::unordered_map<uint32_t, Shape> m_shapes;  // single-level textures uploaded here
    std::vector<Spare> m_spares;                   // oldest first
    size_t m_spareBytes = 0;

    struct Egl;
    std::unique_ptr<Egl> m_egl;  // null for a context owned by the caller
    int m_width = 0, m_height = 0;
    float m_viewWidth = 1, m_viewHeight = 1;
    uint32_t m_generation = 0;  // unique across backends, so names never cross contexts
    uint32_t m_fbo = 0, m_fboTexture = 0;
    uint32_t m_vbo = 0, m_ibo = 0;
    uint32_t m_white = 0;
    int m_drawCalls = 0;
    std::vector<uint8_t> m_vertexBytes;
    std::string m_rendererName;
};

} // namespace engine
