#pragma once
#include <string>

#include "data/CSingleton.h"

struct xnList;

// Dungeon kinds 0 to 2 are the three tabs of the dungeon list; 5 is a dream-realm stage.
enum { MCOPY_TAB_KINDS = 3, MCOPY_KIND_DREAM = 5 };

struct MCopyTime {
    unsigned char byStartH;
    unsigned char byStartM;
    unsigned char byEndH;
    unsigned char byEndM;
};

struct MCopyHelper {
    unsigned short wHelperID;
    unsigned char byJob[5]; // nonzero: may help that job
};

struct MCopyDrop {
    unsigned int nItem;       // an item above 9999, else a drop group
    unsigned short wPer;      // parts per 10000
    unsigned short wPerEx;
    unsigned short wShow;     // 1: listed in the drop preview
};

class MCopyBase {
public:
    MCopyBase();
    ~MCopyBase();
    MCopyBase(const MCopyBase&) = delete;
    MCopyBase& operator=(const MCopyBase&) = delete;

    // 1 when the dungeon is open at the local time of day now.
    int CheckTime();
    // The same for a given weekday (0 Sunday) and time.
    int CheckTimeAt(int wday, int hour, int minute) const;
    int RandGetItem();
    int PickItem(int r) const;
    unsigned short RandGetHelper(unsigned char job);

    unsigned short nID;
    std::string strName;
    unsigned short wBaseMap;
    unsigned short wIcon;
    unsigned char byKind;
    int nExpPow;
    unsigned char byChgLv;
    unsigned char byLvNeed;
    unsigned char byLife;        // stamina taken on entry
    unsigned char byWeekDay[7];  // by weekday, 0 Sunday
    unsigned char byLimitHelp;
    unsigned char byLimitSlave;
    unsigned char byLimitGroup;
    unsigned char byLimitItem;
    unsigned char byLimitTime;   // entries allowed; 0 no limit
    unsigned char byWinType;
    unsigned short wWinID;       // monster point of the goal
    int nPosX;
    int nPosY;
    xnList* times;   // owned MCopyTime: open times of day; none means always
    xnList* helpers; // owned MCopyHelper
    unsigned char byHelpNum;
    int nGold;
    int nExp;
    int nPlayTime;
    xnList* drops;   // owned MCopyDrop, in file order
};

class MCopyConfig : public CSingleton<MCopyConfig> {
public:
    MCopyConfig();
    ~MCopyConfig();

    void LoadFile(const char* path);
    MCopyBase* GetMCopy(unsigned short id);
    MCopyBase* GetMCopyByMBase(unsigned short map);

    xnList* pList;                  // owned MCopyBase
    int nKindCnt[MCOPY_TAB_KINDS];  // dungeons per tab kind
};

// Local weekday (0 Sunday) and time of day. Follows the engine clock in manual mode (tests
// set it to seconds since 1970-01-01 UTC), the system clock otherwise.
void MCopyDayTime(int& wday, int& hour, int& minute);
