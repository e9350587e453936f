#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resources/Container.h"
#include "engine/resources/Image.h"

namespace {

const std::string kDir = RENDER_FIXTURES;

std::vector<unsigned char> bytesOf(const std::string& name) {
    std::vector<unsigned char> data;
    EXPECT_TRUE(engine::FileUtils::readFile(kDir + "/" + name, data)) << name;
    return data;
}

std::vector<uint8_t> plain(const engine::PixelBytes& b) { return std::vector<uint8_t>(b.begin(), b.end()); }

// The sink receives this object's address as its user pointer, so the object must stay where it is
// until the destructor removes the sink.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::setLogSink([](engine::LogLevel, const std::string& t, void* u) { static_cast<LogCapture*>(u)->lines.push_back(t); }, this);
    }
    ~LogCapture() { engine::setLogSink(nullptr, nullptr); }
};

} // namespace

TEST(ImageTest, DecodesGeneratedPicturesOfEveryKind) {
    struct Case {
        const char* file;
        int w, h;
        engine::PixelFormat format;
        uint8_t rgba[4];  // pixel (0,0) as stored
        bool premultiplied;
    };
    // The RGB565 row lists channels widened to 8 bits: 4 of 31 becomes 33, 16 of 63 becomes 65 and
    // 16 of 31 becomes 132.
    const Case cases[] = {
        {"pic/red.png", 8, 4, engine::PixelFormat::RGBA8888, {255, 0, 0, 255}, true},
        {"pic/green.jpg", 16, 8, engine::PixelFormat::RGB888, {0, 255, 0, 255}, false},
        {"skin/1003/1.pvr.ccz", 8, 8, engine::PixelFormat::RGBA8888, {255, 128, 0, 255}, false},
        {"skin/1003/2.pvr.gz", 4, 4, engine::PixelFormat::RGB565, {33, 65, 132, 255}, false},
        {"skin/1003/3.pvr", 2, 2, engine::PixelFormat::RGBA8888, {5, 9, 14, 0x44}, true},  // written premultiplied
    };
    for (const auto& c : cases) {
        auto img = engine::Image::loadFile(kDir + "/" + c.file);
        ASSERT_TRUE(img) << c.file;
        EXPECT_EQ(img->width(), c.w) << c.file;
        EXPECT_EQ(img->height(), c.h) << c.file;
        EXPECT_EQ(img->format(), c.format) << c.file;
        EXPECT_EQ(img->premultipliedAlpha(), c.premultiplied) << c.file;
        uint8_t px[4];
        // The far corner is compared with the listed color, which works because each of these
        // pictures has the same color there as at its origin.
        ASSERT_TRUE(img->pixelRGBA(c.w - 1, c.h - 1, px));
        // A difference of 2 is allowed because JPEG does not keep colors exactly.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(px[i], c.rgba[i], 2) << c.file << " channel " << i;
        // x equal to the width is one past the row and must be refused, not read from the next
        // row.
        EXPECT_FALSE(img->pixelRGBA(c.w, 0, px));
    }
}

TEST(ImageTest, PngAlphaIsPremultipliedPerPixel) {
    auto img = engine::Image::loadFile(kDir + "/pic/checker.png");
    ASSERT_TRUE(img);
    uint8_t a[4], b[4];
    ASSERT_TRUE(img->pixelRGBA(0, 0, a));
    ASSERT_TRUE(img->pixelRGBA(2, 0, b));
    // Premultiplying leaves an opaque pixel as it was; only the half transparent one gets smaller
    // color values.
    EXPECT_EQ(a[0], 255);
    EXPECT_EQ(a[3], 255);
    EXPECT_EQ(b[2], 128);  // 0xff * 0x80 / 0xff
    EXPECT_EQ(b[3], 128);
}

