/*
 * Checks bitmap-font labels against a font whose glyph metrics are known, so the expected sizes
 * and quad positions are plain multiples of its advance and line height. The second test feeds the
 * font parser text directly, to show which faults cost one line and which cost the whole font.
 */
#include <gtest/gtest.h>

#include "engine/nodes/LabelBMFont.h"
#include "RenderTest.h"

namespace {

class LabelBMFontTest : public RenderTest {};

} // namespace

TEST_F(LabelBMFontTest, LaysOutCharactersFromTheFontFile) {
    // The generated font: every glyph is 24 x 46 in a 26-wide cell, advance 26, line 48.
    engine::LabelBMFont* l = engine::LabelBMFont::create("12+3", "ui/futura-48.fnt");
    ASSERT_TRUE(l);
    // The width is the sum of the advances, 104, and not the right edge of the last glyph's ink,
    // which is 3 * 26 + 24 = 102.
    EXPECT_EQ(l->getContentSize(), engine::Size(4 * 26, 48));
    ASSERT_EQ(l->glyphQuads().size(), 4u);
    const auto& q = l->glyphQuads()[1];
    EXPECT_FLOAT_EQ(q.x0, 26);
    EXPECT_FLOAT_EQ(q.x1 - q.x0, 24);
    EXPECT_FLOAT_EQ(q.y1, 47);  // yoffset 1 below the line top
    l->setString("1\n22?");     // "?" is not in the font: skipped
    // The wider line sets the width. The skipped character adds neither an advance nor a quad, and
    // the newline has no quad either: 1 + 2 = 3.
    EXPECT_EQ(l->getContentSize(), engine::Size(2 * 26, 96));
    EXPECT_EQ(l->glyphQuads().size(), 3u);
    l->setAlignment(engine::LabelBMFont::Alignment::Right);
    EXPECT_FLOAT_EQ(l->glyphQuads()[0].x0, 26);  // the short line moves right
}

TEST_F(LabelBMFontTest, MissingOrBrokenFontsFailAndBadLinesAreSkipped) {
    EXPECT_FALSE(engine::LabelBMFont::create("1", "ui/none.fnt"));
    engine::BMFontConfiguration cfg;
    EXPECT_TRUE(engine::BMFontConfiguration::parse(
        "common lineHeight=10 base=8\npage id=0 file=\"p.png\"\nchar id=65 x=0 y=0 width=oops\n"
        "char id=66 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\nkerning first=65 second=66 amount=-1\n",
        "ui/", cfg));
    EXPECT_EQ(cfg.glyphs.size(), 1u);
    EXPECT_EQ(cfg.glyphs.count(66), 1u);
    EXPECT_EQ(cfg.pages.at(0), "ui/p.png");
    // The pair stays although glyph 65 was dropped: kerning isn't checked against the glyphs.
    EXPECT_EQ(cfg.kerning.size(), 1u);
    engine::BMFontConfiguration empty;
    EXPECT_FALSE(engine::BMFontConfiguration::parse("info face=x\n", "", empty));
}
