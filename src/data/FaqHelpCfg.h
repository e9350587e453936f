#pragma once
#include <string>

#include "core/xnList.h"
#include "data/CSingleton.h"

struct FaqHelpEntry {
    std::string question;  // "faqname%d", default "0"
    std::string answer;    // "faqdesc%d", default "0"
};

// One help page.
struct FaqHelpObj {
    int id = 0;
    std::string name;  // page title
    int count = 0;     // "cnt": rows of the answer window
    xnList* pListEntry;  // of FaqHelpEntry*

    FaqHelpObj();
    ~FaqHelpObj();
    FaqHelpObj(const FaqHelpObj&) = delete;
    FaqHelpObj& operator=(const FaqHelpObj&) = delete;
};

// Help pages, "cfg/FaqHelpCfg.txt"; pages and entries are addressed by position.
class FaqHelpCfg : public CSingleton<FaqHelpCfg> {
public:
    FaqHelpCfg();
    ~FaqHelpCfg() override;
    void LoadFile(const char* path);
    // Page at 0-based position i, or null.
    FaqHelpObj* GetPage(int i) const;

    xnList* pList;  // of FaqHelpObj*
};
