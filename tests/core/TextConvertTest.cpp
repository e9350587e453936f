/*
 * Checks conversion between GBK and UTF-8 on whole, broken and oversized input, plus a few small
 * text helpers. IConvConvert returns 1 when the whole source was converted and 0 otherwise, and in
 * both cases leaves a terminated string of whole characters. The two one-argument wrappers return
 * static buffers, one for each direction, so a result must be used or copied before the next call
 * in that direction.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/TextConvert.h"

namespace {

// "你好世界" in both encodings.
const char kGbk[] = "\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7";
// Three bytes a character here against two in GBK, so 8 bytes become 12.
const char kUtf8[] = "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C";

} // namespace

TEST(TextConvert, RoundTripsChineseText)
{
    const std::string gbk = std::string("ab ") + kGbk + " 12";
    const std::string utf8 = std::string("ab ") + kUtf8 + " 12";
    EXPECT_EQ(std::string(IConvConvert_GBKToUTF8(gbk.c_str())), utf8);
    EXPECT_EQ(std::string(IConvConvert_UTF8ToGBK(utf8.c_str())), gbk);
    EXPECT_EQ(std::string(IConvConvert_GBKToUTF8("")), "");

    char out[64];
    EXPECT_EQ(IConvConvert("GBK", "utf-8", "", 0, out, sizeof(out)), 1);
    EXPECT_STREQ(out, "");
    // The length leaves out the literal's own NUL.
    EXPECT_EQ(IConvConvert("GBK", "utf-8", kGbk, sizeof(kGbk) - 1, out, sizeof(out)), 1);
    EXPECT_STREQ(out, kUtf8);
}

TEST(TextConvert, StopsAtInvalidBytes)
{
    struct Case {
        const char* from;
        const char* to;
        std::string src;
        std::string expected;
    };
    const Case cases[] = {
        {"GBK", "utf-8", std::string("\xC4\xE3") + "\xFF" + "\xBA\xC3", "\xE4\xBD\xA0"},
        {"GBK", "utf-8", std::string("a\xC4"), "a"},              // cut lead byte at the end
        {"utf-8", "GBK", std::string("x\xE4\xBD") + "y", "x"},     // broken UTF-8 sequence
        {"utf-8", "GBK", std::string("\xE4\xBD\xA0") + "\xF0\x9F\x98\x80", "\xC4\xE3"},  // no GBK form
    };
    for (const auto& c : cases) {
        char out[64];
        // Filled with z so that a missing terminator would show up in the comparison.
        std::memset(out, 'z', sizeof(out));
        EXPECT_EQ(IConvConvert(c.from, c.to, c.src.data(), c.src.size(), out, sizeof(out)), 0) << c.src;
        EXPECT_EQ(std::string(out), c.expected);
    }
    const std::string bad = std::string("\xC4\xE3") + "\xFF";
    EXPECT_STREQ(IConvConvert_GBKToUTF8(bad.c_str()), "\xE4\xBD\xA0");

    // An encoding name that is not known must still clear the old text.
    char out[8] = "junk";
    EXPECT_EQ(IConvConvert("NO-SUCH-CODE", "utf-8", "a", 1, out, sizeof(out)), 0);
    EXPECT_STREQ(out, "");
}

TEST(TextConvert, LongResultsEndOnAWholeCharacter)
{
    // 7 bytes of room hold two three-byte characters and the NUL.
    char small[8];
    EXPECT_EQ(IConvConvert("GBK", "utf-8", kGbk, sizeof(kGbk) - 1, small, sizeof(small)), 0);
    EXPECT_STREQ(small, "\xE4\xBD\xA0\xE5\xA5\xBD");

    // The static buffer holds 4095 bytes: 1365 characters of three bytes.
    std::string gbk;
    // 2000 characters would need 6000 bytes, well over the buffer.
    for (int i = 0; i < 2000; i++)
        gbk += "\xC4\xE3";
    std::string utf8 = IConvConvert_GBKToUTF8(gbk.c_str());
    EXPECT_EQ(utf8.size(), 1365u * 3);
    EXPECT_EQ(utf8.substr(utf8.size() - 3), "\xE4\xBD\xA0");
}

// GBK output at the bound: room for both characters but not the NUL keeps the first whole
// character only, always terminated.
TEST(TextConvert, Utf8ToGbkCutsOnAWholeCharacterAtTheTerminator)
{
    const char utf8[] = "\xE4\xBD\xA0\xE5\xA5\xBD";  // two characters, four GBK bytes
    const struct {
        // The room includes the NUL, so four bytes of text need 5. With 4, the second character is
        // given up whole.
        size_t room;
        int whole;
        const char* expect;
    } cases[] = {{3, 0, "\xC4\xE3"}, {4, 0, "\xC4\xE3"}, {5, 1, "\xC4\xE3\xBA\xC3"}};
    for (const auto& c : cases) {
        char out[8];
        std::memset(out, 'x', sizeof(out));
        EXPECT_EQ(IConvConvert("utf-8", "GBK", utf8, sizeof(utf8) - 1, out, c.room), c.whole) << c.room;
        EXPECT_STREQ(out, c.expect) << c.room;
        EXPECT_EQ(out[c.room], 'x') << c.room;  // nothing written past the room
    }
}

TEST(TextConvert, NextCallInTheSameDirectionOverwrites)
{
    char* first = IConvConvert_GBKToUTF8("one");
    char* back = IConvConvert_UTF8ToGBK("other way");
    char* second = IConvConvert_GBKToUTF8("two");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "two");
    EXPECT_NE(back, first);
    EXPECT_STREQ(back, "other way");
}

TEST(TextConvert, SmallHelpers)
{
    EXPECT_EQ(_mbsnextc("\x80"), 128u);
    // A lead byte forms the high half: 0x81 * 256 + 0x40 = 33088. When the string ends right after
    // it, the low half is 0. 0x80 is not a lead byte and stands alone.
    EXPECT_EQ(_mbsnextc("\x81\x40"), 0x81u * 256 + 0x40);
    EXPECT_EQ(_mbsnextc("\xC4"), 0xC4u * 256);
    EXPECT_EQ(_mbsnextc("A"), unsigned('A'));

    struct Fit {
        const char* text;
        size_t max;
        size_t len;
    };
    // With a limit of 2 the character after the a would be cut, so only 1 byte fits; a limit of 3
    // takes it whole. A lead byte that ends the text counts as one byte.
    const Fit fits[] = {
        {"abc", 2, 2}, {"abc", 10, 3}, {"a\xC4\xE3" "b", 2, 1}, {"a\xC4\xE3" "b", 3, 3},
        {"\xC4\xE3\xBA\xC3", 3, 2}, {"a\xC4", 5, 2}, {"", 4, 0},
    };
    for (const auto& f : fits)
        EXPECT_EQ(GBKFitLength(f.text, f.max), f.len) << f.text << " " << f.max;

    // Holds the longest int, 11 characters, and its NUL. The radix is ignored: 16 still gives
    // decimal digits.
    char buf[12];
    EXPECT_STREQ(itoa(-2147483647 - 1, buf, 16), "-2147483648");
    EXPECT_STREQ(itoa(305, buf, 10), "305");

    // A writable array, since the text is changed in place. Both signs of %% are replaced.
    char fmt[] = "100%s %d%%";
    EXPECT_EQ(gfun_ReplaceStr(fmt), 1);
    EXPECT_STREQ(fmt, "100#s #d##");
}
