#pragma once
#include <map>
#include <string>

#include "data/CSingleton.h"

struct xnList;
class PathObj;

// Attack type of gatherable points (mining, gathering): gathered, never attacked.
enum { ENEMY_ATKTYPE_GATHER = 3 };

struct EnemyBase {
    int nID = 0;
    unsigned short wSkin = 0;
    unsigned short wSkinEx = 0;  // weapon layer; 0 none
    unsigned char byLv = 0;
    std::string strName;
    unsigned char byType = 0;    // nonzero: wanders within its square when idle
    unsigned char byGroup = 0;
    unsigned char byAtkType = 0; // ENEMY_ATKTYPE_GATHER or an attackable monster
    unsigned char byNoticeGS = 0;
    int nHp = 0;                 // 0: the server's maximum
    int nAtkW = 0, nAtkN = 0, nDefW = 0, nDefN = 0, nAim = 0, nDodge = 0, nCrit = 0;
    int nSpeed = 0;
    unsigned short wAtkRange = 0;
    unsigned short wFindRange = 0;
    xnList* skills;          // skill ids (integers)
    PathObj* pPathObj = nullptr; // the monster's point, not owned; null when it has none

    EnemyBase();
    ~EnemyBase();
    EnemyBase(const EnemyBase&) = delete;
    EnemyBase& operator=(const EnemyBase&) = delete;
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
    xnList* entries; // owned Entry

    _DropGroup();
    ~_DropGroup();
    _DropGroup(const _DropGroup&) = delete;
    _DropGroup& operator=(const _DropGroup&) = delete;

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
    xnList* items; // owned Entry

    _EnemyAward();
    ~_EnemyAward();
    _EnemyAward(const _EnemyAward&) = delete;
    _EnemyAward& operator=(const _EnemyAward&) = delete;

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
