#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/CSingleton.h"

struct xnList;

enum { MENTOR_NAME_LEN = 20 };

struct MentoringItem {
    int nItemID;
    int nNum;
    int nPer;
};

struct MentoringBase {
    unsigned char byLevel;
    char szName[MENTOR_NAME_LEN + 1];
    int nThreshold; // running total of needval up to this level
    int nPupleCnt;
    std::vector<MentoringItem> exItems;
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

struct MarrySkillBase {
    std::string strName;
    std::string strIcon;
    int nType;
    std::vector<std::pair<int, int>> levels; // (cost, value) per skill level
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
