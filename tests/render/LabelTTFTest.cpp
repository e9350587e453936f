/*
 * Follows a TrueType label from UTF-8 text through measuring and wrapping to its pixel image and
 * its GPU texture. Most expectations are relative to a width measured first, which keeps them
 * independent of exact font metrics. The pixel tests read the texture's pending image, which is
 * there until the first draw uploads it; the last test performs that draw and then a context loss.
 * Changing a label's text, box, alignment or rim affects what it shows, so image pointers are
 * fetched after the setters have run.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/TrueTypeFont.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"

namespace {

// Converts in a single iconv call, so the buffer must be large enough from the start. A GBK
// character takes one or two bytes and at most three in UTF-8, which 3 bytes per input byte
// covers. The 16 bytes of kGbk get a buffer of 52, of which 24 are used.
std::string gbkToUtf8(const std::string& gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    EXPECT_NE(cd, (iconv_t)-1);
    std::string out(gbk.size() * 3 + 4, '\0');
    // iconv takes a non-const pointer that it advances; it doesn't write to the input bytes.
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size(), outLeft = out.size();
    char* dst = &out[0];
    EXPECT_NE(iconv(cd, &in, &inLeft, &dst, &outLeft), size_t(-1));
    iconv_close(cd);
    // outLeft now counts the unused tail, so this cuts the padding off: 52 - 28 = 24.
    out.resize(out.size() - outLeft);
    return out;
}

// "欢迎来到游戏世界" (welcome to the game world), as the game stores it.
const std::string kGbk = "\xBB\xB6\xD3\xAD\xC0\xB4\xB5\xBD\xD3\xCE\xCF\xB7\xCA\xC0\xBD\xE7";

class LabelTTFTest : public EngineTest {};

} // namespace

TEST_F(LabelTTFTest, ChineseTextMeasuresAndWrapsDeterministically) {
    const std::string text = gbkToUtf8(kGbk);
    ASSERT_EQ(text.size(), 24u);  // 8 characters of 3 bytes
    engine::LabelTTF* one = engine::LabelTTF::create(text, "STHeitiSC-Medium", 20);
    ASSERT_TRUE(one);
    const engine::Size size = one->getContentSize();
    EXPECT_EQ(one->lineCount(), 1u);
    // Eight glyphs of one em at size 20 come to 160, between the bounds of 120 and 168.
    EXPECT_GT(size.width, 8 * 15.f);   // CJK glyphs are about one em wide
    EXPECT_LE(size.width, 8 * 21.f);
    EXPECT_GE(size.height, 20.f);
    EXPECT_EQ(engine::LabelTTF::create(text, "STHeitiSC-Medium", 20)->getContentSize(), size);

    // Fixed width of about three and a half characters: three lines, 3 + 3 + 2.
    const float box = size.width / 8 * 3.5f;
    // A height of 0 leaves the box open downwards, so the label grows with its lines, to three
    // times the height of the single line.
    engine::LabelTTF* wrapped = engine::LabelTTF::create(text, "STHeitiSC-Medium", 20, engine::Size(box, 0));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->lineCount(), 3u);
    // A fractional box width is rounded up to whole pixels, and the texture has the same width as
    // the content size.
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, std::ceil(box));
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height, 3 * size.height);
    ASSERT_TRUE(wrapped->getTexture());
    EXPECT_EQ(wrapped->getTexture()->pixelsWide(), int(std::ceil(box)));
}

TEST_F(LabelTTFTest, LatinWrapsAtSpacesAndAlignsInItsBox) {
    engine::LabelTTF* l = engine::LabelTTF::create("aaaa bbbb", "Arial", 16);
    const float full = l->getContentSize().width;
    // At 0.7 of the full width one word fits but both do not. The fixed height of 100 is kept
    // although two lines of size 16 need far less.
    l->setDimensions(engine::Size(full * 0.7f, 100));
    EXPECT_EQ(l->lineCount(), 2u);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 100);
    // Bottom-right aligned text leaves the top-left corner empty.
    l->setHorizontalAlignment(engine::LabelTTF::HAlign::Right);
    l->setVerticalAlignment(engine::LabelTTF::VAlign::Bottom);
    const engine::Image* img = l->getTexture()->pendingImage();
    ASSERT_TRUE(img);
    uint8_t px[4];
    bool topInk = false, bottomInk = false;
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x) {
            img->pixelRGBA(x, y, px);
            // Image rows count from the top, so y < 40 is the upper part of the 100-high box. The
            // conditional yields one of the two flags itself, and the assignment sets that one.
            if (px[3] > 128) (y < 40 ? topInk : bottomInk) = true;
        }
    EXPECT_FALSE(topInk);
    EXPECT_TRUE(bottomInk);
    // One long word wider than the box still breaks, by characters.
    l->setString("abcdefghijklmnopqrstuvwxyz");
    l->setDimensions(engine::Size(40, 0));
    EXPECT_GT(l->lineCount(), 2u);
}

// A rimmed label's text keeps clear of its box's edges by the rim, and round the white ink
// lies opaque black that a tint leaves black.
TEST_F(LabelTTFTest, ARimDarkensRoundTheInkInsideTheBox) {
    engine::LabelTTF* l = engine::LabelTTF::create("88", "Arial", 18, engine::Size(40, 30),
                                                   engine::LabelTTF::HAlign::Right, engine::LabelTTF::VAlign::Bottom);
    // Measured before the rim is set, as the base for the next check: a rim of 2 adds 2 on the
    // left and 2 on the right, 4 in all.
    const int plain = l->measureWidth("88", 18);
    l->setOutline(2);
    EXPECT_EQ(l->measureWidth("88", 18), plain + 4);
    EXPECT_EQ(l->getContentSize(), engine::Size(40, 30));
    const engine::Image* img = l->getTexture()->pendingImage();
    ASSERT_TRUE(img);
    uint8_t px[4];
    int white = 0, black = 0;
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x) {
            img->pixelRGBA(x, y, px);
            const bool edge = x < 2 || y < 2 || x >= img->width() - 2 || y >= img->height() - 2;
            // Red alone tells white ink from black rim. The test for black also needs high alpha,
            // because an empty pixel can have low red as well.
            if (px[0] > 200) {
                ++white;
                EXPECT_FALSE(edge) << x << "," << y;  // ink never reaches the rim's band
            }
            if (px[3] > 200 && px[0] < 30) ++black;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, white / 2);
    l->setOutline(0);
    // Taken again because removing the rim changes the picture; the earlier pointer may belong to
    // an image that has been replaced.
    img = l->getTexture()->pendingImage();
    black = 0;
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x) {
            img->pixelRGBA(x, y, px);
            if (px[3] > 200 && px[0] < 30) ++black;
        }
    EXPECT_EQ(black, 0);
}

TEST_F(LabelTTFTest, EmptyTextHasNoPictureAndBrokenUtf8IsReplaced) {
    engine::LabelTTF* l = engine::LabelTTF::create("", "STHeitiSC-Medium", 12);
    EXPECT_EQ(l->getContentSize(), engine::Size(0, 0));
    EXPECT_FALSE(l->getTexture());
    l->setString("ok\xE4\xB8");
    EXPECT_TRUE(l->getTexture());
    // The cut-off three-byte sequence gives one code point for each stray byte, not one for the
    // whole: "a" plus two makes 3.
    EXPECT_EQ(engine::TrueTypeFont::decodeUtf8("a\xE4\xB8").size(), 3u);
    l->setString("line one\nline two");
    EXPECT_EQ(l->lineCount(), 2u);
}

TEST_F(LabelTTFTest, EverySizeOfAFontSharesOneCopyOfItsFile) {
    const std::string file = engine::TrueTypeFont::defaultFontFile();
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(file, ec);
    ASSERT_FALSE(ec) << file;
    std::vector<std::shared_ptr<engine::TrueTypeFont>> faces;
    // Holding the shared pointers keeps all four faces alive until the loaded bytes are counted.
    for (int size : {11, 17, 23, 29}) faces.push_back(engine::TrueTypeFont::get("Arial", size));
    for (const auto& face : faces) {
        ASSERT_NE(face, nullptr);
        // U+6B22 is the first character of kGbk. It has an advance even in a face requested as
        // Arial.
        EXPECT_GT(face->advance(U'\x6B22'), 0);
    }
    // Different sizes are separate faces, yet the total below equals one file size. A copy for
    // each face would make it four times that.
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_EQ(engine::TrueTypeFont::LoadedFileBytes(), size_t(fileSize));
}

// Once uploaded a label keeps no pixels of its own; a new context gets them drawn again.
TEST_F(LabelTTFTest, ALabelsPixelsLiveOnTheGpuAndAreDrawnAgainAfterALostContext) {
    engine::LabelTTF* l = engine::LabelTTF::create("Ag \xE6\xAC\xA2\xE8\xBF\x8E", "Arial", 20);
    engine::Texture2D* tex = l->getTexture();
    ASSERT_TRUE(tex);
    ASSERT_TRUE(tex->pendingImage());  // until the first draw
    const int w = tex->pixelsWide(), h = tex->pixelsHigh();
    // The view is exactly as large as the texture, so each texel lands on one pixel.
    HeadlessRenderer r(w, h);
    ASSERT_TRUE(r.ok());
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    const uint8_t tint[4] = {40, 200, 90, 255};
    // Draws one whole frame holding just the label's texture and reads it back. Both calls use the
    // same tint and transform, so the two results can be compared byte for byte.
    auto draw = [&] {
        r.renderer->beginFrame();
        r.renderer->addRect(identity, 0, 0, float(w), float(h), 0, 0, 1, 1, tint, tex, nullptr,
                            engine::BlendFunc::premultiplied());
        r.renderer->endFrame();
        return r.renderer->readFrame();
    };
    auto first = draw();
    ASSERT_TRUE(first);
    EXPECT_FALSE(tex->pendingImage());
    int inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) inked += probe(*first, x, y)[1] > 100;
    EXPECT_GT(inked, 10);  // text was drawn, not an empty box

    // By now the pending image is gone, so the second frame can't come from kept pixels. The
    // texture name falls to 0, and the next draw has to produce the text and upload it again.
    r.backend->contextRecreated();
    EXPECT_EQ(tex->name(), 0u);
    auto again = draw();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->data(), first->data());
    EXPECT_FALSE(tex->pendingImage());
}
