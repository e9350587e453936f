#pragma once

#include <cstdint>
#include <list>

#include "core/xnList.h"
#include "net/PacketListener.h"

class AmzDataManager;
class ItemObj;
struct MakeSkillTag;

// A request for an item of another player or of the market, waiting for its answer (53/15).
struct ItemInfoRequest {
    int32_t nSerial = 0;
    void (*pfnCallback)(ItemObj*) = nullptr;
};

// The player's items (bag, bank, equipped) over the synced kind-1 records, the bag size, the
// item mall's goods as the server last sent them and the temporary items fetched for
// tooltips. A packet listener of group 53 right after the synced records; its request methods
// check the player's item actions and send them.
class ItemCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 53;
    enum Cmd : uint8_t {
        CMD_USE = 0, CMD_DESTROY = 1, CMD_BANK = 3, CMD_STAR = 4, CMD_BORE = 5, CMD_INLAY = 6,
        CMD_REMOVE_STONE = 7, CMD_COMPOSE = 8, CMD_EAT = 9, CMD_TRANSFER = 10, CMD_BUY_MALL = 11,
        CMD_BUY_SHOP = 12, CMD_SELL = 13, CMD_FAST_SELL = 14, CMD_ITEM_INFO = 15, CMD_ASK_INFO = 16,
        CMD_SORT = 17, CMD_BAG_SIZE = 18, CMD_BAG_FULL = 19, CMD_MALL_GOODS = 20, CMD_FIX_GOLD = 21,
        CMD_MAKE = 23, CMD_MAKE_RESULT = 24, CMD_FIX_DIAMOND = 25, CMD_LEARN_MAKE = 26,
    };
    // Repairing every worn piece: gold per missing durability point, or diamonds at once.
    static constexpr int kFixGoldPerPoint = 75;
    static constexpr uint32_t kFixDiamonds = 10;
    // Item data of 53/15: tag 1 and eight values, then tag 2 and twelve values per extension.
    static constexpr int kItemDataHead = 33;
    static constexpr int kExDataSize = 49;
    static constexpr int kMallGoodsSize = 21;
    static constexpr int kDefaultBagSize = 40;
    static constexpr uint32_t kSortIntervalMs = 60000;
    static constexpr int kCakeItem = 60022, kRenameItem = 45016, kHomeItem = 30009, kCountryItem = 45015;
    static constexpr int kBoreStone = 20001, kTransferStone = 20005;

    // Windows whose refresh flag the center raises; each clears its own byte after redrawing.
    enum Menu : uint8_t {
        MENU_BANK, MENU_BANK_PAGE, MENU_BAG, MENU_CHAT_ITEMS, MENU_STAR, MENU_BORE, MENU_INLAY, MENU_EAT,
        MENU_TRANSFER, MENU_STONE_COMPOSE, MENU_SHOP, MENU_SHOP_PAGE, MENU_USER_PARAM, MENU_MALL, MENU_MALL_EX,
        MENU_MAIL, MENU_COUNT,
    };

    explicit ItemCenter(AmzDataManager* records = nullptr);
    ~ItemCenter() override;

    int PacketProcess(ZPacket* packet) override;
    void Update();
    // Deletes every item (their records are released); on return to login.
    void ClearItems();

    // Replaces the mall goods from a payload: a 32-bit count, then count records of 21 bytes.
    // Only whole records inside the payload are taken.
    void SetMallGoods(const unsigned char* payload, int length);
    void GetMallItemByType(xnList* out, unsigned char page) const;

    // Queries; the lists marked sorted are ordered by position (value 5), highest first.
    void GetItemInBagByPos(xnList* out) const;
    void GetItemInBankByPos(xnList* out) const;
    void GetItemInBagBySlot(xnList* out, int place) const;
    void GetItemInBagByType(xnList* out, int type) const;
    void GetItemInBagByFilter(xnList* out, bool (*filter)(ItemObj*, void*), void* user) const;
    void GetItemsByKind(int kind, xnList* out) const;
    // Bit p of the mask selects place p; places 31 and above use bit 31.
    int GetItemCountByID(int id, int placeMask) const;
    ItemObj* GetItemByTypeID(int id, int placeMask) const;
    ItemObj* GetItemByIndex(int index) const;
    void GetItemByID(int id, std::list<ItemObj*>& out) const;
    ItemObj* GetEquipBySlot(int slot) const;
    bool CheckEquip(ItemObj* item) const;
    int GetBagCurCount();
    int GetEquipCountInGroup(int group) const;
    int GetWeaponSkin() const;
    int GetClothSkin() const;
    static bool CheckSkin(int skin) { return skin >= 1500 && skin <= 1999; }

    void _updateMenu();
    // Opens the tooltip of an item object: the equipment tooltip for equipment other than
    // fashion, else the item tooltip.
    static void ShowItemTip(ItemObj* item, int mode);
    void OnItemRemove(ItemObj* item);
    // An item object is going away: selections that name it are dropped.
    void OnItemDeleted(ItemObj* item);

    // Temporary items: built from item data, owned by the center, found by values 0 and 1.
    ItemObj* CreateItemByData(const char* data, int length);
    void AddTempItem(ItemObj* item);
    ItemObj* GetTempItem(int server, int index) const;
    void RemoveTempItem(int server, int index);
    void _getItemInfoCallback(int serial, ItemObj* item);
    void GetItemInfoFormServer(int server, int index, void (*callback)(ItemObj*));

    // Requests: 1 when the packet went out (or a cast or question that will send started).
    int UseItem(ItemObj* item, bool castFirst);
    int DestroyItem(ItemObj* item);
    int SetItemBank(ItemObj* item);
    int EquipStarUp(ItemObj* item);
    int EquipBore(ItemObj* item);
    int EquipInlay(ItemObj* equip, ItemObj* stone);
    int EquipRemoveStone(ItemObj* equip, int socket);
    int ComposeStone(int stoneId, int count);
    int EquipEat(ItemObj* equip, ItemObj* food);
    int EquipTransfer(ItemObj* target, ItemObj* source);
    int BuyMallItem(unsigned char mallType, int itemId, int count);
    int BuyShopItem(int shopId, int itemId, int count);
    int SellItem(ItemObj* item);
    int FastSell(int qualityMask);
    int SortBag();
    int UseMakeSkill(MakeSkillTag* recipe);
    int MakeSkillResult(unsigned char result);
    int LearnMakeSkill(unsigned char kind);
    int JudgeChangeCountryItem(int itemId);
    // Walk to the first NPC of this map, then of the player's capital, that repairs (shop id
    // 0 to 999) or that keeps the given shop. 1 when a walk was ordered.
    int GoForFix();
    int GoForBuy(int shopId);

    // Question-box answers.
    static void GoMallAndHuodongEvent(void* param, int answer);
    static void GoMallAndFubenEvent(void* param, int answer);
    static void RechargeReturnEvent(void* param, int answer);

    // Where tips, questions and requests go; tests may point them at their own sinks.
    static void (*pfnTip)(const char* text);
    static void (*pfnAsk)(const char* text, void (*answer)(void*, int), void* param, unsigned char style);
    static void (*pfnSend)(PacketListener* from, ZPacket* packet);

    AmzDataManager* pAmzData;  // not owned
    xnList* pListItems;        // of ItemObj*, arrival order; owned
    uint8_t byRepair;          // an equipped piece in slots 0 to 8 is broken
    int32_t nBagSize;
    xnList* mallGoods;         // of MallGoods*, owned
    int32_t nBagCount;         // bag items at the last GetBagCurCount
    xnList* pListTemp;         // of ItemObj*, owned
    xnList* pListRequest;      // of ItemInfoRequest*, owned
    uint8_t byMenuFlag[MENU_COUNT];
    ItemObj* pLvUpEquip;       // equipment selected in the enhancement tabs, or null
    ItemObj* pTransferPick;    // equipment last picked in the transfer list, or null
    uint8_t byMakeKind;        // life-skill kind the crafting window is asked to show (53/26)
    uint8_t byMakeStart;       // the crafting window is asked to start its recipe (53/23)

private:
    void _send(uint8_t cmd, const uint8_t* payload, uint16_t size);
    void _sendIndex(uint8_t cmd, ItemObj* item);
    void _sendTwo(uint8_t cmd, int a, int b);
    int _freeCellsNeeded(int itemId, int count) const;
    int _goToShop(bool (*fits)(int shop, int wanted), int wanted);
    static void _cakeAnswer(void* param, int answer);
    static void _castDone(void* param);
};
