#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DescExpand.h"
#include "state/UserData.h"

namespace {

struct Out {
    char buf[DESC_OUT_SIZE] = {};
};

// "小明" in GBK.
const char kName[] = "\xD0\xA1\xC3\xF7";

} // namespace

TEST(DescExpand, PlayerNameToken)
{
    struct Case {
        std::string text;
        int result;
        std::string out;
    };
    const Case cases[] = {
        {"Hello $playername$, welcome", 1, std::string("Hello ") + kName + ", welcome"},
        {"$playername$", 1, kName},
        {"$playername extra$ and $playername$!", 1, std::string(kName) + " and " + kName + "!"},
        {"$playername$ costs $5", 1, std::string(kName) + " costs $5"},
        {"only one $playername", 0, ""},
        {"no token", 0, ""},
        {"$other$ text", 0, ""},
        {"$playernam", 0, ""},
        {std::string(496, 'a') + "$playername$", 0, ""},   // longer than 500 bytes
        {std::string(488, 'a') + "$playername$", 1, std::string(488, 'a') + kName},
    };
    for (const auto& c : cases) {
        Out o;
        EXPECT_EQ(gfun_ReplaceTxtName(c.text.c_str(), o.buf, kName), c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(std::string(o.buf), c.out) << c.text;
        }
    }
}

TEST(DescExpand, GetValByChar)
{
    EXPECT_EQ(GetValByChar(7, 'X', 0, 30), 7);
    EXPECT_EQ(GetValByChar(7, 'x', '+', 30), 7);
    EXPECT_EQ(GetValByChar(7, 'L', 0, 30), 30);
    EXPECT_EQ(GetValByChar(4, 'x', '!', 30), 10);
    EXPECT_EQ(GetValByChar(4, 'l', '!', 3), 6);
    EXPECT_EQ(GetValByChar(4, 'Y', '!', 3), -1);
    EXPECT_EQ(GetValByChar(4, '5', 0, 3), -1);
}

TEST(DescExpand, Expressions)
{
    struct Case {
        const char* text;
        int value;
        const char* suffix;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {"$X$", 7, "%", 1, "7%"},
        {"Heals $X!$ HP", 4, "", 1, "Heals 10 HP"},
        {"$L*2+5$", 0, "", 1, "65"},
        {"$3+4*2$", 0, "", 1, "14"},
        {"$20/3$ $20%3$ $2-5$", 0, "", 1, "6 2 -3"},
        {"a $x$ b $x*3$ c", 5, "pt", 1, "a 5pt b 15pt c"},
        {"$12*12$", 0, "", 1, "144"},
        {"$X$ then $bad$", 5, "", 1, "5 then $bad$"},   // later pair invalid: kept as it is
        {"no expression", 5, "", 0, ""},
        {"one $X", 5, "", 0, ""},
        {"$X^2$", 5, "", 0, ""},
        {"$X/0$", 5, "", 0, ""},
        {"$X%0$", 5, "", 0, ""},
        {"$X+$", 5, "", 0, ""},
        {"$$", 5, "", 0, ""},
    };
    for (const auto& c : cases) {
        Out o;
        EXPECT_EQ(AnalyDesc(c.text, c.value, c.suffix, o.buf, 30), c.result) << c.text;
        EXPECT_STREQ(o.buf, c.out) << c.text;
    }
}

TEST(DescExpand, LongResultsStayInTheBufferOnACharacterBoundary)
{
    // Each "$X$" becomes a GBK suffix of 3 characters: 1 + 6 bytes per token.
    std::string text;
    for (int i = 0; i < 300; i++)
        text += "$X$";
    Out o;
    ASSERT_EQ(AnalyDesc(text.c_str(), 1, "\xC4\xE3\xBA\xC3\xCA\xC0", o.buf, 1), 1);
    std::string out = o.buf;
    EXPECT_LE(out.size(), size_t(DESC_OUT_SIZE - 1));
    EXPECT_GT(out.size(), size_t(DESC_OUT_SIZE - 8));
    // Whole characters only: scanning from the start never ends on a lone lead byte.
    size_t i = 0;
    while (i < out.size())
        i += static_cast<unsigned char>(out[i]) >= 0x81 ? 2 : 1;
    EXPECT_EQ(i, out.size());

    // A suffix that brings its own "$" pair cannot expand for ever.
    Out loop;
    EXPECT_EQ(AnalyDesc("$1$", 0, "$1$", loop.buf, 1), 1);
    EXPECT_LT(std::string(loop.buf).size(), size_t(DESC_OUT_SIZE));
}

// The output holds at most 1023 bytes: a result of exactly 1023 stays whole, one byte more
// is cut there, and a double-byte character across the bound goes whole.
TEST(DescExpand, OutputIsCutAtExactly1023Bytes)
{
    const struct {
        std::string tail;
        size_t length;
    } cases[] = {
        {std::string(1021, 'a'), 1022},
        {std::string(1022, 'a'), 1023},
        {std::string(1023, 'a'), 1023},
        {std::string(1021, 'a') + "\xC4\xE3", 1022},  // the character would end at byte 1024
        {std::string(1020, 'a') + "\xC4\xE3", 1023},
    };
    for (const auto& c : cases) {
        Out o;
        std::memset(o.buf, 'x', sizeof(o.buf));
        ASSERT_EQ(AnalyDesc(("$1$" + c.tail).c_str(), 0, "", o.buf, 1), 1);
        EXPECT_EQ(std::strlen(o.buf), c.length) << c.tail.size();
        EXPECT_EQ(std::string(o.buf, 1), "1");
    }
}

// Literals beyond 32 bits saturate; the one just inside is kept as it is.
TEST(DescExpand, LiteralsBeyond32BitsSaturate)
{
    const struct {
        const char* text;
        const char* out;
    } cases[] = {
        {"$2147483647$", "2147483647"},
        {"$2147483648$", "2147483647"},
        {"$-2147483648$", "-2147483648"},
        {"$-2147483649$", "-2147483648"},
        {"$2147483648-1$", "2147483646"},
    };
    for (const auto& c : cases) {
        Out o;
        EXPECT_EQ(AnalyDesc(c.text, 0, "", o.buf, 1), 1) << c.text;
        EXPECT_STREQ(o.buf, c.out) << c.text;
    }
}

TEST(DescExpand, PlayerRecordGivesNameAndLevel)
{
    ASSERT_EQ(pChar, nullptr);
    Out none;
    EXPECT_EQ(gfun_ReplaceTxtName("[$playername$]", none.buf), 1);
    EXPECT_STREQ(none.buf, "[]");
    EXPECT_EQ(GetValByChar(0, 'L', 0), 0);

    UserData player;
    pChar = &player;
    player.level = 30;
    std::memcpy(player.name, kName, sizeof(kName));
    Out named;
    EXPECT_EQ(gfun_ReplaceTxtName("[$playername$]", named.buf), 1);
    EXPECT_EQ(std::string(named.buf), std::string("[") + kName + "]");
    Out expr;
    EXPECT_EQ(AnalyDesc("$L*2+5$", 0, "", expr.buf), 1);
    EXPECT_STREQ(expr.buf, "65");
    EXPECT_EQ(GetValByChar(0, 'l', '!'), 465);

    // A name that fills its whole field is still read only within the field.
    std::memset(player.name, 'n', sizeof(player.name));
    Out full;
    EXPECT_EQ(gfun_ReplaceTxtName("$playername$", full.buf), 1);
    EXPECT_EQ(std::string(full.buf), std::string(sizeof(player.name), 'n'));
    pChar = nullptr;
}
