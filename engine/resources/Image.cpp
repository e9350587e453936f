/*
 * Turns the bytes of a PNG, JPEG or PVR file into an Image, gives access to its pixels and writes
 * them back as PNG. Loading reads the file, picks a decoder by the leading bytes and ends either
 * in fromPixels, for PNG and JPEG, or in decodePVR filling the Image itself. Pixels sit in one
 * buffer, and the level table says where each mipmap starts in it, so readers must go through a
 * level's offset and not assume the buffer begins with pixels. The per-pixel reader converts a
 * stored format to RGBA, and the PNG export is built on it.
 */
#include "engine/resources/Image.h"

#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resources/Container.h"

namespace engine {
namespace {

// Built byte by byte, so it works at any alignment and on any host byte order. The bytes 50 56 52
// 03 give 0x03525650, the value isPVR3 looks for.
uint32_t readLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool isPNG(const uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJPEG(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }
bool isPVR3(const uint8_t* d, size_t n) { return n >= 4 && readLE32(d) == 0x03525650u; }
// The older header carries its mark near the end, at byte 44. Asking for 52 bytes first keeps that
// compare, and later reads of the fixed header fields, inside the buffer.
bool isPVR2(const uint8_t* d, size_t n) { return n >= 52 && std::memcmp(d + 44, "PVR!", 4) == 0; }

void fail(const std::string& name, const char* why) {
    logf(LogLevel::Warn, "image %s: %s", name.c_str(), why);
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and the handlers cast that
// pointer to the whole struct to reach jump and message.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return. The text is formatted before the jump, while
// cinfo still describes the error.
void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// A warning means damaged or truncated data, which libjpeg would paper over with grey.
void jpegWarning(j_common_ptr cinfo, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped here.
    if (level < 0) {
        JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, err->message);
        longjmp(err->jump, 1);
    }
}

// Kept free of C++ objects with destructors: longjmp leaves this frame on errors. The
// pixels go where `place` says once the size is known (every row is then written).
bool decodeJpegInto(const uint8_t* data, size_t size, uint8_t* (*place)(void*, size_t), void* owner, int* w, int* h,
                    char* why) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    // jpeg_std_error fills in the default handlers, so the two replacements have to be set after
    // it.
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegWarning;
    err.message[0] = 0;
    // Returns 0 when first called. A longjmp from either handler comes back here with 1, so one
    // cleanup path serves the decoder calls below.
    if (setjmp(err.jump)) {
        std::snprintf(why, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Has to be set between reading the header, which picks a default, and starting the
    // decompressor, which fixes the output layout.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // Checked before place is called, so a bad header cannot ask for a huge buffer. At 8192 by
    // 8192 the request tops out at 201326592 bytes.
    if (cinfo.output_width == 0 || cinfo.output_height == 0 || cinfo.output_width > unsigned(Image::kMaxDimension) ||
        cinfo.output_height > unsigned(Image::kMaxDimension) || cinfo.output_components != 3) {
        std::snprintf(why, JMSG_LENGTH_MAX, "unsupported size or colour layout");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    size_t stride = size_t(cinfo.output_width) * 3;
    uint8_t* out = place(owner, stride * cinfo.output_height);
    // jpeg_read_scanlines advances output_scanline, so the row address is taken from it afresh on
    // each pass.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    *w = int(cinfo.output_width);
    *h = int(cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct PvrLayout {
    PixelFormat format;
    bool swapRB;  // stored BGRA, converted on load
};

// The low half of pf names the channels in order and the high half gives the bit width of each.
// Both must match a row; on failure out is left untouched.
bool pvr3Format(uint64_t pf, PvrLayout& out) {
    uint32_t order = uint32_t(pf);
    uint32_t bits = uint32_t(pf >> 32);
    if (bits == 0) return false;  // a compressed format id (PVRTC, ETC...)
    // Packs the first character into the lowest byte, matching how readLE32 read the header: r, g,
    // b, a becomes 0x61626772, and widths 5, 6, 5, 0 become 0x00050605.
    auto code = [](char a, char b, char c, char d) {
        return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
    };
    struct Row { uint32_t order, bits; PvrLayout layout; };
    const Row rows[] = {
        {code('r', 'g', 'b', 'a'), code(8, 8, 8, 8), {PixelFormat::RGBA8888, false}},
        {code('b', 'g', 'r', 'a'), code(8, 8, 8, 8), {PixelFormat::RGBA8888, true}},
        {code('r', 'g', 'b', 0), code(8, 8, 8, 0), {PixelFormat::RGB888, false}},
        {code('r', 'g', 'b', 0), code(5, 6, 5, 0), {PixelFormat::RGB565, false}},
        {code('r', 'g', 'b', 'a'), code(4, 4, 4, 4), {PixelFormat::RGBA4444, false}},
        {code('r', 'g', 'b', 'a'), code(5, 5, 5, 1), {PixelFormat::RGBA5551, false}},
        {code('a', 0, 0, 0), code(8, 0, 0, 0), {PixelFormat::A8, false}},
        {code('l', 0, 0, 0), code(8, 0, 0, 0), {PixelFormat::I8, false}},
        {code('l', 'a', 0, 0), code(8, 8, 0, 0), {PixelFormat::AI88, false}},
    };
    // Order alone is not enough: RGB888 and RGB565 share the same channel names and differ in
    // their widths.
    for (const auto& r : rows)
        if (r.order == order && r.bits == bits) { out = r.layout; return true; }
    return false;
}

// The older header names its format by a single number, the low byte of its flags. Numbers not
// listed, such as 0x14, are refused.
bool pvr2Format(uint32_t type, PvrLayout& out) {
    switch (type) {
    case 0x10: out = {PixelFormat::RGBA4444, false}; return true;
    case 0x11: out = {PixelFormat::RGBA5551, false}; return true;
    case 0x12: out = {PixelFormat::RGBA8888, false}; return true;
    case 0x13: out = {PixelFormat::RGB565, false}; return true;
    case 0x15: out = {PixelFormat::RGB888, false}; return true;
    case 0x16: out = {PixelFormat::I8, false}; return true;
    case 0x17: out = {PixelFormat::AI88, false}; return true;
    case 0x1A: out = {PixelFormat::RGBA8888, true}; return true;
    case 0x1B: out = {PixelFormat::A8, false}; return true;
    default: return false;
    }
}

// Scales a channel of the given width to 0..255, rounding to nearest. For 5 bits, 16 gives (4080 +
// 15) / 31 = 132, and 31 gives 255. v must already be masked to its width.
uint8_t expand(uint32_t v, int bits) { return uint8_t(bits == 8 ? v : (v * 255u + ((1u << bits) - 1) / 2) / ((1u << bits) - 1)); }

} // namespace

// Each result is a multiple of 8, so callers can divide by 8 without losing a remainder.
int bitsPerPixel(PixelFormat f) {
    switch (f) {
    case PixelFormat::RGBA8888: return 32;
    case PixelFormat::RGB888: return 24;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGBA5551:
    case PixelFormat::AI88: return 16;
    case PixelFormat::A8:
    case PixelFormat::I8: return 8;
    }
    return 32;
}

const char* pixelFormatName(PixelFormat f) {
    switch (f) {
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::RGB565: return "RGB565";
    case PixelFormat::RGBA4444: return "RGBA4444";
    case PixelFormat::RGBA5551: return "RGBA5551";
    case PixelFormat::A8: return "A8";
    case PixelFormat::I8: return "I8";
    case PixelFormat::AI88: return "AI88";
    }
    return "?";
}

// Answers from the format, not the pixels: a fully opaque PNG still reports alpha, because it is
// decoded to RGBA8888.
bool Image::hasAlpha() const {
    return m_format == PixelFormat::RGBA8888 || m_format == PixelFormat::RGBA4444 || m_format == PixelFormat::RGBA5551 ||
           m_format == PixelFormat::A8 || m_format == PixelFormat::AI88;
}

void Image::releaseData() {
    m_data.clear();
    // clear keeps the capacity; this is the step that gives the memory back.
    m_data.shrink_to_fit();
    // With no levels left, pixelRGBA and savePNG return false instead of reading the dropped
    // buffer. Width, height and format stay valid.
    m_levels.clear();
}

std::unique_ptr<Image> Image::decode(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size == 0) { fail(name, "empty file"); return nullptr; }
    if (isPNG(data, size)) return decodePNG(data, size, name);
    if (isJPEG(data, size)) return decodeJPEG(data, size, name);
    // A gzip or CCZ wrapper is enough to choose this path, since its content is unknown until
    // unpacked. A gzipped PNG is therefore refused later as not being a PVR texture.
    if (detectContainer(data, size) != ContainerKind::Plain || isPVR3(data, size) || isPVR2(data, size))
        return decodePVR(data, size, name);
    fail(name, "unknown picture format");
    return nullptr;
}

std::unique_ptr<Image> Image::load(const std::string& resourceName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(resourceName);
    if (path.empty()) { fail(resourceName, "not found"); return nullptr; }
    return loadFile(path);
}

std::unique_ptr<Image> Image::loadFile(const std::string& fullPath) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::readFile(fullPath, bytes)) { fail(fullPath, "unreadable"); return nullptr; }
    return decode(bytes.data(), bytes.size(), fullPath);
}

// Goes straight to the PVR decoder without looking at the signature, so a PNG or JPEG passed here
// fails.
std::unique_ptr<Image> Image::loadCompressedTexture(const std::string& fullPath) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::readFile(fullPath, bytes)) { fail(fullPath, "unreadable"); return nullptr; }
    return decodePVR(bytes.data(), bytes.size(), fullPath);
}

std::unique_ptr<Image> Image::fromRGBA(int width, int height, const uint8_t* rgba, bool premultiplied) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    // Copies width * height * 4 bytes, so rgba must hold that many, with no padding between rows.
    PixelBytes px(rgba, rgba + size_t(width) * height * 4);
    return fromPixels(width, height, PixelFormat::RGBA8888, std::move(px), premultiplied);
}

