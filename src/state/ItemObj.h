#pragma once
#include <cstddef>
#include <cstdint>

class AmzDataBase;
struct ItemExBase;

// One item of the player: its synced record (kind 1, eight values), the item table entry of
// its base id and, for equipment, the extension record (kind 2) with star level, attached
// attribute sets, sockets and stones and absorb level.
class ItemObj {
public:
    enum Value : unsigned char {
        VAL_SERVER = 0,   // with VAL_INDEX, names an item fetched on request
        VAL_INDEX = 1,    // the server's item number, named by every request
        VAL_BASE = 2,     // item table id
        VAL_COUNT = 3,    // count; durability for equipment (0 broken)
        VAL_PLACE = 4,    // PLACE_*
        VAL_POS = 5,      // position in bag or bank
        VAL_EXPIRE = 6,   // seconds since the epoch
        VAL_BOUND = 7,
        VAL_MAX = 8,
    };
    enum Ex : unsigned char {
        EX_ITEM = 2, EX_STAR = 3, EX_ATTR1 = 4, EX_ADD1 = 5, EX_ATTR2 = 6, EX_ADD2 = 7,
        EX_BORED = 8, EX_STONE01 = 9, EX_STONE23 = 10, EX_ABSORB = 11, EX_MAX = 12,
    };
    static constexpr int PLACE_BAG = 0;
    static constexpr int PLACE_BANK = 1;
    static constexpr int PLACE_EQUIP = 31;  // slot + 31, slots 0 to 9
    static constexpr int SOCKETS = 4;

    // Null (and the record released) when the base id is not in the item table.
    static ItemObj* Create(AmzDataBase* record, bool ownsRecords = false);
    explicit ItemObj(AmzDataBase* record, ItemExBase* base, bool ownsRecords = false);
    ~ItemObj();
    ItemObj(const ItemObj&) = delete;
    ItemObj& operator=(const ItemObj&) = delete;
    // Items alive in the process, wherever they are held: for the runner's growth figures.
    static size_t LiveCount();

    // The per-frame poll; false when the item must be dropped.
    bool Update();
    int GetVal(unsigned char index) const;
    bool SetExData(int slot, AmzDataBase* ex);
    int GetExData(int slot, unsigned char index) const;
    int GetStarLv() const;
    int GetStarLvEx() const;
    // Item id of the stone in a socket (0 to 3), 0 for an empty socket.
    int GetStoneId(int pos) const;
    ItemExBase* GetStoneByPos(int pos) const;
    // Star percentage of a level with the extra stars reached, in 1/10000.
    int GetStarPer(int level) const;
    void RecalcParam();
    void GetBaseData(int* out) const;
    void GetAllParam(int* out) const;
    int GetScore() const;
    int GetTransferCost() const;
    bool CheckAddPer() const;
    bool IsEquip() const;

    ItemExBase* pBase;        // not owned
    int nParam[9];            // derived attributes in attribute order
    AmzDataBase* pAmzData;    // kind 1; released (or freed when owned) by the destructor
    AmzDataBase* pExData[1];  // kind 2, slot 0; owned only by temporary items
    bool bOwnsRecords;        // temporary items: free-standing records, never in the store

private:
    void _applyAttached(int* out) const;
    static void _recalcAttr(int setId, int adds, int* out);
};
