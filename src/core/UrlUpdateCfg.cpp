#include "core/UrlUpdateCfg.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/xnExtstr.h"
#include "core/xnList.h"
#include "engine/base/Log.h"

UrlUpdateCfg theUrlUpdateCfg;

UrlTaskInfo::UrlTaskInfo(int version, int fileCnt, const char* url, const char* file, int size)
    : nVersion(version), nFileCnt(fileCnt), szUrl(strdup(url ? url : "")), szFile(strdup(file ? file : "")), nSize(size) {}

UrlTaskInfo::~UrlTaskInfo() {
    std::free(szUrl);
    std::free(szFile);
}

UrlUpdateCfg::UrlUpdateCfg() : pList(xnList::Create()) {}

UrlUpdateCfg::~UrlUpdateCfg() {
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
    xnExtstr* reader = xnExtstr::ImportFromMemory(text.data(), int(text.size() - 1));
    if (!reader) return;
    for (int i = 0; reader->SetSection(i); ++i) {
        const int version = reader->szSection ? std::atoi(reader->szSection) : 0;
        const char* url = reader->ReadString("url", "");
        const char* file = reader->ReadString("file", "");
        const int fileCnt = std::atoi(reader->ReadString("filecnt", "0"));
        const int size = std::atoi(reader->ReadString("size", "1"));
        if (!IsPlainFileName(url) || !IsPlainFileName(file)) {
            engine::logf(engine::LogLevel::Warn, "patch: section %d skipped, url and file must be plain names", i);
            continue;
        }
        const std::string address = std::string(szBase ? szBase : "") + url;
        pList->Add(new UrlTaskInfo(version, fileCnt, address.c_str(), file, size));
    }
    reader->Free();
}

bool UrlUpdateCfg::IsPlainFileName(const char* szName) {
    if (!szName || !*szName) return false;
    if (std::strstr(szName, "..")) return false;
    for (const char* p = szName; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c == ':' || c < 0x20) return false;
    }
    return true;
}
