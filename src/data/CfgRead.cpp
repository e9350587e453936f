#include "data/CfgRead.h"

#include <cstring>

#include "core/StringHelpers.h"
#include "data/SpliceString.h"

void CfgCopyName(char* dst, int size, const char* src)
{
    if (!dst || size <= 0)
        return;
    int n = 0;
    if (src) {
        while (src[n]) {
            int w = ((unsigned char)src[n] >= 0x81 && src[n + 1]) ? 2 : 1;
            if (n + w > size - 1)
                break;
            n += w;
        }
        memcpy(dst, src, n);
    }
    dst[n] = 0;
}

std::string CfgDesc(xnExtstr* ini, const char* key, const char* def)
{
    std::string s = CfgStr(ini, key, def);
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back(0);
    FixDescString(buf.data());
    return buf.data();
}

std::vector<int> CfgIntList(const std::string& text, char sep)
{
    std::vector<int> out;
    for (const std::string& piece : SpliceString(text, std::string(1, sep)))
        out.push_back(atoi(piece.c_str()));
    return out;
}

void CfgDayTime(const char* text, int& hour, int& minute)
{
    if (text)
        sscanf(text, "%d:%d", &hour, &minute);
}
