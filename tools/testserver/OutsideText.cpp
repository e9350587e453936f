/*
 * Walks client text byte by byte, taking a lead byte and its trail byte together as one GBK
 * character. The byte ranges are tested first, and the conversion then decides whether the pair is
 * really mapped. The name check stops at the first byte that does not fit, while the log form
 * escapes that byte and goes on.
 */
#include "OutsideText.h"

#include <cstdio>

#include "core/TextConvert.h"

namespace {

bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The UTF-8 form of the double-byte character at p, empty when GBK does not map it.
std::string utf8Of(const char* p) {
    char out[8];
    return IConvConvert("GBK", "UTF-8", p, 2, out, sizeof out) == 1 ? std::string(out) : std::string();
}

}  // namespace

bool OutsideText::IsCleanGbk(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c < 0x80) continue;
        if (!isLead(c) || i + 1 >= text.size() || !isTrail(static_cast<unsigned char>(text[i + 1])) ||
            utf8Of(text.data() + i).empty())
            return false;
        // Steps over the trail byte, which can lie in the ASCII range (0x40 to 0x7E) and must not
        // be judged as a character of its own.
        ++i;
    }
    return true;
}

std::string OutsideText::ForLog(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '"') out += '\\';
            out += char(c);
            continue;
        }
        if (isLead(c) && i + 1 < text.size() && isTrail(static_cast<unsigned char>(text[i + 1]))) {
            const std::string utf8 = utf8Of(text.data() + i);
            if (!utf8.empty()) {
                out += utf8;
                ++i;
                continue;
            }
        }
        // Only one byte is consumed here: a lead byte 0x81 before a double quote becomes \x81, and
        // the quote is then escaped in its own turn.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
        out += escaped;
    }
    return out;
}
