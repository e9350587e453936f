#pragma once

#include <string>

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
    // filecnt (0) and size (1). A full http or https url is taken as it stands; a relative
    // one resolves against szBase (the list's own folder, ending in '/'), and a section
    // without url downloads its file from that folder. file, the local archive the host
    // writes, must be a plain name; a section whose file is not, or whose url cannot be
    // resolved, is skipped and logged, so no outside name reaches the host as a path.
    void LoadMemory(const char* szText, const char* szBase = "");
    void Clear();

    // The download address of a section's url against the list's folder; false when the
    // url holds control bytes or blanks, names another scheme, or climbs with "..".
    static bool ResolveUrl(const char* szUrl, const char* szBase, std::string& out);

    // A name the host may take for a patch's file: plain (no "/", "\\", ".." or control
    // bytes), not empty.
    static bool IsPlainFileName(const char* szName);

    xnList* pList;  // of UrlTaskInfo*, owned
};

extern UrlUpdateCfg theUrlUpdateCfg;
