/*
 * Turns the text of a version list into a list of patch tasks. LoadMemory parses a private copy,
 * tests each section's file name, resolves its address and appends a task that owns its strings.
 * Repeated calls add to the same list until Clear empties it, so several version lists can be
 * gathered.
 */
#include "core/UrlUpdateCfg.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/xnExtstr.h"
#include "core/xnList.h"
#include "engine/base/Log.h"

UrlUpdateCfg theUrlUpdateCfg;

// A null url or file is stored as an empty string.
UrlTaskInfo::UrlTaskInfo(int version, int fileCnt, const char* url, const char* file, int size)
    : nVersion(version), nFileCnt(fileCnt), szUrl(strdup(url ? url : "")), szFile(strdup(file ? file : "")), nSize(size) {}

UrlTaskInfo::~UrlTaskInfo() {
    std::free(szUrl);
    std::free(szFile);
}

UrlUpdateCfg::UrlUpdateCfg() : pList(xnList::Create()) {}

UrlUpdateCfg::~UrlUpdateCfg() {
    // The tasks go first, as they can be reached only through the list.
    Clear();
    pList->Free();
}

void UrlUpdateCfg::Clear() {
    for (int i = 0; i < pList->nCount; ++i) delete static_cast<UrlTaskInfo*>(pList->pItems[i]);
    pList->Clear();
}

void UrlUpdateCfg::LoadMemory(const char* szText, const char* szBase) {
    if (!szText || !*szText) return;
    // The reader cuts its text in place: parse a copy.
    std::vector<char> text(szText, szText + std::strlen(szText) + 1);
    // The length leaves out the final NUL, which the parser relies on to close a last line without
    // a line break.
    xnExtstr* reader = xnExtstr::ImportFromMemory(text.data(), int(text.size() - 1));
    if (!reader) return;
    for (int i = 0; reader->SetSection(i); ++i) {
        // The section name is the version number; a name that does not start with a number gives
        // 0.
        const int version = reader->szSection ? std::atoi(reader->szSection) : 0;
        const char* url = reader->ReadString("url", "");
        const char* file = reader->ReadString("file", "");
        const int fileCnt = std::atoi(reader->ReadString("filecnt", "0"));
        const int size = std::atoi(reader->ReadString("size", "1"));
        std::string address;
        if (!IsPlainFileName(file)) {
            engine::logf(engine::LogLevel::Warn, "patch: section %d skipped, its file must be a plain name", i);
            continue;
        }
        // The file name stands in for a missing url, so it is tested first.
        if (!ResolveUrl(*url ? url : file, szBase, address)) {
            engine::logf(engine::LogLevel::Warn, "patch: section %d skipped, its url is not an http address", i);
            continue;
        }
        pList->Add(new UrlTaskInfo(version, fileCnt, address.c_str(), file, size));
    }
    reader->Free();
}

namespace {

// The prefix must be given in lower case. A shorter s fails at its NUL, before anything past it is
// read.
bool startsWithNoCase(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*s)) != *prefix) return false;
    return true;
}

} // namespace

bool UrlUpdateCfg::ResolveUrl(const char* szUrl, const char* szBase, std::string& out) {
    if (!szUrl || !*szUrl) return false;
    for (const char* p = szUrl; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Bytes of 0x80 and above pass this test.
        if (c <= 0x20 || c == 0x7F || c == '\\') return false;
    }
    // A full address is taken here, before the tests for a colon and "..", which apply to relative
    // ones only.
    if (startsWithNoCase(szUrl, "http://") || startsWithNoCase(szUrl, "https://")) {
        out = szUrl;
        return true;
    }
    // A scheme of its own ("file:", "ftp:", "c:") is not a relative address.
    const char* colon = std::strchr(szUrl, ':');
    const char* slash = std::strchr(szUrl, '/');
    // A colon after the first slash belongs to the path: "a/b:c" passes, "c:a" does not.
    if (colon && (!slash || colon < slash)) return false;
    if (std::strstr(szUrl, "..")) return false;
    const std::string base = szBase ? szBase : "";
    if (szUrl[0] == '/') {
        // Against the list's host: the base up to the slash after "scheme://host".
        const size_t scheme = base.find("://");
        // The search starts after "://", so the slash found is the one that ends the host. If
        // there is none, the whole base is kept.
        const size_t root = scheme == std::string::npos ? std::string::npos : base.find('/', scheme + 3);
        out = (root == std::string::npos ? base : base.substr(0, root)) + szUrl;
        return true;
    }
    out = base + szUrl;
    return true;
}

// A colon is refused as well, which rules out names such as "c:a".
bool UrlUpdateCfg::IsPlainFileName(const char* szName) {
    if (!szName || !*szName) return false;
    if (std::strstr(szName, "..")) return false;
    for (const char* p = szName; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c == ':' || c < 0x20) return false;
    }
    return true;
}
