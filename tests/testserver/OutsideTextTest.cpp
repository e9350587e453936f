/*
 * Runs a table of byte strings through IsCleanGbk and ForLog, checking the verdict and the
 * printable form of each.
 */
#include <gtest/gtest.h>

#include <string>

#include "OutsideText.h"

namespace {

TEST(OutsideTextTest, OnlyWholeGbkCharactersWithoutControlBytesAreClean) {
    // After a bad lead byte, reading resumes at the very next byte: 80 41 logs as \x80 and then a
    // plain A. Quotes and backslashes are escaped in the log, yet the text still counts as clean.
    struct Case {
        const char* text;
        bool clean;
        const char* logged;
    } cases[] = {
        {"walker01", true, "walker01"},
        {"\xd5\xc5\xc8\xfd", true, "张三"},                    // 张三
        {"a\"b\\c", true, "a\\\"b\\\\c"},
        {"", true, ""},
        {"ab\r\ncd", false, "ab\\x0D\\x0Acd"},
        {"\x1b[31mab", false, "\\x1B[31mab"},
        {"ab\x7f", false, "ab\\x7F"},
        {"ab\xb0", false, "ab\\xB0"},                            // a lead byte without its trail
        {"ab\xb0\x7f", false, "ab\\xB0\\x7F"},                   // 0x7F is no trail byte
        {"ab\x80\x41", false, "ab\\x80A"},                       // 0x80 leads nothing
        {"ab\xff\xa1", false, "ab\\xFF\\xA1"},
        {"\xa1\x40", false, "\\xA1@"},                           // a code GBK leaves unmapped
    };
    for (const Case& c : cases) {
        // The failure message goes through ForLog, so raw control bytes stay out of the test
        // output.
        EXPECT_EQ(OutsideText::IsCleanGbk(c.text), c.clean) << OutsideText::ForLog(c.text);
        EXPECT_EQ(OutsideText::ForLog(c.text), c.logged);
    }
}

}  // namespace