TEST(ImageTest, CompressedTextureEntryRefusesOrdinaryPictures) {
    EXPECT_TRUE(engine::Image::loadCompressedTexture(kDir + "/skin/1003/1.pvr.ccz"));
    // Created after the successful load, so the two lines counted below come from the two refusals
    // alone: a wrong kind of file and a missing one.
    LogCapture log;
    EXPECT_FALSE(engine::Image::loadCompressedTexture(kDir + "/pic/red.png"));
    EXPECT_FALSE(engine::Image::loadCompressedTexture(kDir + "/skin/1003/none.pvr.ccz"));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(ImageTest, TruncatedAndCorruptFilesFailWithALogLine) {
    LogCapture log;
    for (const char* name : {"pic/red.png", "pic/green.jpg", "skin/1003/1.pvr.ccz", "skin/1003/2.pvr.gz", "skin/1003/3.pvr"}) {
        std::vector<unsigned char> data = bytesOf(name);
        // With more than 20 bytes, the fixed cuts are all real cuts and size - 13 cannot wrap
        // below zero.
        ASSERT_GT(data.size(), 20u);
        // Every cut, from a bare header to the end of the pixel data, must fail cleanly
        // (a PNG short of its 12-byte end chunk still holds the whole picture).
        for (size_t cut : {size_t(1), size_t(9), size_t(17), data.size() / 2, data.size() - 13}) {
            size_t before = log.lines.size();
            EXPECT_FALSE(engine::Image::decode(data.data(), cut, name)) << name << " cut at " << cut;
            // Exactly one line per failure, so a decoder may neither fail silently nor report the
            // same problem at two levels.
            EXPECT_EQ(log.lines.size(), before + 1) << name;
        }
        std::vector<unsigned char> bad = data;
        // The first 12 bytes stay intact, so the file type is still recognized from its start and
        // the damage reaches the decoder behind it.
        for (size_t i = 12; i < bad.size(); i += 3) bad[i] ^= 0x5A;
        auto img = engine::Image::decode(bad.data(), bad.size(), name);
        if (img) {
            EXPECT_GT(img->width(), 0);  // some bytes are pixel data: a decode is fine, a crash is not
        }
    }
    EXPECT_FALSE(engine::Image::decode(nullptr, 0, "nothing"));
    const unsigned char text[] = "just some text, not a picture";
    // sizeof counts the terminating zero as well, which makes no difference here. The last log
    // line has to contain the name passed to decode.
    EXPECT_FALSE(engine::Image::decode(text, sizeof text, "text"));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("text"), std::string::npos);
}

TEST(ImageTest, CczRejectsLyingHeaders) {
    std::vector<uint8_t> raw(100, 7), packed;
    engine::PixelBytes out;
    ASSERT_TRUE(engine::packCcz(raw.data(), raw.size(), packed));
    std::string why;
    ASSERT_TRUE(engine::unpackContainer(packed.data(), packed.size(), out, why));
    EXPECT_EQ(plain(out), raw);
    std::vector<uint8_t> lie = packed;
    lie[15] = 99;  // claims 99 bytes
    EXPECT_FALSE(engine::unpackContainer(lie.data(), lie.size(), out, why));
    lie = packed;
    lie[12] = 0x7f;  // claims about 2 GB
    EXPECT_FALSE(engine::unpackContainer(lie.data(), lie.size(), out, why));
    lie = packed;
    lie[3] = 'p';  // encrypted variant
    EXPECT_FALSE(engine::unpackContainer(lie.data(), lie.size(), out, why));
}

// The stream's check is computed by the unpacker itself: it must agree with the packer's at
// every length around its 32-byte steps and 4096-byte blocks, over all-ones bytes (the largest
// sums) and mixed ones, and a stream whose check or last bytes differ is refused.
TEST(ImageTest, CczChecksItsStreamAtEveryLength) {
    uint32_t seed = 12345;
    for (size_t n : {size_t(1), size_t(31), size_t(32), size_t(33), size_t(4095), size_t(4096), size_t(4097),
                     size_t(5552), size_t(5553), size_t(12289), size_t(1 << 20)}) {
        for (bool full : {true, false}) {
            SCOPED_TRACE(testing::Message() << n << (full ? " bytes of 255" : " mixed bytes"));
            std::vector<uint8_t> raw(n, 255), packed;
            engine::PixelBytes out;
            if (!full)
                for (auto& b : raw) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
            ASSERT_TRUE(engine::packCcz(raw.data(), raw.size(), packed));
            std::string why;
            ASSERT_TRUE(engine::unpackContainer(packed.data(), packed.size(), out, why)) << why;
            EXPECT_EQ(plain(out), raw);
            std::vector<uint8_t> bad = packed;
            bad.back() ^= 1;  // the check's last byte
            EXPECT_FALSE(engine::unpackContainer(bad.data(), bad.size(), out, why));
            EXPECT_EQ(why, "incorrect data check");
            bad = packed;
            bad.resize(bad.size() - 2);  // the check cut short
            EXPECT_FALSE(engine::unpackContainer(bad.data(), bad.size(), out, why));
        }
    }
}