// Takes over the buffer without copying when the caller moves it in. Too few bytes give null;
// extra ones are kept but lie outside level 0, whose size is the exact need. A 3 by 2 RGB888
// picture needs 3 * 2 * 24 / 8 = 18.
std::unique_ptr<Image> Image::fromPixels(int width, int height, PixelFormat format, PixelBytes pixels,
                                         bool premultiplied) {
    size_t need = size_t(width) * height * bitsPerPixel(format) / 8;
    if (width <= 0 || height <= 0 || pixels.size() < need) return nullptr;
    std::unique_ptr<Image> img(new Image);
    img->m_width = width;
    img->m_height = height;
    img->m_format = format;
    img->m_premultiplied = premultiplied;
    img->m_data = std::move(pixels);
    img->m_levels.push_back({0, need, width, height});
    return img;
}

std::unique_ptr<Image> Image::decodePNG(const uint8_t* data, size_t size, const std::string& name) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        logf(LogLevel::Warn, "image %s: PNG header: %s", name.c_str(), png.message);
        return nullptr;
    }
    if (png.width == 0 || png.height == 0 || png.width > unsigned(kMaxDimension) || png.height > unsigned(kMaxDimension)) {
        // A successful begin leaves libpng holding read state, which must be freed when the read
        // is abandoned here.
        png_image_free(&png);
        fail(name, "PNG size out of range");
        return nullptr;
    }
    // Asks libpng to convert whatever the file stores, palette or grey included, to 8-bit RGBA.
    // PNG_IMAGE_SIZE depends on it, so it must be set before the buffer is sized.
    png.format = PNG_FORMAT_RGBA;
    // Every row is written by a read that succeeds; a failed one drops the buffer.
    PixelBytes px(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, px.data(), 0, nullptr)) {
        logf(LogLevel::Warn, "image %s: PNG data: %s", name.c_str(), png.message);
        png_image_free(&png);
        return nullptr;
    }
    // Stored premultiplied, so blending and filtering at edges stay correct.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        // Multiplying by 255 / 255 changes nothing, so opaque pixels are skipped.
        if (a == 255) continue;
        // Adding 127 rounds to nearest: colour 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
        px[i] = uint8_t((px[i] * a + 127) / 255);
        px[i + 1] = uint8_t((px[i + 1] * a + 127) / 255);
        px[i + 2] = uint8_t((px[i + 2] * a + 127) / 255);
    }
    return fromPixels(int(png.width), int(png.height), PixelFormat::RGBA8888, std::move(px), true);
}

