#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "core/xnList.h"
#include "data/CSingleton.h"

// Attached-attribute set of "cfg/EquipAttachCfg.txt"; arrays in item attribute order.
struct EquipAttrBase {
    int id = 0;
    int type = 0;
    int base[9] = {};    // "baseatr", a "|" list
    int random[9] = {};  // "randomatr": width of the random part
};

class EquipAttrConfig : public CSingleton<EquipAttrConfig> {
public:
    EquipAttrConfig();
    ~EquipAttrConfig() override;
    void LoadFile(const char* path);
    EquipAttrBase* GetEquipAttr(int id) const;

    xnList* pList;  // of EquipAttrBase*
};

// One star level: position 1 of the list is star level 1.
struct EquipStarLv {
    int bonus = 0;        // "per": attributes times (bonus + 10000) / 10000
    int successRate = 0;  // "success", percent
    int extraIndex = -1;  // slot in extraBonus / extraSuccess, or -1
    int gold = 0;         // "gold": cost of the attempt that reaches this level
};

// "cfg/EquipStarCfg.txt": section 0 is the header, the levels follow.
class EquipStarConfig : public CSingleton<EquipStarConfig> {
public:
    static const int EXTRA_COUNT = 15;

    EquipStarConfig();
    ~EquipStarConfig() override;
    void LoadFile(const char* path);
    EquipStarLv* GetEquipStar(int n) const;
    int GetMaxLv() const { return pListLv->nCount; }

    int extraBonus[EXTRA_COUNT] = {};    // "exper" of the levels that define one, in order
    int extraSuccess[EXTRA_COUNT] = {};  // "exsuccess" of those levels
    int materialItem = 0;                // header "itemID"
    int materialCount = 0;               // header "itemCnt"
    xnList* pListLv;                     // of EquipStarLv*
};

// One refining level: position 1 of the list is refining level 1.
struct EquipEatLv {
    int exp = 0;
    int damage = 0;   // added to both attacks of a piece in an attack slot
    int defense = 0;  // added to both defences of a piece in a defence slot
};

// "cfg/EquipAbsorbCfg.txt": section 0 is the header, the levels follow.
class EquipEatConfig : public CSingleton<EquipEatConfig> {
public:
    EquipEatConfig();
    ~EquipEatConfig() override;
    void LoadFile(const char* path);
    EquipEatLv* GetEquipEat(int n) const;
    // 1 when refining the slot adds defence, 0 when attack (or the slot is outside 0 to 31).
    int GetAddParam(int slot) const;

    int quality[4] = {};
    uint32_t defenceSlots = 0;  // header "sort", digit mask of width 9
    xnList* pListLv;            // of EquipEatLv*
};

// One set bonus.
struct EquipGroupVal {
    uint8_t pieces = 0;  // worn pieces that activate it
    int state = 0;
    std::string text;    // shown as "%d件:%s"
};

// One equipment set of "cfg/EquipGroupCfg.TXT".
struct EquipGroupInfo {
    int id = 0;
    std::string name;                 // "name", default "?"
    std::list<int> members;           // "id": item ids, a "," list
    std::list<EquipGroupVal> bonuses;  // "count" entries
};

class EquipGroupConfig : public CSingleton<EquipGroupConfig> {
public:
    EquipGroupConfig() = default;
    ~EquipGroupConfig() override;
    // A later section with the same id replaces the earlier set (which is freed).
    void LoadFile(const char* path);
    EquipGroupInfo* GetItem(int id) const;

    std::map<int, EquipGroupInfo*> mapGroup;
};

// One equipment record of "cfg/EquipConfig.txt".
struct EquipBase {
    int id = 0;
    std::string name;  // default "未知装备"
    std::string desc;
    int icon = 0;
    int star = 0;
    uint8_t type = 0;
    int level = 0;
    int next = 0;
    int gold = 0;
};

class EquipConfig : public CSingleton<EquipConfig> {
public:
    EquipConfig();
    ~EquipConfig() override;
    void LoadFile(const char* path);
    EquipBase* GetEquipBase(int id) const;

    xnList* pList;  // of EquipBase*
};

// One item exchange: what it costs and what it may give. Nothing loads this table.
struct ItemReplaceTag {
    struct Cost {
        int item = 0;   // "costitem%d"
        int count = 0;  // "costitemcnt%d"
    };
    struct Gain {
        int item = 0;    // "getitem%d"
        int count = 0;   // "getitemcnt%d"
        int chance = 0;  // "getper%d"
    };
    std::list<Cost> costs;  // "costcnt" entries
    std::list<Gain> gains;  // "getcnt" entries
    int type = 0;
};

class ItemReplaceConfig : public CSingleton<ItemReplaceConfig> {
public:
    ItemReplaceConfig();
    ~ItemReplaceConfig() override;
    void LoadFile(const char* path);
    // Record at 0-based position i, or null.
    ItemReplaceTag* GetItemReplaceTag(int i) const;

    xnList* pList;  // of ItemReplaceTag*
};

// Equipment dismantling: level thresholds and material rows. Nothing loads this table.
class EquipResolveConfig : public CSingleton<EquipResolveConfig> {
public:
    static const int LEVELS = 10;

    void LoadFile(const char* path);
    // i - 1 for the first threshold i that the level is below; 9 when it reaches them all.
    int GetLvType(int level) const;

    int lvThreshold[LEVELS] = {};
    int cloth[4][LEVELS] = {};
    int iron[4][LEVELS] = {};
};
