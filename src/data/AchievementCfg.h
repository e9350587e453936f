#pragma once
#include <string>

#include "data/CSingleton.h"

struct xnList;

struct AchieveGroup {
    std::string strName;
    int nID;
    int nPage;  // achievement tab 1 or 2
    int nCount; // achievements on the group's floors
};

struct AchieveFloor {
    std::string strName;
    int nID;
    int nGroup;
    int nCount; // achievements on the floor
};

struct AchieveObj {
    std::string strName;
    int nID;
    int nFloor;
    std::string strDesc;
    std::string strIcon;
    int nPoint;
    int nCnt;   // progress target
};

enum { ACHIEVE_AWARD_POINTS = 0, ACHIEVE_AWARD_FLOOR = 1, ACHIEVE_AWARD_GROUP = 2 };

// 555 experience, 666 money, 888 diamonds, 333 bound diamonds, any other id an item.
struct AchieveReward {
    int nID;
    int nCount;
};

struct AchieveAward {
    AchieveAward();
    ~AchieveAward();
    AchieveAward(const AchieveAward&) = delete;
    AchieveAward& operator=(const AchieveAward&) = delete;

    std::string strName;
    std::string strDesc;
    unsigned char byType = 0; // ACHIEVE_AWARD_*
    int nValue = 0;           // points, a floor id or a group id
    xnList* rewards;          // owned AchieveReward
};

class AchievementCfg : public CSingleton<AchievementCfg> {
public:
    AchievementCfg();
    ~AchievementCfg();

    void LoadFile(const char* path);
    void LoadAwardFile(const char* path);
    AchieveGroup* GetGroup(int id);
    AchieveFloor* GetFloor(int id);
    AchieveObj* GetObj(int id);
    AchieveAward* GetAward(int pos); // 0-based, as claims name them
    void GetObjList(int floor, xnList* out);
    void AddFloorCnt(int id, int n);
    void AddGroupCnt(int id, int n);

    xnList* pGroupList; // owned AchieveGroup
    xnList* pFloorList; // owned AchieveFloor
    xnList* pObjList;   // owned AchieveObj
    xnList* pAwardList; // owned AchieveAward
};
