/*
 * Builds random names from lists of text parts and masks forbidden words in a caller's text. Both
 * loaders clear their lists and refill them through readNumberedTexts, so a reload replaces the
 * old entries. The two GetRndName overloads differ only in where the part numbers come from; both
 * pick with partAt and assemble with joinName. Each overload has its own buffer, so a call to one
 * leaves the other's last result intact.
 */
#include "data/RandNameConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/TextConvert.h"
#include "data/CfgReader.h"

namespace {

void readNumberedTexts(CfgReader& cfg, const char* countKey, xnList* out) {
    int n = cfg.Count(countKey, "0", CfgReader::MAX_LIST_ENTRIES);
    char key[16];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(key, sizeof key, "%d", i);
        out->Add(new std::string(cfg.Text(key, "")));
    }
}

// The list must not be empty, since the modulo would divide by zero; both callers test nCount
// first. Pick 7 in a list of 5 parts gives index 2.
const std::string* partAt(const xnList* list, unsigned pick) {
    return static_cast<const std::string*>(list->pItems[pick % static_cast<unsigned>(list->nCount)]);
}

// Joins the parts into buf (16 bytes), cut to at most 15 bytes without splitting a
// two-byte character.
char* joinName(char* buf, const std::string* parts[3]) {
    // A null part stands for an empty list and is skipped, so the name is made from the remaining
    // parts.
    std::string all;
    for (int i = 0; i < 3; ++i)
        if (parts[i]) all += *parts[i];
    size_t cut = GBKFitLength(all.c_str(), static_cast<size_t>(RandNameConfig::NAME_BYTES));
    std::memcpy(buf, all.data(), cut);
    buf[cut] = 0;
    return buf;
}

} // namespace

RandNameConfig::RandNameConfig() : pListForbid(xnList::Create()) {
    for (auto& list : pListPart) list = xnList::Create();
    m_rndName[0] = m_partName[0] = 0;
}

RandNameConfig::~RandNameConfig() {
    for (auto& list : pListPart) FreeRecordList<std::string>(list);
    FreeRecordList<std::string>(pListForbid);
}

void RandNameConfig::LoadFile(const char* path) {
    for (auto* list : pListPart) ClearRecordList<std::string>(list);
    CfgReader cfg(path);
    // Stops at the first section that cannot be selected, which leaves the later lists empty.
    for (int k = 0; k < PART_LISTS && cfg.SetSection(k); ++k) readNumberedTexts(cfg, "cnt", pListPart[k]);
}

void RandNameConfig::LoadFBFile(const char* path) {
    ClearRecordList<std::string>(pListForbid);
    CfgReader cfg(path);
    if (cfg.SetSection(0)) readNumberedTexts(cfg, "Cnt", pListForbid);
}

char* RandNameConfig::GetRndName(int sex) {
    const xnList* lists[3] = {pListPart[sex == 0 ? 0 : 1], pListPart[2], pListPart[3]};
    const std::string* parts[3] = {};
    for (int i = 0; i < 3; ++i)
        if (lists[i]->nCount > 0) parts[i] = partAt(lists[i], static_cast<unsigned>(lrand48()));
    return joinName(m_rndName, parts);
}

char* RandNameConfig::GetRndName(int sex, unsigned char a, unsigned char b, unsigned char c) {
    const xnList* lists[3] = {pListPart[sex == 0 ? 0 : 1], pListPart[2], pListPart[3]};
    const unsigned picks[3] = {a, b, c};
    const std::string* parts[3] = {};
    for (int i = 0; i < 3; ++i)
        if (lists[i]->nCount > 0) parts[i] = partAt(lists[i], picks[i]);
    return joinName(m_partName, parts);
}

int RandNameConfig::CheckForbid(char* text) const {
    if (text == nullptr) return 0;
    std::string copy(text);
    int masked = 0;
    for (int w = 0; w < pListForbid->nCount; ++w) {
        const std::string& word = *static_cast<const std::string*>(pListForbid->pItems[w]);
        // An empty word, or one made only of asterisks, would still be found after masking and the
        // search below would never end.
        if (word.empty() || word.find_first_not_of('*') == std::string::npos) continue;
        for (size_t at; (at = copy.find(word)) != std::string::npos;) {
            size_t high = 0;
            for (size_t i = 0; i < at; ++i)
                if (static_cast<unsigned char>(copy[i]) >= 0x81) ++high;
            if (high % 2 == 1) break;  // starts inside a two-byte character
            // Masking keeps the length, so offsets found in the copy also hold in text. Masking
            // the copy too is what lets the next find move on.
            for (size_t i = at; i < at + word.size(); ++i) copy[i] = text[i] = '*';
            masked = 1;
        }
    }
    return masked;
}

RandNameConfig theRandNameConfig;
