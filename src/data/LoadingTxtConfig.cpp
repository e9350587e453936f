/*
 * Holds the loading tips and hands out a random one; a load replaces the earlier tips, so pointers
 * from GetLoadingTxt do not outlive it.
 */
#include "data/LoadingTxtConfig.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/CfgReader.h"

LoadingTxtConfig::LoadingTxtConfig() : pList(xnList::Create()) {}
LoadingTxtConfig::~LoadingTxtConfig() { FreeRecordList<std::string>(pList); }

void LoadingTxtConfig::LoadFile(const char* path) {
    // Emptied before the file is opened, so a failed load leaves no tips.
    ClearRecordList<std::string>(pList);
    CfgReader cfg(path);
    if (!cfg.SetSection(0)) return;
    int n = cfg.Count("cnt", "0", CfgReader::MAX_LIST_ENTRIES);
    char key[16];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(key, sizeof key, "%d", i);
        pList->Add(new std::string(cfg.Text(key, "")));
    }
}

const char* LoadingTxtConfig::GetLoadingTxt() const {
    // Also keeps the modulo below from dividing by zero.
    if (pList->nCount == 0) return "";
    return static_cast<std::string*>(pList->pItems[lrand48() % pList->nCount])->c_str();
}

LoadingTxtConfig theLoadingTxtConfig;
