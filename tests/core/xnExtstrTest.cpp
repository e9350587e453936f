#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/xnExtstr.h"
#include "engine/base/FileUtils.h"
#include "support/ScopedResourceRoot.h"

namespace {

// Parses a copy of the text, as the loaders parse a file read into memory.
struct Parsed {
    std::vector<char> buf;
    xnExtstr* ex;
    explicit Parsed(const std::string& text) : buf(text.begin(), text.end())
    {
        buf.push_back(0);
        ex = xnExtstr::ImportFromMemory(buf.data(), int(buf.size()));
    }
    ~Parsed() { ex->Free(); }
};

std::string str(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// Every entry of section `index` as "key|value" lines.
std::vector<std::string> entries(xnExtstr* ex, int index)
{
    std::vector<std::string> out;
    if (!ex->SetSection(index))
        return out;
    for (int i = 0; i < ex->nKeyCnt; i++)
        out.push_back(str(ex->GetKey(i, nullptr)) + "|" + str(ex->ReadString(i, nullptr)));
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(xnExtstr, KeyLineRules)
{
    struct Case {
        const char* line;
        Lines expected;
    };
    const Case cases[] = {
        {"a=1", {"a|1"}},
        {"  key = value ", {"key|value "}},   // key trimmed, value keeps its trailing space
        {"\tkey=1", {"\tkey|1"}},             // a tab is an ordinary character
        {"file.png=3", {"file|png=3"}},       // "." before "=": key ends at the dot
        {"icon.png", {"icon|png"}},           // file name without "=" is cut at its dot
        {"a=b.c=d", {"a|b.c=d"}},
        {"empty=", {"empty|"}},
        {"=v", {"|v"}},
        {"noseparator\nnext=2", {"next|2"}},
        {"   # comment\nv=a#b", {"v|a#b"}},
        {"", {}},
        {"  ", {}},
        // GBK: "\xB5\x3D" has "=" as its second byte; the pair stays whole
        {"\xB5\x3D" "k=\xC4\xE3\xBA\xC3", {"\xB5\x3D" "k|\xC4\xE3\xBA\xC3"}},
        {"\xCE\xAE.x", {"\xCE\xAE|x"}},
        // a lead byte right before the line end is a single byte
        {"k=\xB5\nz=1", {"k|\xB5", "z|1"}},
        // ...but before any other byte it swallows it, "=" included
        {"k\xB5=1", {}},
        {"k\xB5==1", {"k\xB5=|1"}},
        // the lowest lead byte is 0x81: 0x80 is a character of its own
        {"k\x80=1", {"k\x80|1"}},
        {"k\x81=1", {}},
        {"k\x81==1", {"k\x81=|1"}},
    };
    for (const auto& c : cases) {
        Parsed p(std::string("[s]\n") + c.line);
        EXPECT_EQ(entries(p.ex, 0), c.expected) << c.line;
    }
}

TEST(xnExtstr, SectionRules)
{
    struct Case {
        const char* text;
        Lines names;
    };
    const Case cases[] = {
        {"  [ab c] trailing\n", {"ab c"}},
        {"[]\n", {""}},
        {"[open\nk=1\n", {"open"}},
        {"[x]]\n", {"x"}},
        // "\x81\x5D" is one character whose second byte is "]"
        {"[\x81\x5D" "a]\n", {"\x81\x5D" "a"}},
        // 0x80 takes no second byte: the "]" after it closes the name
        {"[\x80\x5D" "a]\n", {"\x80"}},
        {"[\xC3\xFB\xD7\xD6]\n[2]\n", {"\xC3\xFB\xD7\xD6", "2"}},
        {"#[not]\n", {}},
        {"\t[not]\n", {}},
    };
    for (const auto& c : cases) {
        Parsed p(c.text);
        Lines names;
        for (int i = 0; p.ex->SetSection(i); i++)
            names.push_back(p.ex->szSection);
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(p.ex->nSectionCnt, int(c.names.size())) << c.text;
    }
    Parsed open("[open\nk=1\n");
    EXPECT_EQ(entries(open.ex, 0), Lines{"k|1"});
}

TEST(xnExtstr, LinesBeforeFirstSectionAreIgnored)
{
    Parsed p("k=0\nfree.line\n[s]\nk=1\n");
    ASSERT_EQ(p.ex->nSectionCnt, 1);
    EXPECT_EQ(str(p.ex->ReadString("k", nullptr)), "1");
    EXPECT_EQ(entries(p.ex, 0), Lines{"k|1"});
}

TEST(xnExtstr, DuplicatesAndLookups)
{
    Parsed p("[a]\nk=1\nk=2\n[b]\nx=9\n[a]\nk=3\n");
    xnExtstr* ex = p.ex;
    EXPECT_EQ(ex->nSectionCnt, 3);
    // Section 0 is current right after the parse.
    EXPECT_EQ(ex->nSection, 0);
    EXPECT_EQ(str(ex->szSection), "a");
    EXPECT_EQ(ex->nKeyCnt, 2);
    EXPECT_EQ(str(ex->ReadString("k", nullptr)), "1");
    EXPECT_EQ(str(ex->ReadString(1, nullptr)), "2");

    EXPECT_EQ(ex->SetSection(2), 1);
    EXPECT_EQ(str(ex->ReadString("k", nullptr)), "3");
    EXPECT_EQ(ex->SetSection("a"), 1);
    EXPECT_EQ(ex->nSection, 0);
    EXPECT_EQ(ex->SetSection("b"), 1);
    EXPECT_EQ(ex->nSection, 1);
    EXPECT_EQ(str(ex->ReadString("x", nullptr)), "9");
    EXPECT_EQ(str(ex->ReadString("k", "dflt")), "dflt");
    EXPECT_EQ(ex->ReadString("k", nullptr), nullptr);
    const char* def = "d";
    EXPECT_EQ(ex->ReadString("missing", def), def);  // the default pointer itself
    EXPECT_EQ(ex->ReadString(1, def), def);
    EXPECT_EQ(ex->ReadString(-1, def), def);
    EXPECT_EQ(ex->GetKey(1, def), def);
    EXPECT_EQ(ex->SetSection("A"), 0);  // case matters

    for (int bad : {-1, 3}) {
        ASSERT_EQ(ex->SetSection("b"), 1);
        EXPECT_EQ(ex->SetSection(bad), 0);
        EXPECT_EQ(ex->szSection, nullptr);
        EXPECT_EQ(ex->pCurSection, nullptr);
        EXPECT_EQ(ex->nSection, -1);
        EXPECT_EQ(ex->nKeyCnt, -1);
        EXPECT_EQ(ex->ReadString("x", def), def);
        EXPECT_EQ(ex->ReadString(0, def), def);
        EXPECT_EQ(ex->GetKey(0, def), def);
    }
}

TEST(xnExtstr, EmptyTextHasNoSections)
{
    for (const char* text : {"", "\n\r\n", "# only\n", "k=1\n"}) {
        Parsed p(text);
        EXPECT_EQ(p.ex->nSectionCnt, 0) << text;
        EXPECT_EQ(p.ex->SetSection(0), 0);
        EXPECT_EQ(p.ex->szSection, nullptr);
        EXPECT_EQ(p.ex->ReadString("k", nullptr), nullptr);
    }
}

TEST(xnExtstr, CrLfReadsLikeLf)
{
    const std::string lf = "[1]\nname=a b \n\n[2]\n  k.v=w\n#c\nlast=x";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Parsed a(lf), b(crlf);
    ASSERT_EQ(a.ex->nSectionCnt, 2);
    ASSERT_EQ(b.ex->nSectionCnt, 2);
    for (int i = 0; i < 2; i++) {
        a.ex->SetSection(i);
        b.ex->SetSection(i);
        EXPECT_EQ(str(a.ex->szSection), str(b.ex->szSection));
        EXPECT_EQ(entries(a.ex, i), entries(b.ex, i));
    }
    EXPECT_EQ(entries(b.ex, 1), (Lines{"k|v=w", "last|x"}));
}

TEST(xnExtstr, ParsesOnlyTheGivenLength)
{
    // Bytes past the length stay as they are, even when they look like line ends.
    char buf[] = "[s]\nk=1\0\n[t]\n";
    xnExtstr* ex = xnExtstr::ImportFromMemory(buf, 8);
    EXPECT_EQ(ex->nSectionCnt, 1);
    EXPECT_EQ(ex->nLength, 8);
    EXPECT_EQ(str(ex->ReadString("k", nullptr)), "1");
    EXPECT_EQ(buf[8], '\n');
    ex->Free();

    xnExtstr* none = xnExtstr::ImportFromMemory(nullptr, 0);
    EXPECT_EQ(none->nSectionCnt, 0);
    none->Free();
}

TEST(xnExtstr, ImportReadsResourceFiles)
{
    ScopedResourceRoot at(DUSKMERE_FIXTURES "/res");

    EXPECT_EQ(xnExtstr::Import("cfg/no_such_table.txt"), nullptr);
    EXPECT_EQ(xnExtstr::Import("../res/cfg/extstrtest.txt"), nullptr);

    xnExtstr* ex = xnExtstr::Import("cfg/extstrtest.txt");
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->nSectionCnt, 2);
    EXPECT_EQ(str(ex->szSection), "1001");
    EXPECT_EQ(str(ex->ReadString("name", "")), "\xC9\xF1\xB1\xF8");
    EXPECT_EQ(str(ex->ReadString("icon", "")), "item/1001.png");
    EXPECT_EQ(ex->SetSection("1002"), 1);
    EXPECT_EQ(str(ex->ReadString("name", "")), "\xB3\xA4\xBD\xA3");
    ex->Free();
}

TEST(xnExtstr, RandomTextStaysInsideItsBuffer)
{
    // Bounded fuzz run with a fixed seed: ASan reports any read or write past the buffer,
    // which is allocated to the exact length with its NUL last.
    const char alphabet[] = "[]=.# \r\n\tab\x81\x5D\xC4\xFF";
    unsigned seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int round = 0; round < 3000; round++) {
        size_t len = next() % 120;
        std::unique_ptr<char[]> buf(new char[len + 1]);
        for (size_t i = 0; i < len; i++)
            buf[i] = alphabet[next() % (sizeof(alphabet) - 1)];
        buf[len] = 0;
        xnExtstr* ex = xnExtstr::ImportFromMemory(buf.get(), int(len + 1));
        const char* lo = buf.get();
        const char* hi = buf.get() + len;
        for (int s = 0; ex->SetSection(s); s++) {
            ASSERT_TRUE(ex->szSection >= lo && ex->szSection <= hi);
            for (int k = 0; k < ex->nKeyCnt; k++) {
                const char* key = ex->GetKey(k, nullptr);
                const char* value = ex->ReadString(k, nullptr);
                ASSERT_TRUE(key >= lo && key <= hi && value >= lo && value <= hi);
                ASSERT_LE(key + std::strlen(key), hi);
                ASSERT_LE(value + std::strlen(value), hi);
                EXPECT_EQ(ex->ReadString(key, nullptr) != nullptr, true);
            }
        }
        ex->Free();
    }
}
