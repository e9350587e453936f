#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Image;

// Statistics of the last finished frame.
struct FrameStats {
    size_t quads = 0;
    size_t batches = 0;
};

// The node tree is visited into quad commands during a frame; at its end neighbouring
// commands that share texture, program, blend and clip go to the backend as one batch.
// Coordinates are world points with the origin at the bottom left of the view.
class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderBackend* backend() const { return m_backend.get(); }

    // Size of the view in points; the backend scales it to its pixels.
    void setViewSize(float width, float height);
    float viewWidth() const { return m_viewWidth; }
    float viewHeight() const { return m_viewHeight; }
    void setClearColor(float r, float g, float b, float a);

    void beginFrame();
    bool inFrame() const { return m_inFrame; }
    void addQuad(const QuadCommand& quad);
    // A quad from a local rectangle (x0,y0)-(x1,y1), its texture coordinates (u0,v0) at the
    // bottom left to (u1,v1) at the top right, and a node-to-world transform a b c d tx ty.
    void addRect(const float transform[6], float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1, const uint8_t rgba[4], Texture2D* texture, ShaderProgram* program, BlendFunc blend);
    // The same with each corner's texture coordinate given (u,v pairs: bottom left,
    // bottom right, top left, top right), for rotated and flipped pictures.
    void addRect(const AffineTransform& m, float x0, float y0, float x1, float y1, const float uv[8],
                 const uint8_t rgba[4], Texture2D* texture, ShaderProgram* program, BlendFunc blend);
    // Clipping: what is added until the matching pop is cut to the rectangle (intersected
    // with any outer clip). Rectangles are in world points.
    void pushClip(const ClipRect& rect);
    void popClip();
    bool clipping() const { return !m_clips.empty(); }
    void endFrame();

    // Commands of the frame being built, or of the last one after endFrame.
    const std::vector<QuadCommand>& commands() const { return m_commands; }
    const FrameStats& lastFrame() const { return m_stats; }

    // The last finished frame read back from the backend (top row first), or as a PNG file.
    std::unique_ptr<Image> readFrame();
    bool saveScreenshot(const std::string& pngPath);

    // Quads that may share one draw: the batching rule, shared by every backend.
    static bool sameBatch(const QuadCommand& a, const QuadCommand& b);
    static constexpr size_t kMaxBatchQuads = 16383;  // 16-bit indices

private:
    std::unique_ptr<RenderBackend> m_backend;
    float m_viewWidth = 960, m_viewHeight = 640;
    float m_clear[4] = {0, 0, 0, 1};
    bool m_inFrame = false;
    std::vector<QuadCommand> m_commands;
    std::vector<ClipRect> m_clips;
    FrameStats m_stats;
};

} // namespace engine
