/*
 * Wraps one parsed text file and serves typed values from its current section. Selecting a section
 * builds an index of its keys, and the value getters look keys up there, falling back to the
 * caller's default. Keys and values point into the parser's text, so a pointer from Text must not
 * be used after the reader is destroyed.
 */
#include "data/CfgReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnExtstr.h"
#include "core/xnList.h"
#include "data/SpliceString.h"

CfgReader::CfgReader(const char* path) : m_ex(path ? xnExtstr::Import(path) : nullptr) { m_key[0] = 0; }

CfgReader::~CfgReader() {
    if (m_ex) m_ex->Free();
}

bool CfgReader::SetSection(int index) {
    // Cleared before anything can fail, so after an unsuccessful selection reads give defaults
    // instead of values from the previous section.
    m_index.clear();
    if (m_ex == nullptr || m_ex->SetSection(index) != 1) return false;
    xnList* keys = m_ex->pCurSection->pListKey;
    for (int i = 0; i < keys->nCount; ++i) {
        auto* entry = static_cast<xnExtstrKey*>(keys->pItems[i]);
        m_index.emplace(entry->szKey, entry->szValue);  // keeps the first of a repeated key
    }
    return true;
}

bool CfgReader::SetSection(const char* name) {
    if (m_ex == nullptr || name == nullptr) return false;
    for (int i = 0; i < m_ex->nSectionCnt; ++i) {
        auto* sec = static_cast<xnExtstrSection*>(m_ex->pListSection->pItems[i]);
        // Selecting by index rebuilds m_index, which calling the parser directly would skip.
        if (sec->szName && std::strcmp(sec->szName, name) == 0) return SetSection(i);
    }
    SetSection(-1);
    return false;
}

bool CfgReader::Has(const char* key) const { return key && m_index.find(key) != m_index.end(); }

const char* CfgReader::SectionName() const { return (m_ex && m_ex->szSection) ? m_ex->szSection : ""; }

const char* CfgReader::Text(const char* key, const char* def) const {
    if (def == nullptr) def = "";
    if (key == nullptr) return def;
    auto it = m_index.find(key);
    return (it == m_index.end() || it->second == nullptr) ? def : it->second;
}

int CfgReader::Count(const char* key, const char* def, int max) const {
    int n = Int(key, def);
    // With the default max, -3 becomes 0 and 5000 becomes 1000.
    return n < 0 ? 0 : (n > max ? max : n);
}

uint32_t CfgReader::Mask(const char* key, const char* def, int width) const {
    return ChangeToJob(Text(key, def), width);
}

std::vector<int> CfgReader::IntList(const char* key, const char* def, const char* sep) const {
    std::vector<int> out;
    for (const std::string& piece : SpliceString(Text(key, def), sep)) out.push_back(atoiText(piece.c_str()));
    return out;
}

const char* CfgReader::TextN(const char* keyFmt, int n, const char* def) const {
    // m_key is overwritten by each call, even though the method is const, so threads must not
    // share a reader. The returned pointer refers to the value or def, not to this buffer.
    std::snprintf(m_key, sizeof m_key, keyFmt, n);
    return Text(m_key, def);
}

int CfgReader::atoiText(const char* text) { return text ? std::atoi(text) : 0; }
