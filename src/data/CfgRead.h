#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/CfgReader.h"

// Readers shared by the table loaders beside CfgReader: bounded counts, keys that may be
// absent, description texts, and fixed-width name fields cut at a GBK character boundary
// so they never overrun.

// A count of numbered entries. A broken file can hold any number here, so counts beyond
// CFG_MAX_COUNT read as CFG_MAX_COUNT: the entries past it would only be defaults.
enum { CFG_MAX_COUNT = CfgReader::MAX_ENTRIES };
inline int CfgCount(const CfgReader& ini, const char* key, const char* def)
{
    return ini.Count(key, def, CFG_MAX_COUNT);
}

// The value of a key, or null when the section does not have the key at all.
inline const char* CfgTextOrNull(const CfgReader& ini, const char* key)
{
    return ini.Has(key) ? ini.Text(key, "") : nullptr;
}

// Numbered keys formatted with one or two numbers ("paramtype%d%d" with 1 and 2).
inline std::string CfgKey(const char* fmt, int n)
{
    char key[64];
    snprintf(key, sizeof(key), fmt, n);
    return key;
}
inline std::string CfgKey(const char* fmt, int n, int m)
{
    char key[64];
    snprintf(key, sizeof(key), fmt, n, m);
    return key;
}

// Copies src into a field of size bytes: at most size - 1 bytes, never half of a
// two-byte character, always terminated. The text is plain bytes, never a format.
void CfgCopyName(char* dst, int size, const char* src);

// A name with a note after it: the text before its first "//".
inline std::string CfgCutNote(const std::string& text)
{
    size_t p = text.find("//");
    return p == std::string::npos ? text : text.substr(0, p);
}

// Base attributes at level 1 and their growth per level, as pets and mounts list them:
// HP, MP, physical attack, physical defence, magic attack, magic defence.
struct PetAttrSet {
    int hp, mp, ad, dd, ap, dp;
    int hpup, mpup, adup, ddup, apup, dpup;
};
// Reads "hp" .. "dp" (default 100) and "hpup" .. "dpup" (default 1).
void CfgReadPetAttr(const CfgReader& ini, PetAttrSet& attr);

// Experience per level of a pet or mount level file: one section per level, level 1 first,
// key "exp" (default 100); section names are not used. The values are appended to out.
void CfgLoadLevelExp(const char* path, xnList* out);
// The value of a level from 1 to the number of levels; 0 otherwise.
inline int CfgLevelExpAt(const xnList* list, int level)
{
    return level >= 1 && level <= list->nCount ? xnListGetInt(list, level - 1) : 0;
}

// Appends the integers of a separated list to out (see CfgIntList).
void CfgAddIntList(xnList* out, const std::string& text, char sep);

// A description field: cut at "//", spaces and tabs removed.
std::string CfgDesc(const CfgReader& ini, const char* key, const char* def);

// The integers of a list such as 1|2|3 (an empty piece reads 0; an empty text is one piece).
std::vector<int> CfgIntList(const std::string& text, char sep);

// "%d:%d" time of day; a number missing from the text leaves its output unchanged.
void CfgDayTime(const char* text, int& hour, int& minute);

// Looks a record up by id: the first in file order wins.
template <class T, class Id>
T* CfgFindByID(xnList* list, Id id)
{
    for (int i = 0; i < list->nCount; i++) {
        T* r = (T*)list->pItems[i];
        if (r->nID == id)
            return r;
    }
    return nullptr;
}

