#pragma once

#include "data/CSingleton.h"

struct xnList;

// One patch of a version list.
struct UrlTaskInfo {
    UrlTaskInfo(int version, int fileCnt, const char* url, const char* file, int size);
    ~UrlTaskInfo();
    UrlTaskInfo(const UrlTaskInfo&) = delete;
    UrlTaskInfo& operator=(const UrlTaskInfo&) = delete;

    int nVersion;
    int nFileCnt;
    char* szUrl;    // owned
    char* szFile;   // owned
    int nSize;      // bytes
};

// The patches of every version list read in one check, in reading order.
class UrlUpdateCfg : public CSingleton<UrlUpdateCfg> {
public:
    UrlUpdateCfg();
    ~UrlUpdateCfg() override;

    // Appends one patch per section: version from the section name, keys url, file,
    // filecnt (0) and size (1). A list names its archives by plain names; url is taken
    // relative to szBase (the folder of the list, ending in '/'). A section whose url or
    // file is not a plain name is skipped, so no outside name reaches the host as a path.
    void LoadMemory(const char* szText, const char* szBase = "");
    void Clear();

    // A name the host may take for a patch's file: plain (no "/", "\\", ".." or control
    // bytes), not empty.
    static bool IsPlainFileName(const char* szName);

    xnList* pList;  // of UrlTaskInfo*, owned
};

extern UrlUpdateCfg theUrlUpdateCfg;
