#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

struct xnList;
class PacketReader;
class ItemObj;

// One leaderboard row (120 bytes on the wire).
struct Rank_Data {
    uint32_t dwUin;
    int32_t nKey;            // item key: board 4 asks for an equipment view with it
    char szText[4][20];      // text columns 1 to 4, GBK
    int32_t nVal[4];         // number columns 1 to 4
    int32_t nPos;            // position on the board, 0-based
    int32_t nBoard;          // 0 to 6
};

// One leaderboard.
struct RankList {
    xnList* pListRows;       // owned Rank_Data, in arrival order
    Rank_Data* pMine;        // the player's own row, or null
    int32_t nStamp;
};

// Another player's character view: the record's fields, the item data of its ten equipment
// slots in the tagged item-record form (each cut to its 128-byte slot) and, once the view is
// cached, the items built from them.
struct ClientUserInfo {
    uint32_t dwUin;
    char szName[20];
    int32_t nUnknown24;
    uint8_t byModel;         // 2: the weapon in the second weapon position
    int32_t nPower;
    int32_t nBodySkin;
    int32_t nWeaponSkin;
    int32_t nUnknown41;
    uint8_t byItemLen[10];   // 0 = empty slot
    uint8_t itemData[10][128];
    ItemObj* pItems[10];     // owned by the cached view; null for empty or unreadable slots
};

// One player's single equipment view.
struct RankEquipView {
    uint32_t dwUin;
    int32_t nKey;
    uint8_t byItemLen;
    uint8_t itemData[128];
    ItemObj* pItem;          // owned by the cached view; null when the data is unreadable
};

// Leaderboards, their stamps, the player's damage row and caches of other players' views.
// A packet listener of group 204, created by the player record in its dispatch place.
class RankCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 204;
    enum Cmd : uint8_t {
        CMD_ROWS = 0,         // count u32, rows
        CMD_NOTHING = 1,
        CMD_MINE = 2,         // one row
        CMD_ASK_BOARDS = 3,   // client: 7 stamps
        CMD_STAMPS = 4,       // 7 x i32
        CMD_ASK_USER = 5,     // client: player id
        CMD_USER = 6,         // character view
        CMD_ASK_EQUIP = 7,    // client: player id, key, 0
        CMD_EQUIP = 8,        // player id, key, status u8, 128-byte item data, length u8
        CMD_DAMAGE = 9,       // one row
    };
    // Row: id 0, key 4, texts 16 (4 x 20), values 96 (4 x i32), place 112, board 116.
    static constexpr size_t kRowSize = 120;
    static constexpr size_t kRowTexts = 16, kRowValues = 96, kRowPlace = 112, kRowBoard = 116, kTextWidth = 20;
    // Character view: id 0, name 4, values 24 to 45, ten 128-byte item slots 45, lengths 1325.
    static constexpr size_t kUserSize = 1335, kUserItems = 45, kUserItemLens = 1325, kSlotWidth = 128;
    static constexpr size_t kEquipSize = 139, kEquipStatus = 8, kEquipData = 10, kEquipLen = 138;
    // Places from here on are off the board.
    static constexpr int kOffBoard = 100;
    static constexpr int kBoards = 7;
    // Its own row is the damage row (204/9).
    static constexpr int kDamageBoard = 6;
    static constexpr int kMaxViews = 20;
    // The server feeds board rows without a bound; beyond this the oldest go.
    static constexpr int kMaxRows = 200;

    RankCenter();
    ~RankCenter() override;

    int PacketProcess(ZPacket* packet) override;

    void RequestRankInfo();
    ClientUserInfo* GetUserInfo(int id);
    RankEquipView* GetUserEquip(int id, int key);

    // The 1335-byte character view (also carried by 50/65); false when the payload is short.
    static bool ReadUserInfo(PacketReader& reader, ClientUserInfo& view);
    // The cached view of the player (and key): a first view is cached with its items built
    // from its data, a later one for a cached player returns the old view.
    ClientUserInfo* AddUserInfo(const ClientUserInfo& view);
    RankEquipView* AddUserEquip(const RankEquipView& view);
    void UpdateObj(const Rank_Data& row);
    void UpdateMine(const Rank_Data& row);

    RankList boards[kBoards];
    uint8_t byChanged[kBoards] = {0};
    xnList* pListUser;       // ClientUserInfo, oldest first
    xnList* pListEquip;      // RankEquipView, oldest first
    Rank_Data* pDamage = nullptr;
    uint32_t dwDamageCnt = 0;   // raised when the damage row changes (the board's own-row redraw)

private:
    static void _deleteUser(ClientUserInfo* view);
    static void _deleteEquip(RankEquipView* view);
};