// Pixel buffers grow without a zero fill, so every byte a decoder hands out must be one it
// wrote: a gzip stream that outgrows its first guess several times, and a JPEG, come out
// whole (the sanitizer build fills fresh blocks with a pattern that these would show).
TEST(ImageTest, UnpackedAndDecodedPixelsAreWrittenWhole) {
    std::vector<uint8_t> raw(300000), packed;
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t(i % 251 == 0 ? 0 : i / 1000);
    ASSERT_TRUE(engine::packGzip(raw.data(), raw.size(), packed));
    ASSERT_LT(packed.size() * 4 + 1024, raw.size() / 4);
    engine::PixelBytes out;
    std::string why;
    ASSERT_TRUE(engine::unpackContainer(packed.data(), packed.size(), out, why)) << why;
    EXPECT_EQ(plain(out), raw);

    auto jpeg = engine::Image::loadFile(kDir + "/pic/green.jpg");
    ASSERT_TRUE(jpeg);
    ASSERT_EQ(jpeg->data().size(), size_t(jpeg->width()) * jpeg->height() * 3);
    for (int y = 0; y < jpeg->height(); ++y)
        for (int x = 0; x < jpeg->width(); ++x) {
            uint8_t px[4];
            ASSERT_TRUE(jpeg->pixelRGBA(x, y, px));
            EXPECT_NEAR(px[0], 0, 2) << x << "," << y;
            EXPECT_NEAR(px[1], 255, 2) << x << "," << y;
            EXPECT_NEAR(px[2], 0, 2) << x << "," << y;
        }
}

TEST(ImageTest, SavedPngReadsBack) {
    // All four pixels are opaque, so premultiplying on load cannot change them and the comparison
    // can be exact.
    const uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    std::string path = ::testing::TempDir() + "roundtrip.png";
    ASSERT_TRUE(engine::Image::writePNG(path, 2, 2, px));
    auto img = engine::Image::loadFile(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->toRGBA(), std::vector<uint8_t>(px, px + sizeof px));
    std::remove(path.c_str());
}

TEST(ImageTest, PvrPixelsAfterMetadataComeOutExactlyWithoutTheTrailingBytes) {
    // A 3 x 2 RGBA8888 texture with 12 bytes of metadata before its pixels and 5 stray bytes
    // after them; plain and in a CCZ container.
    std::vector<uint8_t> file(52, 0);
    // Writes v at the given offset with the low byte first, so le32(24, 2) stores 2, 0, 0, 0.
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
    };
    // Stored low byte first, this reads 'P', 'V', 'R', 3, the mark of a version 3 file in
    // little-endian order.
    le32(0, 0x03525650u);
    // The pixel format takes eight bytes: four channel letters, then the bit width of each
    // channel.
    le32(8, uint32_t('r') | uint32_t('g') << 8 | uint32_t('b') << 16 | uint32_t('a') << 24);
    le32(12, 8u | 8u << 8 | 8u << 16 | 8u << 24);
    le32(24, 2);  // height
    le32(28, 3);  // width
    // Depth, surfaces, faces and mipmap levels are all 1, so the file holds one plain picture.
    le32(32, 1);
    le32(36, 1);
    le32(40, 1);
    le32(44, 1);
    // The size of the metadata block, which has to match the 12 bytes of 0xEE added next or the
    // pixels would be read from the wrong place.
    le32(48, 12);
    file.insert(file.end(), 12, 0xEE);
    std::vector<uint8_t> pixels;
    // The 24 values run from 1 to 162 in steps of 7 and are all different, so an offset wrong by
    // even one byte shows.
    for (int i = 0; i < 3 * 2 * 4; ++i) pixels.push_back(uint8_t(i * 7 + 1));
    file.insert(file.end(), pixels.begin(), pixels.end());
    file.insert(file.end(), 5, 0xAB);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(engine::packCcz(file.data(), file.size(), packed));
    for (const auto* bytes : {&file, &packed}) {
        auto img = engine::Image::decode(bytes->data(), bytes->size(), "t.pvr");
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), 3);
        EXPECT_EQ(img->height(), 2);
        // The level lies after the header and its metadata; the bytes past it are dropped.
        ASSERT_EQ(img->levels().size(), 1u);
        const auto& level = img->levels()[0];
        EXPECT_EQ(level.offset, 52u + 12u);
        ASSERT_EQ(level.size, pixels.size());
        // 64 + 24 makes 88 bytes kept out of 93, so the five stray ones are gone.
        ASSERT_EQ(img->data().size(), level.offset + level.size);
        EXPECT_EQ(std::vector<uint8_t>(img->data().begin() + std::ptrdiff_t(level.offset), img->data().end()), pixels);
    }
}
