/*
 * Parses text of "[section]" headers and key lines in place. The parser writes NULs into the
 * buffer, and the section and key records point straight into it, so names and values live only as
 * long as that buffer. Import reads a file into a buffer the object owns, while ImportFromMemory
 * works on the caller's. Reading goes through a current section, which SetSection chooses and the
 * ReadString and GetKey calls use.
 */
#include "core/xnExtstr.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/xnList.h"
#include "core/xnNull.h"
#include "engine/base/FileUtils.h"

// Record storage in large blocks: one allocation per thousand records, and addresses
// never move once handed out.
template <typename T>
class RecordBlocks {
public:
    T* add(const T& v)
    {
        // When the last block is full a new one is opened and m_used starts again. Growth of the
        // vector moves only the block pointers, not the records.
        if (m_used == kBlock || m_blocks.empty()) {
            m_blocks.emplace_back(new T[kBlock]);
            m_used = 0;
        }
        T* slot = &m_blocks.back()[m_used++];
        *slot = v;
        return slot;
    }

private:
    static const size_t kBlock = 1024;
    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_used = 0;
};

// Deleting the pool releases the records but not the key list each section holds, so Free has to
// release those lists first.
struct xnExtstrPool {
    RecordBlocks<xnExtstrSection> sections;
    RecordBlocks<xnExtstrKey> keys;
};

