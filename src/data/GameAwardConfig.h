#pragma once
#include "core/xnList.h"
#include "data/CSingleton.h"
#include "data/CfgReader.h"

// An item of a reward list; ids of 999 or less are codes: 555 experience, 666 gold,
// 888 diamonds, 333 bound diamonds, 999 a pet whose base id is the count.
struct AwardItem {
    int item = 0;
    int count = 0;
};

// Section 0: one online-time reward.
struct OnlineAward {
    int minutes = 0;  // "time%d": online minutes needed
    int item = 0;
    int count = 0;
};

// Section 1: one sign-in reward.
struct SignAward {
    int days = 0;  // "count%d": sign-ins of the month needed
    int item = 0;
    int count = 0;
};

// Sections 2, 3, 4 and 6: a tier (level or days) and its reward items.
struct TieredAward {
    TieredAward() = default;
    ~TieredAward() { FreeRecordList<AwardItem>(items); }
    TieredAward(const TieredAward&) = delete;
    TieredAward& operator=(const TieredAward&) = delete;

    int value = 0;                      // "lv%d" in section 2, "day%d" in the others
    xnList* items = xnList::Create();   // owned AwardItem: "item%d" and "num%d", "|" lists paired by position
};

// "cfg/GameAwardCfg.txt": seven sections with fixed meanings by position.
class GameAwardConfig : public CSingleton<GameAwardConfig> {
public:
    GameAwardConfig();
    ~GameAwardConfig() override;
    void LoadFile(const char* path);
    // Online reward at 0-based position i, or null past the end.
    OnlineAward* GetOnlineAward(unsigned char i) const;

    xnList* pListOnline;     // of OnlineAward*, section 0
    xnList* pListMonthly;    // of SignAward*, section 1
    xnList* pListLevelUp;    // of TieredAward*, section 2
    xnList* pListLoginDays;  // of TieredAward*, section 4
    xnList* pListRecharge;   // of TieredAward*, section 3
    xnList* pListInvite;     // of AwardItem*, section 5
    xnList* pListExtra;      // of TieredAward*, section 6
};
