#pragma once

#include "core/xnList.h"
#include "data/CSingleton.h"

// Tips of the loading overlay, "cfg/loadingcfg.txt".
class LoadingTxtConfig : public CSingleton<LoadingTxtConfig> {
public:
    LoadingTxtConfig();
    ~LoadingTxtConfig() override;
    // Empties the tips, then reads section 0: "cnt", keys "1".."cnt".
    void LoadFile(const char* path);
    // A tip drawn with lrand48, or "" when there is none; owned by the table.
    const char* GetLoadingTxt() const;

    xnList* pList;  // of std::string*
};
