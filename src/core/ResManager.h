#pragma once
#include <cstdint>

#include "data/CSingleton.h"

struct xnList;

// One registered sprite sheet.
struct _plistResObj {
    int nID;
    char* szPlist;        // owned copy
    int nRefCnt;
    uint32_t dwFreeTick;  // tick when nRefCnt last fell to 0; 0 when it never has
};

// Counts the users of the sprite sheets map objects load, and gives a sheet's frames back
// to the engine 30 s after its last user let it go. It loads nothing itself.
class ResManager : public CSingleton<ResManager> {
public:
    static constexpr int kClassCount = 5;
    static constexpr uint32_t kIdleMs = 30000;

    ResManager();
    ~ResManager() override;

    void AddPList(const char* szPlist, int nID, uint8_t byClass);
    // nID 0 matches any id.
    void SubPList(const char* szPlist, int nID, uint8_t byClass);
    // Once a second: releases sheets idle for more than 30 s.
    void Update();
    // Every entry goes and its frames leave the cache, in use or not (a new map).
    void ClearPList();

    xnList* pListRes[kClassCount];
};

extern ResManager theResManager;
