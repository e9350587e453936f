/*
 * Takes one patch check from its download requests through unpacking, and derives a progress
 * figure from the global state g_bUnZipOK. Tasks are requested first and unpacked from the same
 * list afterwards. The state belongs to the process, not the object, so a second manager alive at
 * the same time would disturb the first.
 */
#include "core/HttpVersionManager.h"

#include "core/IosThirdPlat.h"
#include "core/UrlUpdateCfg.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "engine/base/Log.h"

uint8_t g_bUnZipOK = 9;
int g_nUnZipCnt = 0;

HttpVersionManager::HttpVersionManager()
    : pListTask(xnList::Create()), nTotalFileCnt(0), nTotalSize(0), dwStartTick(xnGetTickCount()) {
    g_bUnZipOK = 0;
}

HttpVersionManager::~HttpVersionManager() {
    pListTask->Free();
    g_bUnZipOK = 9;
}

void HttpVersionManager::RequestFile(UrlTaskInfo* pTask) {
    if (!pTask) return;
    // The list keeps the bare pointer, and StartUnZip and GetEndVersion read through it later, so
    // the task must outlive those calls.
    pListTask->Add(pTask);
    engine::logf(engine::LogLevel::Info, "111111111HttpVersionManager");
    gfun_TPDownZipFile(pTask->szUrl, pTask->szFile);
    nTotalFileCnt += pTask->nFileCnt;
    nTotalSize += pTask->nSize;
}

void HttpVersionManager::StartUnZip() {
    if (g_bUnZipOK != 0) return;
    g_bUnZipOK = 1;
    g_nUnZipCnt = 0;
    for (int i = 0; i < pListTask->nCount; ++i) {
        auto* task = static_cast<UrlTaskInfo*>(pListTask->pItems[i]);
        // The first failure ends the run: later patches stay packed, and g_nUnZipCnt keeps the
        // files of those before it.
        if (gfun_TPUnZipFile(task->szFile) != 1) {
            g_bUnZipOK = 99;
            return;
        }
        g_nUnZipCnt += task->nFileCnt;
    }
    g_bUnZipOK = 2;
}

int HttpVersionManager::DownloadEstimate(uint32_t dwElapsed, int nTotalSize) {
    const uint32_t size = nTotalSize > 0 ? uint32_t(nTotalSize) : 1u;
    // 1,000,000 bytes after 5,000 ms give 40,000,000 / 1,000,000 = 40.
    const uint32_t p = uint32_t(dwElapsed * 8000u) / size;
    return p > 80 ? 80 : int(p);
}

int HttpVersionManager::GetProgress() {
    switch (g_bUnZipOK) {
    case 0: return DownloadEstimate(xnGetTickCount() - dwStartTick, nTotalSize);
    case 1: return 99;
    case 99: return -1;
    default: return 100;
    }
}

int HttpVersionManager::GetEndVersion() {
    if (pListTask->nCount == 0) return 0;
    // This is the version of the task added last, not the highest in the list.
    return static_cast<UrlTaskInfo*>(pListTask->pItems[pListTask->nCount - 1])->nVersion;
}
