#pragma once
#include <string>

#include "data/CSingleton.h"

struct xnList;

struct TitleObj {
    int nIndex;      // 0-based position; 0 is the lowest title
    int nNeedVal;    // honour needed beyond the titles before it
    int nLostVal;
    int nSupportVal;
    // Bonuses in parts per 10000: HP, MP, physical attack, physical defence, magic attack, magic defence.
    int nHp, nMp, nAd, nDd, nAp, nDp;
    std::string strName1; // shown to every country but country 2
    std::string strName2; // shown to country 2

    const std::string& GetName(int country) const { return country == 2 ? strName2 : strName1; }
};

class TitleConfig : public CSingleton<TitleConfig> {
public:
    TitleConfig();
    ~TitleConfig();

    void LoadFile(const char* path);
    TitleObj* GetObj(int honour);
    TitleObj* GetNextObj(int honour);
    // Progress within the title being worked towards; 999 / 999 when every title is reached.
    void GetPrograssVal(int honour, int& cur, int& max);
    int GetMaxHonour();

    xnList* pList; // owned TitleObj
};

enum { STAR_JOB_CNT = 4, STAR_ATTR_CNT = 13 };

// An attribute value that a star sets for a job.
struct StarGain {
    int nType;
    int nValue;
};

struct StarLvObject {
    unsigned char byLevel = 0;
    int nCostGold = 0;  // 0: the star needs nothing
    int nCostExp = 0;
    std::string strIco1; // nonempty: a large star with a reward picture
    std::string strIco2;
    xnList* gains[STAR_JOB_CNT];                 // owned StarGain set at this star, per job 1 to 4
    int nAttr[STAR_JOB_CNT][STAR_ATTR_CNT] = {}; // values in effect at this star, per job

    StarLvObject();
    ~StarLvObject();
    StarLvObject(const StarLvObject&) = delete;
    StarLvObject& operator=(const StarLvObject&) = delete;
};

class StarSysCfg : public CSingleton<StarSysCfg> {
public:
    StarSysCfg();
    ~StarSysCfg();

    void LoadFile(const char* path);
    StarLvObject* GetStarInfo(unsigned char level);

    xnList* pList; // owned StarLvObject
};
