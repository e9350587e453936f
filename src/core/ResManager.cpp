/*
 * Keeps one list of reference-counted sprite sheets per class. AddPList and SubPList move the
 * counts, and Update later removes entries whose count has stayed at 0 long enough, together with
 * their cached frames. ClearPList drops everything regardless of counts.
 */
#include "core/ResManager.h"

#include <cstdlib>
#include <cstring>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "engine/nodes/SpriteFrameCache.h"

ResManager theResManager;

namespace {

// The destructor passes false, so tearing down the global object does not call the frame cache.
void freeEntry(_plistResObj* obj, bool releaseFrames) {
    if (releaseFrames) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(obj->szPlist);
    std::free(obj->szPlist);
    delete obj;
}

} // namespace

ResManager::ResManager() {
    for (auto& list : pListRes) list = xnList::Create();
}

ResManager::~ResManager() {
    for (auto& list : pListRes) {
        for (int i = 0; i < list->nCount; ++i) freeEntry(static_cast<_plistResObj*>(list->pItems[i]), false);
        list->Free();
        list = nullptr;
    }
}

void ResManager::AddPList(const char* szPlist, int nID, uint8_t byClass) {
    if (byClass >= kClassCount || !szPlist) return;
    xnList* list = pListRes[byClass];
    for (int i = 0; i < list->nCount; ++i) {
        auto* obj = static_cast<_plistResObj*>(list->pItems[i]);
        if (obj->nID == nID && std::strcmp(obj->szPlist, szPlist) == 0) {
            // An idle entry used again goes from 0 to 1; its old dwFreeTick stays but Update
            // ignores it while the count is above 0.
            ++obj->nRefCnt;
            return;
        }
    }
    list->Add(new _plistResObj{nID, strdup(szPlist), 1, 0});
}

void ResManager::SubPList(const char* szPlist, int nID, uint8_t byClass) {
    if (byClass >= kClassCount || !szPlist) return;
    xnList* list = pListRes[byClass];
    for (int i = 0; i < list->nCount; ++i) {
        auto* obj = static_cast<_plistResObj*>(list->pItems[i]);
        if (std::strcmp(obj->szPlist, szPlist) != 0 || (nID != 0 && obj->nID != nID)) continue;
        // The count stops at 0, and a surplus release does not restart the idle time.
        if (obj->nRefCnt > 0 && --obj->nRefCnt == 0) obj->dwFreeTick = xnGetTickCount();
        return;
    }
}

void ResManager::Update() {
    const uint32_t now = xnGetTickCount();
    for (xnList* list : pListRes) {
        // Runs backwards so that deleting entry i leaves the indexes still to visit unchanged.
        for (int i = list->nCount - 1; i >= 0; --i) {
            auto* obj = static_cast<_plistResObj*>(list->pItems[i]);
            // The unsigned difference survives the tick counter's wrap: from 4294960000 to 1000 it
            // gives 8296 ms, so the sheet stays.
            if (obj->nRefCnt == 0 && obj->dwFreeTick != 0 && uint32_t(now - obj->dwFreeTick) > kIdleMs) {
                list->Delete(i);
                freeEntry(obj, true);
            }
        }
    }
}

void ResManager::ClearPList() {
    for (xnList* list : pListRes) {
        for (int i = 0; i < list->nCount; ++i) freeEntry(static_cast<_plistResObj*>(list->pItems[i]), true);
        list->Clear();
    }
}
