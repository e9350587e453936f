#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/PixelBytes.h"

namespace engine {

// Pixel layouts a texture can hold. Everything decodes to one of these uncompressed forms.
enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGBA5551, A8, I8, AI88 };

int bitsPerPixel(PixelFormat format);
const char* pixelFormatName(PixelFormat format);

// A decoded picture in memory: PNG, JPEG or PVR (inside CCZ, gzip or plain). Decoding needs
// no graphics context, so it runs on the texture loader thread as well as the frame thread.
// Failures return null and log one line naming the file.
class Image {
public:
    struct Level {
        size_t offset = 0;
        size_t size = 0;
        int width = 0;
        int height = 0;
    };

    // Detects the file type from its bytes; name is only used in log lines.
    static std::unique_ptr<Image> decode(const uint8_t* data, size_t size, const std::string& name);
    // A resource name resolved through FileUtils.
    static std::unique_ptr<Image> load(const std::string& resourceName);
    // An already resolved path.
    static std::unique_ptr<Image> loadFile(const std::string& fullPath);
    // A compressed texture file (PVR, in a CCZ, gzip or no wrapper) decoded without creating
    // anything in the graphics library: the worker half of asynchronous sheet loading.
    static std::unique_ptr<Image> loadCompressedTexture(const std::string& fullPath);
    static std::unique_ptr<Image> fromRGBA(int width, int height, const uint8_t* rgba, bool premultiplied);
    static std::unique_ptr<Image> fromPixels(int width, int height, PixelFormat format, PixelBytes pixels,
                                             bool premultiplied);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelFormat format() const { return m_format; }
    bool premultipliedAlpha() const { return m_premultiplied; }
    bool hasAlpha() const;
    // Level 0 first; more than one level means mipmaps.
    const std::vector<Level>& levels() const { return m_levels; }
    const PixelBytes& data() const { return m_data; }
    bool hasData() const { return !m_data.empty(); }
    void releaseData();

    // RGBA of one pixel (level 0, row 0 at the top), converted from the stored format.
    bool pixelRGBA(int x, int y, uint8_t out[4]) const;
    // The picture as straight RGBA8888 rows, top row first.
    std::vector<uint8_t> toRGBA() const;

    // Writes level 0 as a PNG (any format, converted to RGBA).
    bool savePNG(const std::string& path) const;
    static bool writePNG(const std::string& path, int width, int height, const uint8_t* rgba);

    // Largest width or height accepted from a file; larger headers are corrupt.
    static constexpr int kMaxDimension = 8192;

private:
    Image() = default;
    static std::unique_ptr<Image> decodePNG(const uint8_t* data, size_t size, const std::string& name);
    static std::unique_ptr<Image> decodeJPEG(const uint8_t* data, size_t size, const std::string& name);
    static std::unique_ptr<Image> decodePVR(const uint8_t* data, size_t size, const std::string& name);

    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::RGBA8888;
    bool m_premultiplied = false;
    std::vector<Level> m_levels;
    PixelBytes m_data;
};

} // namespace engine
