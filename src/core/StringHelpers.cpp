/*
 * Small text helpers that split a string, swap single characters and strip description text; the
 * last two work in place.
 */
#include "core/StringHelpers.h"

void StringSplit(std::string text, const std::string& sep, std::vector<std::string>& out)
{
    out.clear();
    if (sep.empty()) {
        out.push_back(text);
        return;
    }
    // Splitting "a,,b" at "," gives "a", "" and "b"; the piece after the last separator is added
    // below the loop.
    size_t cut = 0;
    for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, cut)) {
        out.push_back(text.substr(cut, at - cut));
        cut = at + sep.size();
    }
    out.push_back(text.substr(cut));
}

void StringReplace(std::string& text, char from, char to)
{
    for (char& c : text) {
        if (c == from)
            c = to;
    }
}

void StringReplace(char* text, char from, char to)
{
    if (!text)
        return;
    for (; *text; text++) {
        if (*text == from)
            *text = to;
    }
}

void FixDescString(char* text)
{
    if (!text)
        return;
    // The write position never passes the read position, so one buffer is enough: "a b//c" becomes
    // "ab".
    char* out = text;
    for (const char* in = text; *in; in++) {
        if (in[0] == '/' && in[1] == '/')
            break;
        if (*in != ' ' && *in != '\t')
            *out++ = *in;
    }
    *out = 0;
}
