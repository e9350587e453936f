#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A FreeType face at one pixel size: measures and rasterises UTF-8 text. Text layout is
// deterministic: the same text, font and size give the same size and pixels.
class TrueTypeFont {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    struct Layout {
        std::vector<std::u32string> lines;
        std::vector<int> lineWidths;
        int width = 0;   // widest line
        int height = 0;  // lines x line height
    };

    // Font names that are not font files ("STHeitiSC-Medium", "Arial") map to the bundled
    // CJK face; a name ending in .ttf, .ttc or .otf is looked up as a resource first.
    static std::shared_ptr<TrueTypeFont> get(const std::string& fontName, int pixelSize);
    static void setDefaultFontFile(const std::string& path);
    static const std::string& defaultFontFile();
    // Maps a font name to a file (absolute or a resource name).
    static void registerFont(const std::string& fontName, const std::string& file);
    // Bytes of the font files mapped for the loaded faces: one mapping per file, whatever
    // the number of sizes.
    static size_t LoadedFileBytes();

    ~TrueTypeFont();
    int pixelSize() const { return m_size; }
    int lineHeight() const { return m_lineHeight; }
    int ascender() const { return m_ascender; }
    int advance(char32_t codepoint);

    // Splits into lines at "\n" and, when maxWidth > 0, wraps: at spaces, between CJK
    // characters, and inside a word only when the word alone is too wide.
    Layout layout(const std::string& utf8, int maxWidth);
    // Straight alpha coverage (width x height, top row first) of the laid-out text in a box.
    std::vector<uint8_t> render(const Layout& layout, int boxWidth, int boxHeight, HAlign h, VAlign v);

    static std::u32string decodeUtf8(const std::string& text);

private:
    TrueTypeFont() = default;
    struct Glyph {
        int advance = 0;
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> bitmap;
    };
    const Glyph& glyph(char32_t codepoint);

    void* m_face = nullptr;  // FT_Face
    std::shared_ptr<void> m_fileData;
    int m_size = 0;
    int m_lineHeight = 0;
    int m_ascender = 0;
    std::map<char32_t, Glyph> m_glyphs;
};

} // namespace engine
