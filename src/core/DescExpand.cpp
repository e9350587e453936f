/*
 * Expands "$...$" tokens in game text, either to the role name or to the value of a small
 * arithmetic expression. The public functions check their pointers, build the result in
 * std::string and copy it out through storeOut, so a failed expansion leaves the caller's buffer
 * untouched. The short overloads fill in the name or level from pChar and forward to the full
 * ones.
 */
#include "core/DescExpand.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/TextConvert.h"
#include "state/UserData.h"

namespace {

// Longer texts are refused whole, before a token is looked for.
const size_t kMaxNameText = 500;
const char kNameToken[] = "playername";
const size_t kNameTokenLen = sizeof(kNameToken) - 1;
// Each pass of AnalyDesc removes one "$" pair, but a suffix may bring new ones.
const int kMaxDescPasses = 512;

// Writes s into out (DESC_OUT_SIZE bytes), cut at a character boundary, NUL-terminated.
void storeOut(const std::string& s, char* out)
{
    // One byte is held back for the NUL.
    size_t n = GBKFitLength(s.c_str(), DESC_OUT_SIZE - 1);
    std::memcpy(out, s.data(), n);
    out[n] = 0;
}

// Replaces the first token, then calls itself on the text behind it. If that tail does not begin a
// token at its own first "$", it is appended as it stands. "Hi $playername$!" with "Bo" becomes
// "Hi Bo!".
bool expandName(const std::string& text, const char* roleName, std::string& result)
{
    if (text.size() > kMaxNameText)
        return false;
    size_t first = text.find('$');
    if (first == std::string::npos || text.compare(first + 1, kNameTokenLen, kNameToken) != 0)
        return false;
    size_t second = text.find('$', first + 1);
    if (second == std::string::npos)
        return false;
    result = text.substr(0, first);
    result += roleName ? roleName : "";
    std::string rest = text.substr(second + 1);
    std::string restExpanded;
    result += expandName(rest, roleName, restExpanded) ? restExpanded : rest;
    return true;
}

inline bool isLetter(char c) { return c == 'X' || c == 'x' || c == 'L' || c == 'l'; }

// Sums r down to 1, so 5 gives 15; values below 1 come back unchanged. In 64 bits the product of
// two int-sized factors cannot overflow.
int64_t triangle(int64_t r) { return r >= 1 ? r * (r + 1) / 2 : r; }

// Wraps a 64-bit result into 32 bits the way the expressions always have.
int wrap32(int64_t v) { return int(int32_t(uint32_t(uint64_t(v)))); }

// Reads one operand at expr[pos]; false when there is none there.
bool readOperand(const std::string& expr, size_t& pos, int value, int level, int& out)
{
    if (pos >= expr.size())
        return false;
    char c = expr[pos];
    if (isLetter(c)) {
        // The next character is only peeked at. A "!" stays in the text, and evaluate steps over
        // it.
        char next = pos + 1 < expr.size() ? expr[pos + 1] : 0;
        out = GetValByChar(value, c, next, level);
        pos++;
        return true;
    }
    // A number takes as many characters as it has when written back in decimal.
    errno = 0;
    long long n = std::strtoll(expr.c_str() + pos, nullptr, 10);
    if (n > INT_MAX)
        n = INT_MAX;
    if (n < INT_MIN)
        n = INT_MIN;
    out = int(n);
    char digits[24];
    pos += size_t(std::snprintf(digits, sizeof(digits), "%d", out));
    return pos <= expr.size();
}

// Keeps one running value and no precedence: "2+X*3" with X = 4 is (2 + 4) * 3 = 18.
bool evaluate(const std::string& expr, int value, int level, int& result)
{
    size_t pos = 0;
    int acc = 0;
    if (!readOperand(expr, pos, value, level, acc))
        return false;
    while (pos < expr.size()) {
        char op = expr[pos++];
        if (op == '!')
            continue;
        if (op != '+' && op != '-' && op != '*' && op != '/' && op != '%')
            return false;
        int rhs = 0;
        if (!readOperand(expr, pos, value, level, rhs))
            return false;
        // Widened before the operation, so INT_MIN / -1 gives 2147483648 and wraps back to INT_MIN
        // instead of overflowing an int division.
        int64_t a = acc, b = rhs;
        switch (op) {
        case '+': acc = wrap32(a + b); break;
        case '-': acc = wrap32(a - b); break;
        case '*': acc = wrap32(a * b); break;
        case '/':
            if (b == 0)
                return false;
            acc = wrap32(a / b);
            break;
        case '%':
            if (b == 0)
                return false;
            acc = wrap32(a % b);
            break;
        }
    }
    result = acc;
    return true;
}

// "Deals $X*2+5$ damage" with value 10 and suffix "%" becomes "Deals 25% damage". The result is
// written only once the expression has evaluated.
bool expandDescOnce(const std::string& text, int value, const char* suffix, int level, std::string& result)
{
    size_t first = text.find('$');
    if (first == std::string::npos)
        return false;
    size_t second = text.find('$', first + 1);
    if (second == std::string::npos)
        return false;
    int acc = 0;
    if (!evaluate(text.substr(first + 1, second - first - 1), value, level, acc))
        return false;
    result = text.substr(0, first);
    result += std::to_string(acc);
    result += suffix ? suffix : "";
    result += text.substr(second + 1);
    return true;
}

int playerLevel() { return pChar ? pChar->level : 0; }

// The record's name field is not trusted to hold its NUL.
std::string roleName()
{
    if (!pChar)
        return std::string();
    return std::string(pChar->name, strnlen(pChar->name, sizeof(pChar->name)));
}

} // namespace

int gfun_ReplaceTxtName(const char* text, char* out)
{
    return gfun_ReplaceTxtName(text, out, roleName().c_str());
}

int GetValByChar(int value, char letter, char next) { return GetValByChar(value, letter, next, playerLevel()); }

int AnalyDesc(const char* text, int value, const char* suffix, char* out)
{
    return AnalyDesc(text, value, suffix, out, playerLevel());
}

int gfun_ReplaceTxtName(const char* text, char* out, const char* roleName)
{
    if (!text || !out)
        return 0;
    std::string result;
    if (!expandName(text, roleName, result))
        return 0;
    storeOut(result, out);
    return 1;
}

int GetValByChar(int value, char letter, char next, int level)
{
    int64_t r;
    if (letter == 'X' || letter == 'x')
        r = value;
    else if (letter == 'L' || letter == 'l')
        r = level;
    else
        return -1;
    if (next == '!')
        r = triangle(r);
    return wrap32(r);
}

int AnalyDesc(const char* text, int value, const char* suffix, char* out, int level)
{
    if (!text || !out)
        return 0;
    std::string result;
    if (!expandDescOnce(text, value, suffix, level, result))
        return 0;
    std::string next;
    // The first pass ran above, hence the start at 1. Each pass reads result and writes next, then
    // swaps them. The cap is what ends a suffix such as "$1$", which would bring a new pair every
    // time.
    for (int pass = 1; pass < kMaxDescPasses && expandDescOnce(result, value, suffix, level, next); pass++)
        result.swap(next);
    storeOut(result, out);
    return 1;
}
