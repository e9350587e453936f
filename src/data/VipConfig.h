#pragma once
#include <string>
#include <vector>

#include "core/xnList.h"
#include "data/CSingleton.h"

// One VIP level of "cfg/VipConfig.txt"; section k (from 1, file order) is VIP level k.
struct VipInfoObj {
    int level = 0;          // 1-based position in the file
    int threshold = 0;      // "needgold", default 10: VIP progress needed
    int expBonus = 0;       // "expadd"
    int taxCut = 0;         // "taxsub"
    int prestigeBonus = 0;  // "prestigeadd"
    int fieldValue = 0;     // "field"
    bool autoRepair = false;   // "fixswitch"
    bool chat = false;         // "chatswitch"
    bool autoBuy = false;      // "buyswitch"
    int stamina = 0;           // "poweradd": above 0, a stamina gift
    int freeCards = 0;         // "cardtimes"
    bool proclamation = false; // "proclamtion"
    bool autoSkill = false;    // "skillswitch"
    std::vector<std::string> desc;  // "desc", cleaned and split at "/n"
};

class VipConfig : public CSingleton<VipConfig> {
public:
    VipConfig();
    ~VipConfig() override;
    void LoadFile(const char* path);
    // Record of VIP level lv (1-based position); null below 1 or past the last.
    VipInfoObj* GetObjByLv(int lv) const;
    // Number of VIP level records.
    int GetMaxLvl() const { return pList->nCount; }

    xnList* pList;  // of VipInfoObj*
};

// One VIP level's gift of "cfg/VipAwardcfg.txt".
struct VipAwardObj {
    int gold = 0;
    xnList* items = xnList::Create();  // integers: item id * 100 + count

    VipAwardObj() = default;
    ~VipAwardObj() { items->Free(); }
    VipAwardObj(const VipAwardObj&) = delete;
    VipAwardObj& operator=(const VipAwardObj&) = delete;
};

class VipAwardConfig : public CSingleton<VipAwardConfig> {
public:
    VipAwardConfig();
    ~VipAwardConfig() override;
    void LoadFile(const char* path);
    VipAwardObj* GetObjByVipLv(int lv) const;

    xnList* pList;  // of VipAwardObj*
};