std::unique_ptr<Image> Image::decodeJPEG(const uint8_t* data, size_t size, const std::string& name) {
    PixelBytes px;
    int w = 0, h = 0;
    char why[JMSG_LENGTH_MAX] = {0};
    // Captures nothing, so it converts to the plain function pointer decodeJpegInto takes. The
    // vector lives in this frame, which the longjmp does not unwind, so it is still destroyed
    // normally after a failed decode.
    auto place = [](void* owner, size_t bytes) {
        auto* buffer = static_cast<PixelBytes*>(owner);
        buffer->resize(bytes);
        return buffer->data();
    };
    if (!decodeJpegInto(data, size, place, &px, &w, &h, why)) {
        logf(LogLevel::Warn, "image %s: JPEG: %s", name.c_str(), why);
        return nullptr;
    }
    return fromPixels(w, h, PixelFormat::RGB888, std::move(px), false);
}

std::unique_ptr<Image> Image::decodePVR(const uint8_t* fileData, size_t fileSize, const std::string& name) {
    PixelBytes unpacked;
    std::string why;
    if (!unpackContainer(fileData, fileSize, unpacked, why)) { fail(name, why.c_str()); return nullptr; }
    const uint8_t* d = unpacked.data();
    size_t n = unpacked.size();
    PvrLayout layout{};
    uint32_t width = 0, height = 0, levelCount = 1;
    size_t dataOffset = 0;
    bool premultiplied = false;
    if (isPVR3(d, n)) {
        // The fixed header is 52 bytes. This covers the reads up to byte 51 and keeps n - 52 below
        // from wrapping.
        if (n < 52) { fail(name, "PVR header truncated"); return nullptr; }
        uint32_t flags = readLE32(d + 4);
        uint64_t pf = uint64_t(readLE32(d + 8)) | uint64_t(readLE32(d + 12)) << 32;
        height = readLE32(d + 24);
        width = readLE32(d + 28);
        uint32_t depth = readLE32(d + 32), surfaces = readLE32(d + 36), faces = readLE32(d + 40);
        levelCount = readLE32(d + 44);
        uint32_t meta = readLE32(d + 48);
        if (!pvr3Format(pf, layout)) { fail(name, "unsupported PVR pixel format"); return nullptr; }
        // Both 0 and 1 pass, as either describes a single flat picture.
        if (depth > 1 || surfaces > 1 || faces > 1) { fail(name, "PVR volume, array or cube not supported"); return nullptr; }
        if (meta > n - 52) { fail(name, "PVR metadata truncated"); return nullptr; }
        dataOffset = 52 + size_t(meta);
        premultiplied = (flags & 0x02) != 0;
    } else if (isPVR2(d, n)) {
        uint32_t headerLength = readLE32(d);
        height = readLE32(d + 4);
        width = readLE32(d + 8);
        // This header counts the mipmaps beyond the first level, so 0 means one level. The largest
        // stored value wraps to 0, which is turned into 1 below.
        levelCount = readLE32(d + 12) + 1;
        uint32_t flags = readLE32(d + 16);
        if (!pvr2Format(flags & 0xFF, layout)) { fail(name, "unsupported PVR pixel format"); return nullptr; }
        if (headerLength < 52 || headerLength > n) { fail(name, "PVR header truncated"); return nullptr; }
        dataOffset = headerLength;
    } else {
        fail(name, "not a PVR texture");
        return nullptr;
    }
    if (width == 0 || height == 0 || width > unsigned(kMaxDimension) || height > unsigned(kMaxDimension)) {
        fail(name, "PVR size out of range");
        return nullptr;
    }
    if (levelCount == 0) levelCount = 1;
    // Also keeps the shifts by level number well below the 32 bits of width and height.
    if (levelCount > 16) { fail(name, "PVR level count out of range"); return nullptr; }

    const int bpp = bitsPerPixel(layout.format);
    std::unique_ptr<Image> img(new Image);
    img->m_width = int(width);
    img->m_height = int(height);
    img->m_format = layout.format;
    img->m_premultiplied = premultiplied;
    // The image keeps the unpacked buffer, header and all, its levels placed after the
    // header: a second buffer of the texture's size would be allocated, faulted in and
    // copied on the frame, and moving the pixels to the front would copy them all again.
    size_t offset = 0;
    // Levels lie back to back, each side halving but never below 1. An 8 by 2 RGBA8888 texture
    // with three levels takes 64, 16 and 8 bytes; with pixels starting at 52, the levels start at
    // 52, 116 and 132.
    for (uint32_t i = 0; i < levelCount; ++i) {
        int lw = std::max(1, int(width >> i)), lh = std::max(1, int(height >> i));
        size_t len = size_t(lw) * lh * bpp / 8;
        img->m_levels.push_back({dataOffset + offset, len, lw, lh});
        offset += len;
    }
    // Both header branches have already limited dataOffset to n, so the subtraction cannot wrap.
    if (offset > n - dataOffset) { fail(name, "PVR pixel data truncated"); return nullptr; }
    // Cuts off bytes after the last level, so the swap below ends with the last pixel.
    unpacked.resize(dataOffset + offset);
    img->m_data = std::move(unpacked);
    if (layout.swapRB)
        for (size_t i = dataOffset; i + 3 < img->m_data.size(); i += 4) std::swap(img->m_data[i], img->m_data[i + 2]);
    return img;
}

