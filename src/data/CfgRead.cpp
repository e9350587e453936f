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

void CfgReadPetAttr(xnExtstr* ini, PetAttrSet& a)
{
    a.hp = CfgInt(ini, "hp", "100");
    a.mp = CfgInt(ini, "mp", "100");
    a.ad = CfgInt(ini, "ad", "100");
    a.dd = CfgInt(ini, "dd", "100");
    a.ap = CfgInt(ini, "ap", "100");
    a.dp = CfgInt(ini, "dp", "100");
    a.hpup = CfgInt(ini, "hpup", "1");
    a.mpup = CfgInt(ini, "mpup", "1");
    a.adup = CfgInt(ini, "adup", "1");
    a.ddup = CfgInt(ini, "ddup", "1");
    a.apup = CfgInt(ini, "apup", "1");
    a.dpup = CfgInt(ini, "dpup", "1");
}

void CfgLevelExp::Load(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++)
        values.push_back(CfgInt(ini, "exp", "100"));
    ini->Free();
}
