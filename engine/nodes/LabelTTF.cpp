#include "engine/nodes/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"

namespace engine {

LabelTTF* LabelTTF::create() { return createAutoreleased<LabelTTF>(); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, HAlign h, VAlign v) {
    return createAutoreleased<LabelTTF>(text, fontName, fontSize, dimensions, h, v);
}

bool LabelTTF::init() {
    if (!Sprite::init()) return false;
    // The text is still empty here, so this only clears the texture and sets the size.
    rebuild();
    return true;
}

bool LabelTTF::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                    HAlign h, VAlign v) {
    if (!Sprite::init()) return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = h;
    m_vAlign = v;
    rebuild();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Each rebuild makes a new texture, so this and the other setters return early when nothing
    // changes.
    if (text == m_text) return;
    m_text = text;
    rebuild();
}

void LabelTTF::setFontName(const std::string& name) {
    if (name == m_fontName) return;
    m_fontName = name;
    rebuild();
}

void LabelTTF::setFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    rebuild();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    rebuild();
}

void LabelTTF::setHorizontalAlignment(HAlign h) {
    if (h == m_hAlign) return;
    m_hAlign = h;
    rebuild();
}

void LabelTTF::setVerticalAlignment(VAlign v) {
    if (v == m_vAlign) return;
    m_vAlign = v;
    rebuild();
}

void LabelTTF::setOutline(int pixels) {
    // Clamped before the comparison, so a negative value on a label without a rim causes no
    // rebuild.
    pixels = std::max(0, pixels);
    if (pixels == m_outline) return;
    m_outline = pixels;
    rebuild();
}

int LabelTTF::measureWidth(const std::string& text, float fontSize) const {
    std::shared_ptr<TrueTypeFont> font = TrueTypeFont::get(m_fontName, int(std::lround(fontSize)));
    if (!font || text.empty()) return 0;
    // The rim adds to both sides: a text of 80 with an outline of 3 measures 86.
    return font->layout(text, 0).width + 2 * m_outline;
}

namespace {

// Premultiplied RGBA of white ink with a black rim: each pixel's alpha is the most ink within
// `rim` pixels of it, its colour the ink on it.
// Every byte of the buffers below is written before it is read.
PixelBytes inkWithRim(const std::vector<uint8_t>& ink, int w, int h, int rim) {
    PixelBytes spread(ink.size());
    // Two passes of a running maximum, across then down: a square rim.
    PixelBytes across(ink.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int dx = std::max(0, x - rim); dx <= std::min(w - 1, x + rim); ++dx) m = std::max(m, ink[size_t(y) * w + dx]);
            across[size_t(y) * w + x] = m;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int dy = std::max(0, y - rim); dy <= std::min(h - 1, y + rim); ++dy) m = std::max(m, across[size_t(dy) * w + x]);
            spread[size_t(y) * w + x] = m;
        }
    PixelBytes rgba(ink.size() * 4);
    for (size_t i = 0; i < ink.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = ink[i];
        rgba[i * 4 + 3] = std::max(ink[i], spread[i]);
    }
    return rgba;
}

} // namespace

void LabelTTF::rebuild() {
    m_lines = 0;
    std::shared_ptr<TrueTypeFont> font = TrueTypeFont::get(m_fontName, int(std::lround(m_fontSize)));
    const int fixedW = int(std::ceil(m_dimensions.width)), fixedH = int(std::ceil(m_dimensions.height));
    const int rim = m_outline;
    TrueTypeFont::Layout layout;
    if (font && !m_text.empty()) layout = font->layout(m_text, fixedW > 0 ? std::max(1, fixedW - 2 * rim) : 0);
    m_lines = layout.lines.size();
    const int w = fixedW > 0 ? fixedW : layout.width + 2 * rim;
    const int h = fixedH > 0 ? fixedH : layout.height + 2 * rim;
    if (!font || m_text.empty() || w <= 0 || h <= 0) {
        setTexture(nullptr);
        setTextureRect(Rect(), false, Size(float(std::max(0, fixedW)), float(std::max(0, fixedH))));
        return;
    }
    const HAlign hAlign = m_hAlign;
    const VAlign vAlign = m_vAlign;
    // White ink with premultiplied alpha. The text draws again the same, so the texture can
    // let its pixels go once uploaded and have them made again after a lost context.
    auto draw = [font, layout, w, h, hAlign, vAlign, rim]() {
        if (rim > 0 && w > 2 * rim && h > 2 * rim) {
            // The text keeps clear of the box's edges by the rim, so that the rim shows whole.
            const int iw = w - 2 * rim, ih = h - 2 * rim;
            std::vector<uint8_t> inner = font->render(layout, iw, ih, hAlign, vAlign);
            std::vector<uint8_t> ink(size_t(w) * h, 0);
            for (int y = 0; y < ih; ++y)
                std::copy(inner.begin() + size_t(y) * iw, inner.begin() + size_t(y + 1) * iw, ink.begin() + size_t(y + rim) * w + rim);
            return Image::fromPixels(w, h, PixelFormat::RGBA8888, inkWithRim(ink, w, h, rim), true);
        }
        std::vector<uint8_t> alpha = font->render(layout, w, h, hAlign, vAlign);
        PixelBytes rgba(alpha.size() * 4);
        for (size_t i = 0; i < alpha.size(); ++i)
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = alpha[i];
        return Image::fromPixels(w, h, PixelFormat::RGBA8888, std::move(rgba), true);
    };
    auto* tex = new Texture2D;
    tex->initWithImage(draw());
    tex->setPixelSource(draw);
    setTexture(tex);
    tex->release();
    setTextureRect(Rect(0, 0, float(w), float(h)), false, Size(float(w), float(h)));
}

} // namespace engine
