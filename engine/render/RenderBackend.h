#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/RenderTypes.h"

namespace engine {

class Image;

// What draws a frame's batches. The renderer groups commands; the backend only draws.
class RenderBackend {
public:
    virtual ~RenderBackend();

    // Starts a frame over a view of viewWidth x viewHeight points, cleared to clear (RGBA 0..1).
    virtual bool beginFrame(float viewWidth, float viewHeight, const float clear[4]) = 0;
    // Neighbouring quads that share texture, program, blend and clip.
    virtual void drawBatch(const QuadCommand* quads, size_t count) = 0;
    virtual void endFrame() = 0;
    // The finished frame, top row first; null where nothing is drawn to read.
    virtual std::unique_ptr<Image> readFrame() = 0;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;

    // Compiles a program now when a context is current (true when fine or deferred).
    virtual bool buildProgram(ShaderProgram& program) { (void)program; return true; }
    // Objects whose GPU side must go when they do. Only the active backend is told.
    virtual void releaseTexture(uint32_t name) { (void)name; }
    // Uploads a texture ahead of its first draw (frame thread), letting its pixels go as a
    // draw would; backends that upload nothing ignore it.
    virtual void prepareTexture(Texture2D* texture) { (void)texture; }
    virtual void releaseProgram(uint32_t name) { (void)name; }
    // Bumped whenever GPU objects are lost (a new context); stale names are not used.
    virtual uint32_t contextGeneration() const { return 0; }
    // Bytes of released textures' storage held for a later upload of the same shape.
    virtual size_t keptBytes() const { return 0; }

    static RenderBackend* active() { return s_active; }
    static void setActive(RenderBackend* backend) { s_active = backend; }

private:
    static RenderBackend* s_active;
};

} // namespace engine
