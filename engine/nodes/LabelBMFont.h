#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

// A bitmap font of the text .fnt format: line height, pages and per-character rectangles,
// offsets and advances, kerning pairs.
struct BMFontConfiguration {
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
    };
    int lineHeight = 0;
    int base = 0;
    std::map<int, std::string> pages;  // id -> picture, resource name
    std::map<uint32_t, Glyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int> kerning;

    // Parsed once per file and kept; null when the file is missing or has no glyphs.
    static std::shared_ptr<const BMFontConfiguration> get(const std::string& fntFile);
    static bool parse(const std::string& text, const std::string& folder, BMFontConfiguration& out);
};

// Text drawn from a bitmap font ("ui/futura-48.fnt"), one quad per character, tinted by
// the node colour and opacity.
class LabelBMFont : public Node {
public:
    enum class Alignment { Left, Center, Right };

    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               Alignment alignment = Alignment::Left);
    LabelBMFont();
    ~LabelBMFont() override;
    bool init(const std::string& text, const std::string& fntFile, float width, Alignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setWidth(float width);
    void setAlignment(Alignment alignment);
    const std::string& getFntFile() const { return m_fntFile; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    struct GlyphQuad {
        float x0, y0, x1, y1;  // node space
        float u0, v0, u1, v1;  // bottom-left and top-right texture coordinates
        Texture2D* texture;
    };
    const std::vector<GlyphQuad>& glyphQuads() const { return m_quads; }

private:
    void rebuild();

    std::string m_text;
    std::string m_fntFile;
    float m_width = 0;
    Alignment m_alignment = Alignment::Left;
    std::shared_ptr<const BMFontConfiguration> m_config;
    std::map<int, Texture2D*> m_textures;  // retained, by page
    std::vector<GlyphQuad> m_quads;
};

} // namespace engine
