#pragma once
#include <string>

#include "data/CSingleton.h"

struct xnList;

struct ExpMultiple {
    int nID;
    bool bHasName;   // false when the file gives no name
    std::string strName;
    int nAddPer;
    bool bDisOnline;
    bool bDisDie;
    bool bTimeAdd;
    int nTime;
    unsigned char byTargent;
    int nFamily;
};

// Experience multipliers. The rate a player has comes from the server; nothing loads this.
class ExpMultipleCfg : public CSingleton<ExpMultipleCfg> {
public:
    ExpMultipleCfg();
    ~ExpMultipleCfg();

    void LoadFile(const char* path);
    ExpMultiple* GetObj(int id);

    xnList* pList; // owned ExpMultiple
};
