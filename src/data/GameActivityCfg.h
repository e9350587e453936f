#pragma once
#include <string>

#include "data/CSingleton.h"

struct xnList;

// Times of day of the activity calendar are stored as hour * 65536 + minute.
// Broken files can hold any numbers: the value is kept to 32 bits.
inline int ActivityTime(long long hour, long long minute) { return int(hour * 65536 + minute); }

struct GameActivity {
    GameActivity();
    ~GameActivity();
    GameActivity(const GameActivity&) = delete;
    GameActivity& operator=(const GameActivity&) = delete;

    int nID = 0;
    std::string strName;
    std::string strIcon;
    unsigned char byCountry = 0; // 0 everybody; 1 or 2 only that country
    int nLvMin = 0;              // 0 no lower bound
    int nLvMax = 0;              // 0 no upper bound
    xnList* weekDays;            // integers: 1 Monday .. 7 Sunday
    int nStart = 0;
    int nEnd = 0;
    int nRegistEnd = 0;
    unsigned char byAction = 0;  // nonzero: a join button; 6: progress from the entry counters
    std::string strActionObj;
    std::string strDesc;
    int nAwardType = 0;          // 1 experience, 2 money, 3 items
    int nFlag = 0;               // number of the server value shown as progress; 0 none
    int nNumMax = 0;

    bool IsForCountry(int country) const { return byCountry == 0 || byCountry == country; }
};

class GameActivityCfg : public CSingleton<GameActivityCfg> {
public:
    GameActivityCfg();
    ~GameActivityCfg();

    void LoadFile(const char* path);
    GameActivity* GetObj(int id);

    xnList* pList; // owned GameActivity
};

enum { TURNTABLE_SLOTS = 8 };

struct TurntableSlot {
    int nPrize;  // an item from 1000 on, else a reward code
    int nAmount;
    int nBound;  // cumulative weight out of 10000
};

struct TurntableGift {
    int nItem;
    int nNum;
    int nCount; // spins needed
};

class TurntableCfg : public CSingleton<TurntableCfg> {
public:
    TurntableCfg();
    ~TurntableCfg();

    void LoadFile(const char* path);
    int RandPos();
    // Slot 1 to 8 for a draw r in 0..9999; 0 when no slot's bound is above it.
    int PickPos(int r) const;
    TurntableSlot* GetSlot(int pos); // 1-based

    xnList* pGiftList;                  // owned TurntableGift
    TurntableSlot slots[TURNTABLE_SLOTS];
};

struct ACBossInfo {
    int nID;   // also the id of its monster point
    int nLv;
    std::string strName;
    int nIcon; // "activity/%d.png"
    std::string strTxt;
    int nMap;
};

class ACBossCfg : public CSingleton<ACBossCfg> {
public:
    ACBossCfg();
    ~ACBossCfg();

    void LoadFile(const char* path);
    ACBossInfo* GetObj(int id);

    xnList* pList; // owned ACBossInfo
};

enum { ACTIVE_DEGREE_LEVELS = 4, ACTIVE_MONEY_ID = 666 };

struct ActiveDegreeEntry {
    int nCount;
    std::string strName;
    std::string strIcon;
    std::string strForm; // window the task's button opens; empty: no button
    std::string strComp; // button pressed in that window
    std::string strDesc;
    unsigned char byAction;
    unsigned char byObject;
    int nObjID;
    int nObjVal;
};

struct ActiveDegreeTask {
    ActiveDegreeTask();
    ~ActiveDegreeTask();
    ActiveDegreeTask(const ActiveDegreeTask&) = delete;
    ActiveDegreeTask& operator=(const ActiveDegreeTask&) = delete;

    int nPoint = 0;
    xnList* entries; // owned ActiveDegreeEntry: variants; the server names which applies
};

// A reward of a level: id 666 is money, any other id an item.
struct ActiveDegreeAward {
    int nID;
    int nCount;
};

struct ActiveDegreeLevel {
    ActiveDegreeLevel();
    ~ActiveDegreeLevel();
    ActiveDegreeLevel(const ActiveDegreeLevel&) = delete;
    ActiveDegreeLevel& operator=(const ActiveDegreeLevel&) = delete;

    int nPoint = 0;  // points needed
    xnList* awards;  // owned ActiveDegreeAward
};

class ActiveDegree : public CSingleton<ActiveDegree> {
public:
    ActiveDegree();
    ~ActiveDegree();

    void LoadFile(const char* path);
    // The reward level 1 to 4 reached with a point total, or 0.
    int CheckLevel(int total);
    // Appends the integers of a "|" list; nothing when either argument is null. The text is
    // cut in place at each "|".
    void GetNums(char* text, xnList* out);

    ActiveDegreeLevel levels[ACTIVE_DEGREE_LEVELS];
    xnList* pTaskList; // owned ActiveDegreeTask
};
