/*
 * Loads fonts through FreeType, breaks UTF-8 text into lines and draws them into an 8-bit coverage
 * buffer. get resolves a name to a file and shares one font per file and size; layout measures
 * with glyph advances and render steps by the same advances, so both calls should go to the same
 * font. The caches are filled without locks, so callers must not use them from several threads at
 * once.
 */
#include "engine/resources/TrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resources/MappedFile.h"

namespace engine {
namespace {

// Started once, on first use. A failed start is remembered as null, which get tests before it goes
// on.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logf(LogLevel::Error, "font: FreeType did not start");
        return l;
    }();
    return lib;
}

std::string& defaultFile() {
    // Debian's fonts-wqy-microhei; the host can point elsewhere.
    static std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    return path;
}

std::map<std::string, std::string>& registered() {
    static std::map<std::string, std::string> m;
    return m;
}

// Faces stay loaded: labels are remade often and reading a CJK font is slow.
std::map<std::pair<std::string, int>, std::shared_ptr<TrueTypeFont>>& loaded() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<TrueTypeFont>> m;
    return m;
}

// One mapping of each font file serves all its sizes: a CJK face file is megabytes, of
// which a game touches a few glyphs' worth, and the faces of every size read it (read only)
// as long as any of them lives.
std::map<std::string, std::weak_ptr<MappedFile>>& fileBytes() {
    static std::map<std::string, std::weak_ptr<MappedFile>> m;
    return m;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// A registered name is replaced by its file once. An absolute font path is used as it stands, and
// other font file names are looked up. A name without one of these lower-case extensions, or a
// file the lookup does not find, falls back to the default file.
std::string fileFor(const std::string& fontName) {
    auto it = registered().find(fontName);
    std::string name = it != registered().end() ? it->second : fontName;
    if (endsWith(name, ".ttf") || endsWith(name, ".ttc") || endsWith(name, ".otf")) {
        if (!name.empty() && name[0] == '/') return name;
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        if (!path.empty()) return path;
    }
    return defaultFile();
}

} // namespace

void TrueTypeFont::setDefaultFontFile(const std::string& path) { defaultFile() = path; }
const std::string& TrueTypeFont::defaultFontFile() { return defaultFile(); }
void TrueTypeFont::registerFont(const std::string& fontName, const std::string& file) { registered()[fontName] = file; }

std::shared_ptr<TrueTypeFont> TrueTypeFont::get(const std::string& fontName, int pixelSize) {
    if (pixelSize <= 0 || pixelSize > 512 || !library()) return nullptr;
    std::string file = fileFor(fontName);
    // Keyed by resolved file, so two names for the same file share a font.
    auto key = std::make_pair(file, pixelSize);
    auto found = loaded().find(key);
    if (found != loaded().end()) return found->second;
    // The weak entry revives a mapping still held by a font of another size. A file seen for the
    // first time gets an empty entry here, which locks to null.
    std::shared_ptr<MappedFile> data = fileBytes()[file].lock();
    if (!data) {
        std::string error;
        data = MappedFile::open(file, error);
        if (!data) {
            logf(LogLevel::Warn, "font: cannot read %s for %s: %s", file.c_str(), fontName.c_str(), error.c_str());
            return nullptr;
        }
        fileBytes()[file] = data;
    }
    FT_Face face = nullptr;
    // FreeType does not copy the bytes, so the font must hold the mapping in m_fileData. Index 0
    // takes the first face of a collection. If the size is refused, the face already exists and
    // has to be released.
    if (FT_New_Memory_Face(library(), data->data(), FT_Long(data->size()), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        if (face) FT_Done_Face(face);
        logf(LogLevel::Warn, "font: %s is not a usable font", file.c_str());
        return nullptr;
    }
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont);
    font->m_face = face;
    font->m_fileData = data;
    font->m_size = pixelSize;
    // FreeType metrics are in 64ths of a pixel and are rounded up: a height of 1000 is 15.625
    // pixels and becomes 16.
    font->m_lineHeight = int((face->size->metrics.height + 63) / 64);
    font->m_ascender = int((face->size->metrics.ascender + 63) / 64);
    loaded()[key] = font;
    return font;
}

size_t TrueTypeFont::LoadedFileBytes() {
    size_t total = 0;
    for (const auto& entry : fileBytes())
        if (auto data = entry.second.lock()) total += data->size();
    return total;
}

// The body runs before the members are destroyed, so the face is closed while m_fileData still
// keeps its bytes mapped.
TrueTypeFont::~TrueTypeFont() {
    if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
}

// Renders on first request and caches the result. A character that fails to load is cached as a
// default Glyph, so it is not tried again.
const TrueTypeFont::Glyph& TrueTypeFont::glyph(char32_t c) {
    auto it = m_glyphs.find(c);
    if (it != m_glyphs.end()) return it->second;
    Glyph g;
    FT_Face face = static_cast<FT_Face>(m_face);
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face->glyph;
        g.advance = int((slot->advance.x + 32) / 64);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(slot->bitmap.width);
        g.height = int(slot->bitmap.rows);
        g.bitmap.resize(size_t(g.width) * g.height);
        // Rows in FreeType's buffer are pitch bytes apart, which may exceed the width, so they are
        // packed one at a time.
        for (int y = 0; y < g.height; ++y)
            std::memcpy(&g.bitmap[size_t(y) * g.width], slot->bitmap.buffer + y * slot->bitmap.pitch, size_t(g.width));
    }
    return m_glyphs.emplace(c, std::move(g)).first->second;
}

