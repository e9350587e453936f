#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/CSingleton.h"
#include "data/CfgRead.h"

struct xnList;

// An evolution consumes at most this many pets (one per position).
enum { SLAVE_EXCHANGE_SLOTS = 8, SLAVE_STRENGTHEN_MAX = 300, SLAVE_STRENGTHEN_ITEM = 20004 };

// hp .. dpup of PetAttrSet: base attributes and growth, in the pet attribute order.
struct SlaveBasic : PetAttrSet {
    std::string name;
    int id;
    unsigned char quality;
    int skill;
    int skin;
    unsigned char lvlimit;      // level needed before evolving
    unsigned char exchangelv;   // evolution stage; 3 is the last
    int exchangeid;             // kind it evolves into
    int exchangegold;
    std::map<int, int> exchangecost; // position -> consumed pet kind
    std::map<int, int> exchangeitem; // position -> value
    int atkdistance;
};

class SlaveBaseCfg : public CSingleton<SlaveBaseCfg> {
public:
    SlaveBaseCfg();
    ~SlaveBaseCfg();

    void LoadFile(const char* path);
    void LoadLvFile(const char* path);
    SlaveBasic* GetBaseInfo(int id);
    int GetLvExp(int level);

    xnList* pList;            // owned SlaveBasic
    xnList* pLvList;          // experience per level (integers), level 1 first
};

struct SlaveStrengthen {
    int param;         // bonus in percent
    int paramper;      // success chance in percent
    int paramlvneed;   // evolution stage needed
    int paramgoldneed;
    int paramcostneed; // items of SLAVE_STRENGTHEN_ITEM needed
};

class SlaveStrengthenCfg : public CSingleton<SlaveStrengthenCfg> {
public:
    SlaveStrengthenCfg();
    ~SlaveStrengthenCfg();

    void LoadFile(const char* path);
    // Step 1 .. count; every attribute shares the same steps.
    SlaveStrengthen* GetBase(unsigned char attribute, int step);

    xnList* pList; // owned SlaveStrengthen
};

struct SlaveVariat {
    int rlt1;       // bonus in parts per 10000
    int goldcost;
    int support[4]; // chance per consumed pet, by its quality 0 to 3
};

class SlaveVariatCfg : public CSingleton<SlaveVariatCfg> {
public:
    SlaveVariatCfg();
    ~SlaveVariatCfg();

    void LoadFile(const char* path);
    SlaveVariat* GetBase(unsigned char level);
    int GetMaxLv();

    xnList* pList; // owned SlaveVariat
};
