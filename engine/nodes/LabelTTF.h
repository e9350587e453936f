#pragma once
#include <memory>
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/resources/TrueTypeFont.h"

namespace engine {

// A sprite whose picture is UTF-8 text drawn with a TrueType font (white glyphs tinted by
// the node colour). Without fixed dimensions its content size is the measured text; with
// a fixed width the text wraps inside it and aligns in the box.
class LabelTTF : public Sprite {
public:
    using HAlign = TrueTypeFont::HAlign;
    using VAlign = TrueTypeFont::VAlign;

    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    LabelTTF() = default;
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              HAlign h, VAlign v);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(HAlign h);
    HAlign getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(VAlign v);
    VAlign getVerticalAlignment() const { return m_vAlign; }
    // Text colour: the node's colour.
    void setFontFillColor(const Color3B& color) { setColor(color); }
    // A dark rim of this many pixels round the glyphs, inside the label's box, so that the
    // text reads on any picture; the tint colours the glyphs only. 0: none.
    void setOutline(int pixels);
    int getOutline() const { return m_outline; }
    // Width in pixels of the text on one line in the label's font at a size, rim included.
    int measureWidth(const std::string& text, float fontSize) const;

    // Lines of the last layout (for wrapping checks).
    size_t lineCount() const { return m_lines; }

private:
    void rebuild();

    std::string m_text;
    std::string m_fontName = "STHeitiSC-Medium";
    float m_fontSize = 12;
    Size m_dimensions;
    HAlign m_hAlign = HAlign::Left;
    VAlign m_vAlign = VAlign::Top;
    int m_outline = 0;
    size_t m_lines = 0;
};

} // namespace engine
