#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/xnExtstr.h"
#include "core/xnList.h"

// Readers shared by the table loaders. Numbers go through atoi as the files expect (a key
// present with an empty value reads 0), texts are copied out of the reader, and the
// fixed-width name fields are cut at a GBK character boundary so they never overrun.

inline const char* CfgText(xnExtstr* ini, const char* key, const char* def)
{
    return ini->ReadString(key, def);
}

inline int CfgInt(xnExtstr* ini, const char* key, const char* def)
{
    const char* v = CfgText(ini, key, def);
    return v ? atoi(v) : 0;
}

// A count of numbered entries. A broken file can hold any number here, so counts beyond
// CFG_MAX_COUNT read as CFG_MAX_COUNT: the entries past it would only be defaults.
enum { CFG_MAX_COUNT = 1000 };
inline int CfgCount(xnExtstr* ini, const char* key, const char* def)
{
    int n = CfgInt(ini, key, def);
    return n < 0 ? 0 : (n > CFG_MAX_COUNT ? CFG_MAX_COUNT : n);
}

inline std::string CfgStr(xnExtstr* ini, const char* key, const char* def)
{
    const char* v = CfgText(ini, key, def);
    return v ? std::string(v) : std::string();
}

// Numbered keys: the key is fmt formatted with n (and m), "item%d" -> "item3".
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
inline int CfgIntN(xnExtstr* ini, const char* fmt, int n, const char* def)
{
    return CfgInt(ini, CfgKey(fmt, n).c_str(), def);
}
inline std::string CfgStrN(xnExtstr* ini, const char* fmt, int n, const char* def)
{
    return CfgStr(ini, CfgKey(fmt, n).c_str(), def);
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
void CfgReadPetAttr(xnExtstr* ini, PetAttrSet& attr);

// Experience per level of a pet or mount level file: one section per level, level 1 first,
// key "exp" (default 100); section names are not used.
struct CfgLevelExp {
    std::vector<int> values;

    void Load(const char* path);
    // The value of a level from 1 to the number of levels; 0 otherwise.
    int Get(int level) const
    {
        return level >= 1 && level <= (int)values.size() ? values[level - 1] : 0;
    }
};

// A description field: cut at "//", spaces and tabs removed.
std::string CfgDesc(xnExtstr* ini, const char* key, const char* def);

// The integers of a list such as 1|2|3 (an empty piece reads 0; an empty text is one piece).
std::vector<int> CfgIntList(const std::string& text, char sep);

// "%d:%d" time of day; a number missing from the text leaves its output unchanged.
void CfgDayTime(const char* text, int& hour, int& minute);

// Deletes every record of an owning list (items of type T) and empties it.
template <class T>
void CfgDeleteAll(xnList* list)
{
    for (int i = 0; i < list->nCount; i++)
        delete (T*)list->pItems[i];
    list->Clear();
}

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

// The record at a 1-based position in file order, or null.
template <class T>
T* CfgAtPos(xnList* list, int pos)
{
    if (pos < 1 || pos > list->nCount)
        return nullptr;
    return (T*)list->pItems[pos - 1];
}
