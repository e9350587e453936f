#pragma once
#include <list>
#include <map>

#include "data/CSingleton.h"

enum { USER_MAX_LEVEL = 100, USER_JOB_CNT = 4, USER_LV_VALUES = 9 };

// Experience needed per character level and nine level values per job and level.
class UserConfig : public CSingleton<UserConfig> {
public:
    UserConfig();

    void LoadFile(const char* path);
    // Experience needed at levels 1 to 99; 0 for every other level.
    int GetExp(int level);

    int nLvValue[USER_MAX_LEVEL][USER_JOB_CNT][USER_LV_VALUES]; // level 1, job 1 first
    int nExp[USER_MAX_LEVEL];
};

struct ActiveItem {
    int nID;
    int nItem;
    int nFlag;
};

// Never loaded by the client: every lookup answers null.
class ActiveConfig : public CSingleton<ActiveConfig> {
public:
    ~ActiveConfig();
    void LoadFile(const char* path);
    ActiveItem* GetItem(int id);

    std::map<int, ActiveItem*> mapItem; // owned
};

struct WarRankItem {
    int nTitle;
    int nItem1;
    int nCount1;
    int nMoney;
};

// Never loaded by the client: lookups leave the caller's list unchanged.
class WarRankItemConfig : public CSingleton<WarRankItemConfig> {
public:
    ~WarRankItemConfig();
    void LoadFile(const char* path);
    // Appends every record with low <= title < high, in file order.
    void GetItem(int high, int low, std::list<WarRankItem*>& out);

    std::list<WarRankItem*> items; // owned, file order
};
