/*
 * Lays out and draws text from a bitmap font. BMFontConfiguration::get reads and caches the font
 * description, and init loads the page textures it names. rebuild then turns the string into
 * positioned quads, which draw only tints and hands to the renderer. A change of text, width or
 * alignment goes through rebuild again, so the quads and the content size stay in step with the
 * settings.
 */
#include "engine/nodes/LabelBMFont.h"

#include <algorithm>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/TrueTypeFont.h"

namespace engine {
namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        // The first key is found with the line's tag before it: in "common lineHeight=32 base=26"
        // the text up to the first '=' is "common lineHeight", and cutting at the last space
        // leaves "lineHeight".
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        size_t sp = key.rfind(' ');
        if (sp != std::string::npos) key = key.substr(sp + 1);
        std::string value;
        i = eq + 1;
        // A quoted value may hold spaces, so it runs to the closing quote, or to the end of the
        // line when there is none.
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t end = line.find(' ', i);
            if (end == std::string::npos) end = line.size();
            value = line.substr(i, end - i);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

bool toInt(const std::map<std::string, std::string>& f, const char* key, int& v) {
    auto it = f.find(key);
    if (it == f.end() || it->second.empty()) return false;
    char* end = nullptr;
    long l = std::strtol(it->second.c_str(), &end, 10);
    // Trailing characters reject the value, so "12px" fails. On failure v is left untouched, which
    // lets callers keep their defaults for optional fields.
    if (*end) return false;
    v = int(l);
    return true;
}

} // namespace

bool BMFontConfiguration::parse(const std::string& text, const std::string& folder, BMFontConfiguration& out) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Files with CRLF line ends leave a '\r' that would stick to the last value and make toInt
        // refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tag = line.substr(0, line.find(' '));
        auto f = fieldsOf(line);
        if (tag == "common") {
            toInt(f, "lineHeight", out.lineHeight);
            toInt(f, "base", out.base);
        } else if (tag == "page") {
            int id;
            // Page pictures are named relative to the .fnt file, hence the folder in front.
            if (toInt(f, "id", id) && !f["file"].empty()) out.pages[id] = folder + f["file"];
        } else if (tag == "char") {
            Glyph g;
            int id;
            // The id and the rectangle are required; the offsets, advance and page below are
            // optional and stay 0 when absent.
            if (!toInt(f, "id", id) || !toInt(f, "x", g.x) || !toInt(f, "y", g.y) || !toInt(f, "width", g.width) ||
                !toInt(f, "height", g.height) || id < 0 || g.width < 0 || g.height < 0)
                continue;  // a malformed character is skipped
            toInt(f, "xoffset", g.xoffset);
            toInt(f, "yoffset", g.yoffset);
            toInt(f, "xadvance", g.xadvance);
            toInt(f, "page", g.page);
            out.glyphs[uint32_t(id)] = g;
        } else if (tag == "kerning") {
            int a, b, amount;
            if (toInt(f, "first", a) && toInt(f, "second", b) && toInt(f, "amount", amount))
                out.kerning[{uint32_t(a), uint32_t(b)}] = amount;
        }
    }
    // Layout needs at least one glyph, a positive line height and one page; kerning and base may
    // be missing.
    return !out.glyphs.empty() && out.lineHeight > 0 && !out.pages.empty();
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::get(const std::string& fntFile) {
    static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> cache;
    auto it = cache.find(fntFile);
    // Labels with the same font share one configuration, which is const because of that.
    if (it != cache.end()) return it->second;
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->getFileData(fntFile, bytes)) {
        logf(LogLevel::Warn, "bitmap font %s: not found", fntFile.c_str());
        return nullptr;
    }
    auto cfg = std::make_shared<BMFontConfiguration>();
    // The slash is kept: "ui/futura-48.fnt" gives "ui/", and a name without a slash gives an empty
    // folder.
    size_t slash = fntFile.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : fntFile.substr(0, slash + 1);
    if (!parse(std::string(bytes.begin(), bytes.end()), folder, *cfg)) {
        logf(LogLevel::Warn, "bitmap font %s: no usable glyphs", fntFile.c_str());
        return nullptr;
    }
    // Only a successful parse is stored, so a file that failed is read again on the next request.
    cache[fntFile] = cfg;
    return cfg;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 Alignment alignment) {
    return createAutoreleased<LabelBMFont>(text, fntFile, width, alignment);
}

LabelBMFont::LabelBMFont() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

LabelBMFont::~LabelBMFont() {
    // Gives back the references taken in init, including those of an init that stopped at a
    // missing page.
    for (auto& t : m_textures) t.second->release();
}

bool LabelBMFont::init(const std::string& text, const std::string& fntFile, float width, Alignment alignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_config = BMFontConfiguration::get(fntFile);
    if (!m_config) return false;
    // Every page must load; one missing picture fails the whole label.
    for (const auto& p : m_config->pages) {
        Texture2D* tex = TextureCache::getInstance()->addImage(p.second);
        if (!tex) {
            logf(LogLevel::Warn, "bitmap font %s: no page %s", fntFile.c_str(), p.second.c_str());
            return false;
        }
        // The quads hold plain texture pointers, and this reference is what keeps those valid.
        tex->retain();
        m_textures[p.first] = tex;
    }
    m_fntFile = fntFile;
    m_text = text;
    m_width = width;
    m_alignment = alignment;
    rebuild();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    // The same text would give the same quads, so the layout is not repeated.
    if (text == m_text) return;
    m_text = text;
    rebuild();
}

