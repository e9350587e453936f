/*
 * Runs the split, replace and description clean-up helpers over small texts, including GBK bytes
 * and empty input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringHelpers.h"

using Pieces = std::vector<std::string>;

TEST(StringHelpers, StringSplit)
{
    // Each separator ends a piece, so n separators give n + 1 pieces, empty ones included. An
    // empty separator leaves the text whole.
    struct Case {
        const char* text;
        const char* sep;
        Pieces pieces;
    };
    const Case cases[] = {
        {"|a|", "|", {"", "a", ""}},
        {"", "|", {""}},
        {"abc", "|", {"abc"}},
        {"1||2", "|", {"1", "", "2"}},
        {"a/nb/n", "/n", {"a", "b", ""}},
        {"x/#y/#/#z", "/#", {"x", "y", "", "z"}},
        {"a\nb", "\n", {"a", "b"}},
        {"\xC4\xE3|\xBA\xC3", "|", {"\xC4\xE3", "\xBA\xC3"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        // The old content shows whether StringSplit clears its output first.
        Pieces out{"stale"};
        StringSplit(c.text, c.sep, out);
        EXPECT_EQ(out, c.pieces) << c.text << " / " << c.sep;
    }
}

TEST(StringHelpers, StringReplace)
{
    std::string s = "a,b,,c";
    StringReplace(s, ',', '|');
    EXPECT_EQ(s, "a|b||c");
    char buf[] = "1_2_3";
    StringReplace(buf, '_', ' ');
    EXPECT_STREQ(buf, "1 2 3");
}

TEST(StringHelpers, FixDescString)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Spaces and tabs go, and so does everything from // on; a single slash stays.
    const Case cases[] = {
        {"  big \t sword  // old remark", "bigsword"},
        {"a/b", "a/b"},
        {"//all remark", ""},
        {"", ""},
        {"x y/", "xy/"},
        {"\xC9\xF1 \xB1\xF8", "\xC9\xF1\xB1\xF8"},
    };
    for (const auto& c : cases) {
        std::string buf = c.in;
        FixDescString(&buf[0]);
        EXPECT_STREQ(buf.c_str(), c.out) << c.in;
    }
}