// Returns false and leaves out untouched for a position outside the picture or when there are no
// levels.
bool Image::pixelRGBA(int x, int y, uint8_t out[4]) const {
    if (m_levels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    const int bpp = bitsPerPixel(m_format) / 8;
    const uint8_t* p = m_data.data() + m_levels[0].offset + (size_t(y) * m_width + x) * bpp;
    // 16-bit pixels are stored low byte first. In RGB565 the bytes 00 F8 give 0xF800, whose top
    // five bits are 31, so red comes out as 255.
    uint16_t v16 = bpp == 2 ? uint16_t(p[0] | p[1] << 8) : 0;
    switch (m_format) {
    case PixelFormat::RGBA8888: std::memcpy(out, p, 4); break;
    case PixelFormat::RGB888: out[0] = p[0]; out[1] = p[1]; out[2] = p[2]; out[3] = 255; break;
    case PixelFormat::RGB565:
        out[0] = expand(v16 >> 11, 5); out[1] = expand((v16 >> 5) & 63, 6); out[2] = expand(v16 & 31, 5); out[3] = 255; break;
    case PixelFormat::RGBA4444:
        out[0] = expand(v16 >> 12, 4); out[1] = expand((v16 >> 8) & 15, 4); out[2] = expand((v16 >> 4) & 15, 4);
        out[3] = expand(v16 & 15, 4); break;
    case PixelFormat::RGBA5551:
        out[0] = expand(v16 >> 11, 5); out[1] = expand((v16 >> 6) & 31, 5); out[2] = expand((v16 >> 1) & 31, 5);
        out[3] = (v16 & 1) ? 255 : 0; break;
    // Alpha alone has no colour, so it reads as black with that alpha.
    case PixelFormat::A8: out[0] = out[1] = out[2] = 0; out[3] = p[0]; break;
    case PixelFormat::I8: out[0] = out[1] = out[2] = p[0]; out[3] = 255; break;
    case PixelFormat::AI88: out[0] = out[1] = out[2] = p[0]; out[3] = p[1]; break;
    }
    return true;
}

std::vector<uint8_t> Image::toRGBA() const {
    // The vector starts zeroed, so after releaseData the result is still full size but all zero,
    // as pixelRGBA refuses each read.
    std::vector<uint8_t> rgba(size_t(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) pixelRGBA(x, y, &rgba[(size_t(y) * m_width + x) * 4]);
    return rgba;
}

// rgba must hold width * height * 4 bytes: the row stride of 0 passed to libpng means rows are
// packed tightly.
bool Image::writePNG(const std::string& path, int width, int height, const uint8_t* rgba) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgba, 0, nullptr)) {
        logf(LogLevel::Warn, "image %s: PNG write: %s", path.c_str(), png.message);
        return false;
    }
    return true;
}

bool Image::savePNG(const std::string& path) const {
    if (m_levels.empty()) return false;
    std::vector<uint8_t> rgba = toRGBA();
    return writePNG(path, m_width, m_height, rgba.data());
}

} // namespace engine
