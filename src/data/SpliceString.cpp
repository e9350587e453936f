#include "data/SpliceString.h"

#include <cstring>

std::list<std::string> SpliceString(std::string text, std::string sep) {
    std::list<std::string> pieces;
    if (sep.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t from = 0;
    for (size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

uint32_t ChangeToJob(const char* text, int width) {
    if (text == nullptr) return 0;
    if (width > 32) width = 32;
    uint32_t mask = 0;
    size_t len = std::strlen(text);
    for (int i = 0; i < width; ++i) {
        // The terminating NUL is "not '0'", so the position after the end reads as set;
        // nothing past it is read.
        if (static_cast<size_t>(i) > len) break;
        if (text[i] != '0') mask |= 1u << i;
    }
    return mask;
}
