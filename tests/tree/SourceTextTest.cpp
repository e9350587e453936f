// The system's texts are GBK bytes written as escapes in the source; each line that holds one
// carries the text in UTF-8 in a comment, so that a reader sees what the player sees. This
// check decodes every such literal in src/ and tools/testserver and fails, naming file and
// line, where the comment is missing or says something else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "SourceLexer.h"
#include "core/TextConvert.h"
#include "support/ReadWholeFile.h"

namespace {

namespace fs = std::filesystem;

using tree::Comment;
using tree::Literal;
using tree::lex;

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The text as a comment shows it: UTF-8, control bytes as their escapes, no outer blanks.
bool commentForm(const std::string& gbk, std::string& out) {
    std::vector<char> utf8(gbk.size() * 3 + 4);
    if (!IConvConvert("GBK", "UTF-8", gbk.data(), gbk.size(), utf8.data(), utf8.size())) return false;
    std::string shown;
    for (const char* p = utf8.data(); *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') shown += "\\n";
        else if (c == '\t') shown += "\\t";
        else if (c == '\r') shown += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            shown += esc;
        } else shown += char(c);
    }
    out = trim(shown);
    return true;
}

// Every problem of one file, one line each: "file:line: what".
std::vector<std::string> checkFile(const fs::path& path, const std::string& shownName) {
    const std::string src = ReadWholeFile(path);
    std::vector<Literal> literals;
    std::vector<Comment> comments;
    lex(src, literals, comments);
    // Adjacent literals on one line are one text (a literal closed to end a hex escape).
    auto onlyBlanks = [&](size_t a, size_t b) {
        for (size_t k = a; k < b; ++k)
            if (src[k] != ' ' && src[k] != '\t') return false;
        return true;
    };
    struct Text {
        std::string bytes;
        bool high = false;
    };
    std::map<int, std::vector<Text>> texts;
    for (size_t i = 0; i < literals.size(); ++i) {
        const Literal& lit = literals[i];
        std::vector<Text>& line = texts[lit.line];
        const bool joins = i > 0 && literals[i - 1].line == lit.line && onlyBlanks(literals[i - 1].end, lit.begin);
        if (!joins || line.empty()) line.push_back({});
        line.back().bytes += lit.bytes;
        line.back().high = line.back().high || lit.highEscape;
    }
    std::vector<std::string> problems;
    for (const auto& [line, list] : texts) {
        std::vector<std::string> want;
        for (const Text& t : list) {
            if (!t.high) continue;
            std::string shown;
            if (!commentForm(t.bytes, shown)) {
                problems.push_back(shownName + ":" + std::to_string(line) +
                                   ": a literal with \\x escapes is not whole GBK characters (split it at a character)");
                continue;
            }
            want.push_back(shown);
        }
        if (want.empty()) continue;
        std::string said;
        for (const Comment& c : comments)
            if (c.line == line) said += " " + src.substr(c.begin + 2, c.end - c.begin - 2);
        size_t at = 0;
        for (const std::string& w : want) {
            const size_t found = said.find(w, at);
            if (found == std::string::npos) {
                std::string all;
                for (const std::string& x : want) all += (all.empty() ? "" : " / ") + x;
                problems.push_back(shownName + ":" + std::to_string(line) + ": the comment should read \"" + all + "\"");
                break;
            }
            at = found + w.size();
        }
    }
    return problems;
}

std::vector<std::string> checkTree(const fs::path& root, const std::vector<std::string>& folders) {
    std::vector<std::string> problems;
    for (const std::string& folder : folders)
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (const std::string& p : checkFile(entry.path(), fs::relative(entry.path(), root).string()))
                problems.push_back(p);
        }
    return problems;
}

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("source_text_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    std::vector<std::string> check(const std::string& code) {
        std::ofstream(dir / "a.cpp", std::ios::binary) << code;
        return checkFile(dir / "a.cpp", "a.cpp");
    }
};

} // namespace

TEST(SourceTextTest, EveryEscapedTextOfTheSystemCarriesItsTextBesideIt) {
    const std::vector<std::string> problems = checkTree(DUSKMERE_SOURCE_ROOT, {"src", "tools/testserver"});
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " lines:\n" << all;
}

TEST(SourceTextTest, TheCheckTellsAMissingAWrongAndASplitText) {
    Scratch s;
    // 背包 ("bag") and 已满 ("full").
    const std::string bag = "\\xb1\\xb3\\xb0\\xfc", full = "\\xd2\\xd1\\xc2\\xfa";
    struct Case {
        std::string code;
        size_t problems;
    } cases[] = {
        {"const char a[] = \"" + bag + "\";  // 背包\n", 0},
        {"f(\"" + bag + "\", \"" + full + "\");  // 背包 / 已满\n", 0},
        {"f(\"" + bag + "\", \"" + full + "\");  // 已满 / 背包\n", 1},  // out of order
        {"const char a[] = \"" + bag + "\";\n", 1},                        // no comment
        {"const char a[] = \"" + bag + "\";  // 已满\n", 1},               // another text
        {"const char a[] = \"\\xb1\" \"\\xb3\";  // 背\n", 0},            // closed to end an escape
        {"const char a[] = \"\\xb1\\xb3\\xb0\"\n    \"\\xfc\";  // 背包\n", 2},  // split inside a character
        {"const char a[] = \"%d" + bag + "\\n\";  // %d背包\\n\n", 0},
        {"// \"" + bag + "\" in a comment is no literal\n", 0},
        {"const char a[] = \"\\x12\\x34\";\n", 0},                       // bytes below 0x80
        {"char c = '\"'; const char a[] = \"" + bag + "\";  // 背包\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(s.check(c.code).size(), c.problems) << c.code;
}
