#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/CSingleton.h"

struct xnList;
class PathObj;

// Attack type of gatherable points (mining, gathering): gathered, never attacked.
enum { ENEMY_ATKTYPE_GATHER = 3 };

struct EnemyBase {
    int nID;
    unsigned short wSkin;
    unsigned short wSkinEx;  // weapon layer; 0 none
    unsigned char byLv;
    std::string strName;
    unsigned char byType;    // nonzero: wanders within its square when idle
    unsigned char byGroup;
    unsigned char byAtkType; // ENEMY_ATKTYPE_GATHER or an attackable monster
    unsigned char byNoticeGS;
    int nHp;                 // 0: the server's maximum
    int nAtkW, nAtkN, nDefW, nDefN, nAim, nDodge, nCrit;
    int nSpeed;
    unsigned short wAtkRange;
    unsigned short wFindRange;
    std::vector<int> skills;
    PathObj* pPathObj;       // the monster's point, not owned; null when it has none
};

class EnemyBaseCfg : public CSingleton<EnemyBaseCfg> {
public:
    ~EnemyBaseCfg();
    // Run after the monster position table is loaded.
    void LoadFile(const char* path);
    // The record under the id's low 16 bits, or null.
    EnemyBase* GetEnemyBase(int id);

    std::map<unsigned short, EnemyBase*> mapEnemy; // owned
};

// A weighted drop group. Nothing loads the table in the client.
struct _DropGroup {
    struct Entry {
        int nItem;
        int nWeight; // parts per 10000
    };
    int nID;
    std::vector<Entry> entries;

    int RandGetItem();
    // The pick for a draw r in 0..9999: 0 when r lies beyond the weights.
    int PickItem(int r) const;
};

class DropGroupConfig2 : public CSingleton<DropGroupConfig2> {
public:
    DropGroupConfig2();
    ~DropGroupConfig2();
    void LoadFile(const char* path);
    _DropGroup* GetDropGroup(unsigned long id);

    xnList* pList; // owned _DropGroup
};

// Kill award of one monster kind. Nothing loads the table in the client.
struct _EnemyAward {
    struct Entry {
        int nItem;   // an item above 9999, else a drop group id
        int nChance; // parts per 10000
    };
    unsigned short nID;
    unsigned char byLv;
    int nExp;
    unsigned short wGoldPer;
    int nGold;
    std::vector<Entry> items;

    void RandGetItem(xnList* out);
    int RandGetGold();
    int CalcExp(int level) const;
};

class EnemyKillConfig : public CSingleton<EnemyKillConfig> {
public:
    EnemyKillConfig();
    ~EnemyKillConfig();
    void LoadFile(const char* path);
    _EnemyAward* GetEAward(unsigned short id);

    xnList* pList; // owned _EnemyAward
};
