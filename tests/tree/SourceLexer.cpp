/*
 * Walks a source text once from left to right and records where its comments and ordinary string
 * literals lie. At each position lex judges from the next characters what starts there and
 * consumes it whole, so a quote inside a comment or a "//" inside a string starts nothing. An
 * ordinary literal's body goes to decodeBody for its bytes; raw strings and character literals are
 * passed over without a record.
 */
#include "SourceLexer.h"

#include <cctype>
#include <map>

namespace tree {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The bytes of a literal's body as the compiler makes them (UTF-8 source, UTF-8 execution).
void decodeBody(const std::string& s, Literal& lit) {
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '\\') {
            lit.bytes += s[i++];
            continue;
        }
        const char e = s[i + 1];
        if (e == 'x') {
            // A hex escape takes every hex digit that follows: \xfcab is one number, of which the
            // mask keeps 0xab. A text going on with a digit or a letter from a to f must therefore
            // close the literal first.
            size_t j = i + 2;
            while (j < s.size() && isHex(s[j])) ++j;
            const int v = std::stoi(s.substr(i + 2, j - i - 2), nullptr, 16) & 0xFF;
            if (v >= 0x80) lit.highEscape = true;
            lit.bytes += char(v);
            i = j;
        } else if (e >= '0' && e <= '7') {
            // An octal escape ends after three digits at most, so \1012 gives 'A' (octal 101) and
            // then a plain '2'.
            size_t j = i + 1;
            while (j < s.size() && j < i + 4 && s[j] >= '0' && s[j] <= '7') ++j;
            lit.bytes += char(std::stoi(s.substr(i + 1, j - i - 1), nullptr, 8) & 0xFF);
            i = j;
        } else {
            static const std::map<char, char> kSimple = {{'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'a', '\a'},
                                                         {'b', '\b'}, {'f', '\f'}, {'v', '\v'}};
            // What the table lacks stands for itself, such as an escaped quote or backslash.
            const auto it = kSimple.find(e);
            lit.bytes += it != kSimple.end() ? it->second : e;
            i += 2;
        }
    }
}

} // namespace

void lex(const std::string& src, std::vector<Literal>& literals, std::vector<Comment>& comments) {
    int line = 1;
    for (size_t i = 0; i < src.size();) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (src.compare(i, 2, "//") == 0) {
            // The newline stays outside the comment, so the next round counts it.
            const size_t j = std::min(src.find('\n', i), src.size());
            comments.push_back({i, j, line});
            i = j;
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t close = src.find("*/", i + 2);
            const size_t j = close == std::string::npos ? src.size() : close + 2;
            comments.push_back({i, j, line});
            // The comment was recorded with its first line; the newlines inside it are counted
            // only now, for what follows.
            for (size_t k = i; k < j; ++k) line += src[k] == '\n';
            i = j;
        } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
            const size_t open = src.find('(', i);
            // The delimiter between the quote and the parenthesis belongs to the end mark: R"ab(
            // is closed only by )ab", whatever quotes stand between.
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t j = src.find(close, open) + close.size();
            for (size_t k = i; k < j; ++k) line += src[k] == '\n';
            i = j;
        } else if (c == '"') {
            // A backslash is stepped over with the character behind it, so an escaped quote does
            // not end the literal.
            size_t j = i + 1;
            while (j < src.size() && src[j] != '"') j += src[j] == '\\' ? 2 : 1;
            Literal lit;
            lit.begin = i;
            lit.end = j + 1;
            lit.line = line;
            decodeBody(src.substr(i + 1, j - i - 1), lit);
            literals.push_back(lit);
            i = j + 1;
        } else if (c == '\'') {
            // A digit separator (1'000) is no character literal.
            if (i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1])) && i + 1 < src.size() && isHex(src[i + 1])) {
                ++i;
                continue;
            }
            // Skipped as a whole so that the quote in '"' does not open a string.
            size_t j = i + 1;
            while (j < src.size() && src[j] != '\'') j += src[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
}

} // namespace tree
