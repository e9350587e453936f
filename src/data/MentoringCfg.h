#pragma once
#include <string>

#include "data/CSingleton.h"

struct xnList;

enum { MENTOR_NAME_LEN = 20 };

struct MentoringItem {
    int nItemID;
    int nNum;
    int nPer;
};

struct MentoringBase {
    unsigned char byLevel = 0;
    char szName[MENTOR_NAME_LEN + 1] = {};
    int nThreshold = 0; // running total of needval up to this level
    int nPupleCnt = 0;
    xnList* exItems;    // owned MentoringItem

    MentoringBase();
    ~MentoringBase();
    MentoringBase(const MentoringBase&) = delete;
    MentoringBase& operator=(const MentoringBase&) = delete;
};

class MentoringCfg : public CSingleton<MentoringCfg> {
public:
    MentoringCfg();
    ~MentoringCfg();

    void LoadFile(const char* path);
    // The teacher level held at a value; null below the first threshold and from the last on.
    MentoringBase* GetCurBase(int value);
    MentoringBase* GetNextBase(int value);

    xnList* pList; // owned MentoringBase
    int nExpAddID;
    int nDaylyExpCoe;
    int nDaylyGoldCoe;
    int nDaylyPower;
    int nDaylyHonour;
    int nGraduateExp;
    int nGraduateGold;
    int nGraduateHonour;
};

struct MarryGiftInfo {
    int nNeed; // couple value needed
    int nExp;
    int nGold;
    int nPoint;
};

// Effect kinds of couple skills, indexes into their description texts.
enum { MARRY_SKILL_TYPES = 5 };

// One level of a couple skill.
struct MarrySkillLv {
    int nCost;  // couple points that learning it takes
    int nValue; // effect amount shown with the type text
};

struct MarrySkillBase {
    std::string strName;
    std::string strIcon;
    int nType = 0;
    xnList* levels; // owned MarrySkillLv, level by level

    MarrySkillBase();
    ~MarrySkillBase();
    MarrySkillBase(const MarrySkillBase&) = delete;
    MarrySkillBase& operator=(const MarrySkillBase&) = delete;
};

class MarrySkillCfg : public CSingleton<MarrySkillCfg> {
public:
    MarrySkillCfg();
    ~MarrySkillCfg();

    void LoadFile(const char* path);
    MarrySkillBase* GetSkill(int index);
    MarryGiftInfo* GetGift(int n); // 1-based

    xnList* pSkillList; // owned MarrySkillBase
    xnList* pGiftList;  // owned MarryGiftInfo
};

// The text of a couple skill's effect kind ("增加生命上限", ...), or "" outside the five kinds.
const char* MarrySkillTypeText(int type);