int TrueTypeFont::advance(char32_t c) { return glyph(c).advance; }

std::u32string TrueTypeFont::decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, with 0 for a byte that cannot start a sequence. E4 B8 AD
        // has length 3, and c goes from 4 to 0x138 to 0x4E2D.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + size_t(n) <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {  // a broken sequence shows as one replacement character
            out.push_back(0xFFFD);
            // Just one byte is skipped, so what follows is read afresh: C3 41 gives U+FFFD and
            // then A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += size_t(n);
    }
    return out;
}

// Fills lines greedily; with a maxWidth of zero or less, breaks come from newlines alone. Empty
// text still gives one empty line, so its height is one line.
TrueTypeFont::Layout TrueTypeFont::layout(const std::string& utf8, int maxWidth) {
    Layout out;
    std::u32string text = decodeUtf8(utf8);
    std::u32string line;
    int width = 0;
    auto flush = [&] {
        while (!line.empty() && line.back() == U' ') {  // trailing spaces take no room
            width -= advance(U' ');
            line.pop_back();
        }
        out.lines.push_back(line);
        out.lineWidths.push_back(width);
        out.width = std::max(out.width, width);
        line.clear();
        width = 0;
    };
    size_t i = 0;
    while (i <= text.size()) {
        if (i == text.size()) { flush(); break; }
        char32_t c = text[i];
        if (c == U'\n') { flush(); ++i; continue; }
        // The next unit that may not be split: a run of non-CJK non-space characters, or one
        // character.
        size_t end = i + 1;
        if (!isCjk(c) && c != U' ')
            while (end < text.size() && text[end] != U' ' && text[end] != U'\n' && !isCjk(text[end])) ++end;
        int unitWidth = 0;
        for (size_t k = i; k < end; ++k) unitWidth += advance(text[k]);
        // With 10-pixel characters and maxWidth 50, "aaa bbb" reaches 40 after the space and bbb
        // would make 70, so aaa is flushed with its space trimmed and bbb is tried again. The line
        // is then empty, so the retry cannot loop.
        if (maxWidth > 0 && width + unitWidth > maxWidth && !line.empty()) {
            if (c == U' ') { ++i; flush(); continue; }  // a space at the break is dropped
            flush();
            continue;
        }
        if (maxWidth > 0 && unitWidth > maxWidth) {
            // A word wider than the box alone: break it by characters.
            for (size_t k = i; k < end; ++k) {
                int a = advance(text[k]);
                // A character wider than the box still goes on a line of its own, since an empty
                // line is not flushed.
                if (width + a > maxWidth && !line.empty()) flush();
                line.push_back(text[k]);
                width += a;
            }
            i = end;
            continue;
        }
        line.append(text, i, end - i);
        width += unitWidth;
        i = end;
    }
    out.height = int(out.lines.size()) * m_lineHeight;
    return out;
}

std::vector<uint8_t> TrueTypeFont::render(const Layout& l, int boxWidth, int boxHeight, HAlign h, VAlign v) {
    std::vector<uint8_t> px(size_t(std::max(0, boxWidth)) * size_t(std::max(0, boxHeight)), 0);
    if (boxWidth <= 0 || boxHeight <= 0) return px;
    // Text taller than the box gives a negative top when centred or bottom-aligned, and the bounds
    // tests below clip it.
    int top = v == VAlign::Top ? 0 : v == VAlign::Center ? (boxHeight - l.height) / 2 : boxHeight - l.height;
    for (size_t li = 0; li < l.lines.size(); ++li) {
        int x = h == HAlign::Left ? 0 : h == HAlign::Center ? (boxWidth - l.lineWidths[li]) / 2 : boxWidth - l.lineWidths[li];
        int baseline = top + int(li) * m_lineHeight + m_ascender;
        for (char32_t c : l.lines[li]) {
            const Glyph& g = glyph(c);
            for (int gy = 0; gy < g.height; ++gy) {
                int py = baseline - g.top + gy;
                if (py < 0 || py >= boxHeight) continue;
                for (int gx = 0; gx < g.width; ++gx) {
                    int pxx = x + g.left + gx;
                    if (pxx < 0 || pxx >= boxWidth) continue;
                    uint8_t& dst = px[size_t(py) * boxWidth + pxx];
                    // Where glyphs overlap, the stronger coverage is kept, so a later glyph's
                    // empty pixels do not erase an earlier one.
                    dst = std::max(dst, g.bitmap[size_t(gy) * g.width + gx]);
                }
            }
            x += g.advance;
        }
    }
    return px;
}

} // namespace engine
