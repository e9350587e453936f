#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/xnList.h"

struct xnExtstr;

// One table file read section by section, with the value conversions every table shares:
// integers by atoi of the value or of the default text (a key present with an empty value
// reads 0), texts copied as written, digit masks, numbered keys ("item%d" with 1..n).
class CfgReader {
public:
    explicit CfgReader(const char* path);
    ~CfgReader();
    CfgReader(const CfgReader&) = delete;
    CfgReader& operator=(const CfgReader&) = delete;

    bool IsOpen() const { return m_ex != nullptr; }
    // Makes section index current; false past the last one.
    bool SetSection(int index);
    // Makes the first section of that name current; false when there is none.
    bool SetSection(const char* name);
    const char* SectionName() const;  // "" when there is none
    int SectionId() const { return atoiText(SectionName()); }

    // Value of key in the current section, or def (never null: a null def reads as "").
    const char* Text(const char* key, const char* def) const;
    // Whether the current section has the key at all (an empty value counts).
    bool Has(const char* key) const;
    int Int(const char* key, const char* def) const { return atoiText(Text(key, def)); }
    bool Bool(const char* key, const char* def) const { return Int(key, def) != 0; }
    uint32_t Mask(const char* key, const char* def, int width) const;
    // A count key of numbered entries. A broken file can hold any number there; the entries
    // past the keys it has would only be defaults, so a count reads at most max (and a
    // negative one 0) instead of filling memory with defaults.
    static const int MAX_ENTRIES = 1000;         // entries of one record
    static const int MAX_LIST_ENTRIES = 100000;  // a whole table's list of texts
    int Count(const char* key, const char* def, int max = MAX_ENTRIES) const;
    // Integers of a separated list ("1|2|3"); every piece is kept, an empty one reads 0.
    std::vector<int> IntList(const char* key, const char* def, const char* sep) const;

    // Numbered keys: the key is the printf pattern keyFmt with n ("item%d", 3 -> "item3").
    const char* TextN(const char* keyFmt, int n, const char* def) const;
    int IntN(const char* keyFmt, int n, const char* def) const { return atoiText(TextN(keyFmt, n, def)); }

    static int atoiText(const char* text);

private:
    xnExtstr* m_ex;
    mutable char m_key[64];
    // First value of each key of the current section: tables read every key of a section,
    // so one pass over its entries replaces a linear search per key.
    std::unordered_map<std::string_view, const char*> m_index;
};

// Deletes every record of a table list (as type R) and frees the list; list becomes null.
template <class R>
void FreeRecordList(xnList*& list) {
    if (list == nullptr) return;
    for (int i = 0; i < list->nCount; ++i) delete static_cast<R*>(list->pItems[i]);
    list->Free();
    list = nullptr;
}

// Deletes every record of a list (as type R) and empties it; the list stays.
template <class R>
void ClearRecordList(xnList* list) {
    if (list == nullptr) return;
    for (int i = 0; i < list->nCount; ++i) delete static_cast<R*>(list->pItems[i]);
    list->Clear();
}

// Record at 1-based position pos, or null outside 1 .. nCount.
template <class R>
R* RecordAtPosition(const xnList* list, int pos) {
    if (list == nullptr || pos < 1 || pos > list->nCount) return nullptr;
    return static_cast<R*>(list->pItems[pos - 1]);
}

// Record at 0-based index i, or null outside 0 .. nCount - 1.
template <class R>
R* RecordAtIndex(const xnList* list, int i) {
    if (list == nullptr || i < 0 || i >= list->nCount) return nullptr;
    return static_cast<R*>(list->pItems[i]);
}

// First record (as type R) whose id field equals id, in list order; null when none.
template <class R, class Id>
R* FirstWithId(const xnList* list, Id id) {
    if (list == nullptr) return nullptr;
    for (int i = 0; i < list->nCount; ++i) {
        R* r = static_cast<R*>(list->pItems[i]);
        if (r->id == id) return r;
    }
    return nullptr;
}
