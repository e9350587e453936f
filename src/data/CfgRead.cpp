/*
 * Turns the raw text of table values into names, descriptions, number lists and times for the
 * table loaders. Single values come through CfgReader, which supplies the default when a key is
 * missing, while separated lists are split first and converted piece by piece.
 */
#include "data/CfgRead.h"

#include <cstring>

#include "core/StringHelpers.h"
#include "core/TextConvert.h"
#include "data/SpliceString.h"

void CfgCopyName(char* dst, int size, const char* src)
{
    if (!dst || size <= 0)
        return;
    // One byte is reserved for the terminator. A null src gives length 0, which skips the memcpy
    // and stores an empty string.
    size_t n = src ? GBKFitLength(src, size_t(size - 1)) : 0;
    if (n)
        memcpy(dst, src, n);
    dst[n] = 0;
}

std::string CfgDesc(const CfgReader& ini, const char* key, const char* def)
{
    std::string s = ini.Text(key, def);
    // FixDescString edits its argument in place, so it gets a writable, terminated copy. The
    // result ends at the first NUL, which drops any leftover tail.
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

void CfgReadPetAttr(const CfgReader& ini, PetAttrSet& a)
{
    a.hp = ini.Int("hp", "100");
    a.mp = ini.Int("mp", "100");
    a.ad = ini.Int("ad", "100");
    a.dd = ini.Int("dd", "100");
    a.ap = ini.Int("ap", "100");
    a.dp = ini.Int("dp", "100");
    a.hpup = ini.Int("hpup", "1");
    a.mpup = ini.Int("mpup", "1");
    a.adup = ini.Int("adup", "1");
    a.ddup = ini.Int("ddup", "1");
    a.apup = ini.Int("apup", "1");
    a.dpup = ini.Int("dpup", "1");
}

void CfgLoadLevelExp(const char* path, xnList* out)
{
    CfgReader ini(path);
    // A file that could not be opened fails at the first SetSection, so out is left untouched
    // without a separate check.
    for (int i = 0; ini.SetSection(i); i++)
        xnListAddInt(out, ini.Int("exp", "100"));
}

void CfgAddIntList(xnList* out, const std::string& text, char sep)
{
    for (int v : CfgIntList(text, sep))
        xnListAddInt(out, v);
}
