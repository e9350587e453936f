#pragma once
#include <cstdint>

struct xnList;
struct UrlTaskInfo;

// Progress of a patch check, shared with the host side: 0 downloading, 1 unpacking,
// 2 finished, 99 failed, 9 after the manager went.
extern uint8_t g_bUnZipOK;
extern int g_nUnZipCnt;  // files unpacked so far

// The patches requested in one check, their totals and the time the check started.
class HttpVersionManager {
public:
    HttpVersionManager();
    ~HttpVersionManager();
    HttpVersionManager(const HttpVersionManager&) = delete;
    HttpVersionManager& operator=(const HttpVersionManager&) = delete;

    void RequestFile(UrlTaskInfo* pTask);
    // Unpacks every requested patch in order (the host does it synchronously); only in state 0.
    void StartUnZip();
    // -1 failed, 0..99 in progress, 100 finished.
    int GetProgress();
    int GetEndVersion();

    // Download estimate from time alone, as if 100,000 bytes arrived per second: elapsed ms
    // x 8000 / total size in unsigned 32-bit arithmetic, at most 80. A total of 0 bytes
    // counts as 1.
    static int DownloadEstimate(uint32_t dwElapsed, int nTotalSize);

    xnList* pListTask;   // UrlTaskInfo*, not owned
    int nTotalFileCnt;
    int nTotalSize;
    uint32_t dwStartTick;
};
