/*
 * Collects transformed quads into one list per frame and hands them to the backend in runs that
 * can share a draw. Quads are accepted only between beginFrame and endFrame, and each is stamped
 * with the innermost clip as it is added. Nothing reaches the backend until endFrame, which cuts
 * the list into batches without reordering it, so overlapping quads keep their paint order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/Image.h"

namespace engine {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : m_backend(std::move(backend)) {
    if (m_backend) RenderBackend::setActive(m_backend.get());
}

Renderer::~Renderer() {
    if (m_backend && RenderBackend::active() == m_backend.get()) RenderBackend::setActive(nullptr);
}

void Renderer::setViewSize(float width, float height) {
    m_viewWidth = width;
    m_viewHeight = height;
}

void Renderer::setClearColor(float r, float g, float b, float a) {
    m_clear[0] = r; m_clear[1] = g; m_clear[2] = b; m_clear[3] = a;
}

void Renderer::beginFrame() {
    m_commands.clear();
    m_clips.clear();
    m_inFrame = true;
}

// Overwrites the clipped flag the caller passed. Without an open clip the old rectangle stays in
// the copy, which is harmless because sameBatch compares rectangles only for clipped quads.
void Renderer::addQuad(const QuadCommand& quad) {
    if (!m_inFrame) return;
    m_commands.push_back(quad);
    QuadCommand& q = m_commands.back();
    q.clipped = !m_clips.empty();
    if (q.clipped) q.clip = m_clips.back();
}

void Renderer::addRect(const float m[6], float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                       const uint8_t rgba[4], Texture2D* texture, ShaderProgram* program, BlendFunc blend) {
    QuadCommand q;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        // With m = {2, 0, 0, 2, 10, 20}, the local corner (5, 0) lands at (20, 20).
        q.v[i].x = m[0] * xs[i] + m[2] * ys[i] + m[4];
        q.v[i].y = m[1] * xs[i] + m[3] * ys[i] + m[5];
        q.v[i].r = rgba[0]; q.v[i].g = rgba[1]; q.v[i].b = rgba[2]; q.v[i].a = rgba[3];
        q.v[i].u = us[i];
        q.v[i].v = vs[i];
    }
    std::copy(m, m + 6, q.transform);
    std::copy(rgba, rgba + 4, q.color);
    q.texture = texture;
    q.program = program;
    q.blend = blend;
    addQuad(q);
}

void Renderer::addRect(const AffineTransform& t, float x0, float y0, float x1, float y1, const float uv[8],
                       const uint8_t rgba[4], Texture2D* texture, ShaderProgram* program, BlendFunc blend) {
    const float m[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    addRect(m, x0, y0, x1, y1, 0, 0, 1, 1, rgba, texture, program, blend);
    // Outside a frame addQuad drops the quad, and back() would then be a command of the last
    // frame.
    if (m_commands.empty() || !m_inFrame) return;
    QuadCommand& q = m_commands.back();
    for (int i = 0; i < 4; ++i) {
        q.v[i].u = uv[i * 2];
        q.v[i].v = uv[i * 2 + 1];
    }
}

void Renderer::pushClip(const ClipRect& rect) {
    ClipRect r = rect;
    // Negative sizes are turned round first, as the intersection needs x and y to be the lower
    // edges: x 50 with width -20 becomes x 30 with width 20.
    if (r.width < 0) { r.x += r.width; r.width = -r.width; }
    if (r.height < 0) { r.y += r.height; r.height = -r.height; }
    if (!m_clips.empty()) {
        const ClipRect& o = m_clips.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
        // An outer clip over x 0..100 and an inner one over 80..130 leave 80..100. Disjoint clips
        // give size 0 but are still pushed, so every push keeps its pop.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    m_clips.push_back(r);
}

void Renderer::popClip() {
    if (m_clips.empty()) {
        logf(LogLevel::Warn, "renderer: clip popped without a push");
        return;
    }
    m_clips.pop_back();
}

bool Renderer::sameBatch(const QuadCommand& a, const QuadCommand& b) {
    return a.texture == b.texture && a.program == b.program && a.blend == b.blend && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip);
}

void Renderer::endFrame() {
    if (!m_inFrame) return;
    m_inFrame = false;
    m_stats = FrameStats{};
    m_stats.quads = m_commands.size();
    if (!m_clips.empty()) {
        logf(LogLevel::Warn, "renderer: %zu clip(s) left open at the end of a frame", m_clips.size());
        m_clips.clear();
    }
    if (!m_backend || !m_backend->beginFrame(m_viewWidth, m_viewHeight, m_clear)) return;
    size_t start = 0;
    // Runs one step past the last command to flush the final run. For textures A A B, i = 2 draws
    // two quads and i = 3 draws one. An empty frame draws no batch but still begins and ends, so
    // the backend can clear.
    for (size_t i = 1; i <= m_commands.size(); ++i) {
        if (i < m_commands.size() && i - start < kMaxBatchQuads && sameBatch(m_commands[start], m_commands[i])) continue;
        if (i > start) {
            m_backend->drawBatch(&m_commands[start], i - start);
            ++m_stats.batches;
        }
        start = i;
    }
    m_backend->endFrame();
}

std::unique_ptr<Image> Renderer::readFrame() {
    return m_backend ? m_backend->readFrame() : nullptr;
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
    std::unique_ptr<Image> img = readFrame();
    return img && img->savePNG(pngPath);
}

} // namespace engine