namespace {

// A "\r\n" pair ends two lines, the second one empty, which parseLine skips.
inline bool endsLine(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

// Steps one GBK character: a lead byte of 0x81 or above takes the next byte with it
// unless that byte ends the line.
inline char* nextChar(char* p, const char* lineEnd)
{
    // The second byte of a GBK character can equal ']' (0x5D), so a bytewise search could cut a
    // name in half.
    if (static_cast<unsigned char>(*p) >= 0x81 && p + 1 < lineEnd)
        return p + 2;
    return p + 1;
}

void parseLine(xnExtstr* ex, char* s, char* e, xnExtstrSection*& open)
{
    if (s == e || *s == '#')
        return;
    xnExtstrPool* pool = ex->pPool;
    if (*s == '[') {
        char* name = s + 1;
        // Without a ']' the name runs to the end of the line; text after the ']' is ignored.
        for (char* p = name; p < e; p = nextChar(p, e)) {
            if (*p == ']') {
                *p = 0;
                break;
            }
        }
        open = pool->sections.add(xnExtstrSection{xnList::Create(), name});
        ex->pListSection->Add(open);
        return;
    }
    // Keys ahead of the first section header are dropped.
    if (!open)
        return;
    char* sep = nullptr;
    for (char* p = s; p < e; p = nextChar(p, e)) {
        // The first '=' or '.' separates, and later ones stay in the value: "url=a.b" gives "url"
        // and "a.b", but "a.b=c" gives "a" and "b=c".
        if (*p == '=' || *p == '.') {
            sep = p;
            break;
        }
    }
    if (!sep)
        return;
    char* value = sep + 1;
    while (value < e && *value == ' ')
        value++;
    *sep = 0;
    // Blanks before the separator become NULs, so "size = 5" gives the key "size" and the value
    // "5". Blanks at the end of a value are kept.
    for (char* k = sep - 1; k >= s && *k == ' '; k--)
        *k = 0;
    open->pListKey->Add(pool->keys.add(xnExtstrKey{s, value}));
}

} // namespace

// The buffer must be writable, outlive the returned object and have a NUL right after length bytes
// if its last line has no ending of its own.
xnExtstr* xnExtstr::ImportFromMemory(char* buffer, int length)
{
    xnExtstr* ex = new xnExtstr();
    ex->nLength = length;
    ex->pText = buffer;
    ex->pListSection = xnList::Create();
    ex->pPool = new xnExtstrPool();
    if (buffer && length > 0) {
        char* p = buffer;
        char* end = buffer + length;
        xnExtstrSection* open = nullptr;
        while (p < end) {
            while (p < end && *p == ' ')
                p++;
            char* lineEnd = p;
            while (lineEnd < end && !endsLine(static_cast<unsigned char>(*lineEnd)))
                lineEnd++;
            // A line that runs to the end of the range is closed by the caller's NUL.
            if (lineEnd < end)
                *lineEnd = 0;
            parseLine(ex, p, lineEnd, open);
            p = lineEnd + 1;
        }
    }
    ex->nSectionCnt = ex->pListSection->nCount;
    // Selects the first section, so keys can be read at once; with no sections this clears the
    // current one.
    ex->SetSection(0);
    return ex;
}

xnExtstr* xnExtstr::Import(const char* path)
{
    if (!path)
        return nullptr;
    std::vector<unsigned char> data;
    if (!engine::FileUtils::getInstance()->getFileData(path, data))
        return nullptr;
    // The length below is an int and includes the added NUL, so larger files are refused.
    if (data.size() >= size_t(INT_MAX))
        return nullptr;
    char* text = static_cast<char*>(std::malloc(data.size() + 1));
    if (!text)
        return nullptr;
    if (!data.empty())
        std::memcpy(text, data.data(), data.size());
    text[data.size()] = 0;
    // Counting the NUL in means that the last line finds its end inside the range.
    int length = int(data.size()) + 1;
    data.clear();
    data.shrink_to_fit();
    xnExtstr* ex = ImportFromMemory(text, length);
    // From here on Free releases the text along with the object.
    ex->pOwnedText = text;
    return ex;
}

void xnExtstr::ClearCurrent()
{
    pCurSection = nullptr;
    szSection = nullptr;
    nSection = -1;
    nKeyCnt = -1;
}

int xnExtstr::SetSection(int index)
{
    if (xnIsNullSelf(this))
        return 0;
    // An index out of range also drops the current section. Callers can therefore loop with
    // SetSection(i) until it returns 0, but have no section selected afterwards.
    if (index < 0 || index >= nSectionCnt) {
        ClearCurrent();
        return 0;
    }
    pCurSection = static_cast<xnExtstrSection*>(pListSection->pItems[index]);
    szSection = pCurSection->szName;
    nSection = index;
    nKeyCnt = pCurSection->pListKey->nCount;
    return 1;
}

int xnExtstr::SetSection(const char* name)
{
    if (xnIsNullSelf(this))
        return 0;
    if (name) {
        for (int i = 0; i < nSectionCnt; i++) {
            auto* sec = static_cast<xnExtstrSection*>(pListSection->pItems[i]);
            // The match is exact and case-sensitive, and the first of several sections with the
            // same name wins.
            if (std::strcmp(sec->szName, name) == 0)
                return SetSection(i);
        }
    }
    ClearCurrent();
    return 0;
}

// Returns a pointer into the parsed text, or def itself when the key is not found, so the result
// must be copied to outlast the object. The first of duplicate keys wins.
char* xnExtstr::ReadString(const char* key, const char* def)
{
    if (xnIsNullSelf(this) || !pCurSection || !key)
        return const_cast<char*>(def);
    xnList* keys = pCurSection->pListKey;
    for (int i = 0; i < keys->nCount; i++) {
        auto* entry = static_cast<xnExtstrKey*>(keys->pItems[i]);
        if (std::strcmp(entry->szKey, key) == 0)
            return entry->szValue;
    }
    return const_cast<char*>(def);
}

char* xnExtstr::ReadString(int index, const char* def)
{
    if (xnIsNullSelf(this) || !pCurSection || index < 0 || index >= pCurSection->pListKey->nCount)
        return const_cast<char*>(def);
    return static_cast<xnExtstrKey*>(pCurSection->pListKey->pItems[index])->szValue;
}

char* xnExtstr::GetKey(int index, const char* def)
{
    if (xnIsNullSelf(this) || !pCurSection || index < 0 || index >= pCurSection->pListKey->nCount)
        return const_cast<char*>(def);
    return static_cast<xnExtstrKey*>(pCurSection->pListKey->pItems[index])->szKey;
}

void xnExtstr::Free()
{
    if (xnIsNullSelf(this))
        return;
    // The key lists are reached through section records that live in the pool, so they go before
    // the pool does.
    if (pListSection) {
        for (int i = 0; i < pListSection->nCount; i++)
            static_cast<xnExtstrSection*>(pListSection->pItems[i])->pListKey->Free();
        pListSection->Free();
    }
    delete pPool;
    std::free(pOwnedText);
    delete this;
}
