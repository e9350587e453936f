#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/resources/Image.h"

namespace engine {

// A picture the GPU can draw. Made from a decoded image or raw RGBA bytes without a graphics
// context; the pixels are uploaded by the drawing backend the first time the texture is used
// on the frame thread (and again after a lost context, from the file or the kept pixels).
class Texture2D : public Ref {
public:
    enum class Filter { Linear, Nearest };

    Texture2D();
    ~Texture2D() override;

    // Takes the decoded data over: the frame-thread half of asynchronous loading. False for
    // no image or an image without pixels (nothing changes then).
    bool initWithImage(std::unique_ptr<Image> image);
    bool initWithRGBA(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Loads a picture file by resource name (through FileUtils).
    bool initWithFile(const std::string& resourceName);

    // Size in points (pixels: the game draws at one point per texture pixel).
    float contentWidth() const { return float(m_width); }
    float contentHeight() const { return float(m_height); }
    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    PixelFormat pixelFormat() const { return m_format; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    bool hasMipmaps() const { return m_mipmaps; }
    bool valid() const { return m_width > 0; }

    void setFilter(Filter f);
    Filter filter() const { return m_filter; }
    void setAliasTexParameters() { setFilter(Filter::Nearest); }
    void setAntiAliasTexParameters() { setFilter(Filter::Linear); }

    // The resolved file this texture came from, "" for pictures made in memory.
    const std::string& sourcePath() const { return m_path; }
    void setSourcePath(const std::string& fullPath) { m_path = fullPath; }
    // Makes the pixels of a picture drawn in memory again (a label's text): with one, the
    // texture lets its copy go once uploaded, as a file's does.
    using PixelSource = std::function<std::unique_ptr<Image>()>;
    void setPixelSource(PixelSource source) { m_source = std::move(source); }
    // True when the pixels can be had again after they were let go.
    bool canReload() const { return !m_path.empty() || m_source != nullptr; }
    // Reads the file again, or makes the pixels again; used after the graphics context was lost.
    bool reload();
    // Gives up reading or making the pixels again (they cannot be had any more).
    void forgetSource();

    // Backend side. name() is 0 until uploaded in the current context.
    uint32_t name() const;
    const Image* pendingImage() const { return m_image.get(); }
    void markUploaded(uint32_t glName, uint32_t generation);
    bool filterChanged() const { return m_filterDirty; }
    void clearFilterChanged() { m_filterDirty = false; }
    // Forgets the GPU object without deleting it (the context that owned it is gone).
    void forgetGpu();

    // Every texture alive in the process and the bytes of their pixels (as drawn, without
    // mipmaps): what the graphics memory holds for them, for the runner's memory figures.
    static size_t LiveCount();
    static size_t LiveBytes();

private:
    void setFrom(std::unique_ptr<Image> image);
    void setBytes(size_t bytes);

    std::unique_ptr<Image> m_image;  // until uploaded; kept for pictures made in memory without a source
    std::string m_path;
    PixelSource m_source;
    int m_width = 0, m_height = 0;
    PixelFormat m_format = PixelFormat::RGBA8888;
    bool m_premultiplied = false;
    bool m_mipmaps = false;
    Filter m_filter = Filter::Linear;
    bool m_filterDirty = false;
    uint32_t m_name = 0;
    uint32_t m_generation = 0;
    size_t m_bytes = 0;
};

} // namespace engine
