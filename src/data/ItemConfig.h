#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/xnList.h"
#include "data/CSingleton.h"

// Item type names, indexed by ItemExBase::type (0 to 8), and equipment slot names, indexed
// by ItemExBase::slot (0 to 9); GBK.
extern const char* const szItemType[9];
extern const char* const szEquipSlot[10];
// Names of the nine attributes in attribute order; GBK.
extern const char* const szAttribute[9];

enum ItemAttr { ATTR_LIFE, ATTR_MAGIC, ATTR_AD, ATTR_AP, ATTR_ADDEF, ATTR_APDEF, ATTR_HIT, ATTR_DODGE, ATTR_CRIT, ATTR_COUNT };

// Permission bits of ItemExBase::flags (a set bit allows).
enum ItemFlag { ITEM_FLAG_SELL = 0, ITEM_FLAG_STORE = 2, ITEM_FLAG_DESTROY = 3, ITEM_FLAG_STAR = 6, ITEM_FLAG_BORE = 7, ITEM_FLAG_INLAY = 8 };

// One item kind of "cfg/itemcfg.txt".
struct ItemExBase {
    uint16_t id = 0;          // low 16 bits of the section name's number
    std::string name;         // "name", default "未知物品"
    std::string desc;         // "desc"
    int icon = 0;             // "spr": picture "item/%d.png"
    int quality = 0;          // "quatity": frame "MB_PZ%d.png" with quality + 1
    uint8_t type = 0;         // "type": szItemType; 2 is equipment
    int stack = 0;            // "num": pieces per bag slot
    uint8_t level = 0;        // "lv"
    int price = 0;            // "price": sale price in gold
    uint8_t slot = 0;         // "slot": szEquipSlot
    uint8_t bind = 0;         // "bindtype": 1 bound, 2 bound when equipped, else tradeable
    int durability = 0;       // "dura"
    int useKind = 0;          // "usetype": 4 restores stamina
    int useValue = 0;         // "useval"
    std::string script;       // "data\lua_script\itemscript\" + "script"
    xnList* attach = xnList::Create();  // "attach": attached-attribute set ids (integers)
    uint32_t jobMask = 0;     // "job": bit j for job j
    uint32_t flags = 0;       // "Flag": ItemFlag bits
    int attributes[ATTR_COUNT] = {};  // "life", "magic", "ad", "ap", "adDef", "apDef", "hit", "dodge", "crit"
    int skin = 0;             // "skin": above 1000 a skin number
    uint8_t sex = 0;          // "sexlimit": 0 any, else the character's sex + 1
    uint16_t cooldownGroup = 0;  // "cdpos"
    int cooldown = 0;         // "itemcd"
    int timeLimit = 0;        // "timelimit": nonzero, the item expires
    int castTime = 0;         // "cast": ms of the casting bar
    int setId = 0;            // "group": equipment set id

    ItemExBase() = default;
    ~ItemExBase() { attach->Free(); }
    ItemExBase(const ItemExBase&) = delete;
    ItemExBase& operator=(const ItemExBase&) = delete;

    // Bit n of flags (0 or 1); 0 for n outside 0 to 31.
    int GetItemFlag(int n) const { return (n >= 0 && n < 32) ? static_cast<int>((flags >> n) & 1u) : 0; }
};

class ItemConfig : public CSingleton<ItemConfig> {
public:
    ItemConfig();
    ~ItemConfig() override;

    // Appends one record per section of the file; a missing file adds nothing.
    void LoadFile(const char* path);
    // First record of that id in file order, or null.
    ItemExBase* GetItemBase(unsigned short id) const;
    // The name of an item id in the loaded table; empty for an unknown id or without a table.
    static const char* NameOf(int id);

    xnList* pList;  // of ItemExBase*, file order

private:
    std::unordered_map<uint16_t, ItemExBase*> m_byId;  // first record of each id
};
