/*
 * Owns a picture's pixels until they are uploaded and the GPU name afterwards, and keeps
 * process-wide totals of live textures and their bytes. New pixels enter through setFrom, which
 * drops any old GPU name; markUploaded then records the new one and may free the pixels. As names
 * are valid for one context generation, name() gives 0 when the active backend has another.
 */
#include "engine/render/Texture2D.h"

#include <atomic>

#include "engine/base/FileUtils.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
std::atomic<size_t> s_liveCount{0};
std::atomic<size_t> s_liveBytes{0};
} // namespace

Texture2D::Texture2D() { ++s_liveCount; }

size_t Texture2D::LiveCount() { return s_liveCount.load(); }
size_t Texture2D::LiveBytes() { return s_liveBytes.load(); }

// Replaces this texture's share of the total: going from 400 to 100 bytes lowers it by 300.
void Texture2D::setBytes(size_t bytes) {
    s_liveBytes += bytes;
    s_liveBytes -= m_bytes;
    m_bytes = bytes;
}

Texture2D::~Texture2D() {
    setBytes(0);
    --s_liveCount;
    RenderBackend* backend = RenderBackend::active();
    if (m_name && backend && backend->contextGeneration() == m_generation) backend->releaseTexture(m_name);
}

void Texture2D::setFrom(std::unique_ptr<Image> image) {
    if (m_name) {
        RenderBackend* backend = RenderBackend::active();
        if (backend && backend->contextGeneration() == m_generation) backend->releaseTexture(m_name);
        m_name = 0;
    }
    // Everything is read from the image before the move below, which leaves the pointer null.
    m_width = image->width();
    m_height = image->height();
    m_format = image->format();
    m_premultiplied = image->premultipliedAlpha();
    m_mipmaps = image->levels().size() > 1;
    // Multiplying before dividing keeps formats under 8 bits per pixel right: 64 x 64 at 4 bits is
    // 2048 bytes, while 4 / 8 taken first would give 0.
    setBytes(size_t(m_width) * size_t(m_height) * size_t(bitsPerPixel(m_format)) / 8);
    m_image = std::move(image);
}

bool Texture2D::initWithImage(std::unique_ptr<Image> image) {
    if (!image || !image->hasData()) return false;
    setFrom(std::move(image));
    return true;
}

bool Texture2D::initWithRGBA(const uint8_t* rgba, int width, int height, bool premultiplied) {
    return initWithImage(Image::fromRGBA(width, height, rgba, premultiplied));
}

bool Texture2D::initWithFile(const std::string& resourceName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(resourceName);
    if (path.empty()) return false;
    if (!initWithImage(Image::loadFile(path))) return false;
    m_path = path;
    return true;
}

bool Texture2D::reload() {
    // Without a source, pixels still in memory count as success, since they can be uploaded again.
    if (!canReload()) return m_image != nullptr;
    std::unique_ptr<Image> img = m_path.empty() ? m_source() : Image::loadFile(m_path);
    // Leaving before setFrom keeps the old picture and GPU name when loading fails.
    if (!img || !img->hasData()) return false;
    Filter f = m_filter;
    setFrom(std::move(img));
    m_filter = f;
    m_filterDirty = true;
    return true;
}

void Texture2D::forgetSource() {
    m_path.clear();
    m_source = nullptr;
}

void Texture2D::setFilter(Filter f) {
    if (f == m_filter) return;
    m_filter = f;
    m_filterDirty = true;
}

uint32_t Texture2D::name() const {
    RenderBackend* backend = RenderBackend::active();
    if (!backend || backend->contextGeneration() != m_generation) return 0;
    return m_name;
}

// Clears the filter flag too, so the current filter must already be applied to glName.
void Texture2D::markUploaded(uint32_t glName, uint32_t generation) {
    m_name = glName;
    m_generation = generation;
    m_filterDirty = false;
    // A file texture can be read again, and a picture with a source made again; other
    // pictures made in memory keep their pixels.
    if (canReload()) m_image.reset();
}

// Drops the name without asking the backend to release it, for use when the GPU object is already
// gone with its context.
void Texture2D::forgetGpu() {
    m_name = 0;
}

} // namespace engine