void LabelBMFont::setWidth(float width) {
    m_width = width;
    rebuild();
}

void LabelBMFont::setAlignment(Alignment alignment) {
    m_alignment = alignment;
    rebuild();
}

void LabelBMFont::rebuild() {
    m_quads.clear();
    if (!m_config) return;
    const BMFontConfiguration& cfg = *m_config;
    const std::u32string text = TrueTypeFont::decodeUtf8(m_text);
    // A character missing from the font has no width, in agreement with the placing loop below,
    // which skips it without moving the pen.
    auto advanceOf = [&](char32_t c) {
        auto g = cfg.glyphs.find(uint32_t(c));
        return g == cfg.glyphs.end() ? 0 : g->second.xadvance;
    };
    // Lines: at "\n", and at spaces when a width is set and the next word would not fit.
    std::vector<std::u32string> lines(1);
    std::vector<int> widths(1, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\n') { lines.emplace_back(); widths.push_back(0); continue; }
        if (m_width > 0 && c == U' ') {
            // The space is measured together with the word after it. With width 100, a line at 60,
            // a space of 8 and a word of 40, 60 + 48 exceeds 100, so a new line starts and the
            // space is dropped.
            int word = advanceOf(c);
            for (size_t k = i + 1; k < text.size() && text[k] != U' ' && text[k] != U'\n'; ++k) word += advanceOf(text[k]);
            // An empty line is never broken, so a word wider than the box overflows it instead of
            // leaving a blank line before it.
            if (widths.back() > 0 && widths.back() + word > m_width) { lines.emplace_back(); widths.push_back(0); continue; }
        }
        lines.back().push_back(c);
        widths.back() += advanceOf(c);
    }
    int maxWidth = 0;
    for (int w : widths) maxWidth = std::max(maxWidth, w);
    // Without a set width the box is as wide as the longest line, and alignment then matters only
    // for the shorter ones.
    const float boxW = m_width > 0 ? m_width : float(maxWidth);
    const float boxH = float(cfg.lineHeight * int(lines.size()));
    for (size_t li = 0; li < lines.size(); ++li) {
        // In a box of 100 a line of 60 starts at 0, 20 or 40 for left, center and right.
        float pen = m_alignment == Alignment::Left ? 0.f
                    : m_alignment == Alignment::Center ? (boxW - widths[li]) / 2
                                                        : boxW - widths[li];
        const float lineTop = float(cfg.lineHeight * int(li));
        char32_t prev = 0;
        for (char32_t c : lines[li]) {
            auto it = cfg.glyphs.find(uint32_t(c));
            if (it == cfg.glyphs.end()) continue;  // not in the font: skipped
            const auto& g = it->second;
            // Kerning shifts the pen before the glyph is placed. prev starts from 0 on each line,
            // so no pair spans a line break.
            auto kern = cfg.kerning.find({uint32_t(prev), uint32_t(c)});
            if (kern != cfg.kerning.end()) pen += float(kern->second);
            prev = c;
            auto tex = m_textures.find(g.page);
            if (tex != m_textures.end() && g.width > 0 && g.height > 0) {
                const float tw = float(tex->second->pixelsWide()), th = float(tex->second->pixelsHigh());
                GlyphQuad q;
                q.x0 = pen + float(g.xoffset);
                q.x1 = q.x0 + float(g.width);
                // Font offsets run down from the line's top while node space runs up. With
                // lineHeight 40 and two lines, boxH is 80; a glyph on the second line with yoffset
                // 5 and height 20 gets y1 = 35 and y0 = 15.
                q.y1 = boxH - (lineTop + float(g.yoffset));
                q.y0 = q.y1 - float(g.height);
                q.u0 = float(g.x) / tw;
                q.u1 = float(g.x + g.width) / tw;
                // v0 belongs to the quad's bottom edge, which is the larger y in the picture, so
                // v0 is greater than v1.
                q.v0 = float(g.y + g.height) / th;
                q.v1 = float(g.y) / th;
                q.texture = tex->second;
                m_quads.push_back(q);
            }
            // Outside the test above, so that a space with an empty rectangle still moves the pen.
            pen += float(g.xadvance);
        }
    }
    setContentSize(Size(boxW, boxH));
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || m_quads.empty()) return;
    const Color3B& c = getDisplayedColor();
    const unsigned o = getDisplayedOpacity();
    for (const auto& q : m_quads) {
        const bool pre = q.texture->hasPremultipliedAlpha();
        // For premultiplied textures the tint is scaled by opacity too: red 200 at opacity 128
        // becomes 100. The blend function below is chosen by the same flag and must match it.
        const uint8_t rgba[4] = {uint8_t(pre ? c.r * o / 255 : c.r), uint8_t(pre ? c.g * o / 255 : c.g),
                                 uint8_t(pre ? c.b * o / 255 : c.b), uint8_t(o)};
        // Corner order is bottom-left, bottom-right, top-left, top-right.
        const float uv[8] = {q.u0, q.v0, q.u1, q.v0, q.u0, q.v1, q.u1, q.v1};
        renderer->addRect(nodeToWorld, q.x0, q.y0, q.x1, q.y1, uv, rgba, q.texture, nullptr,
                          pre ? BlendFunc::premultiplied() : BlendFunc::straight());
    }
}

} // namespace engine
