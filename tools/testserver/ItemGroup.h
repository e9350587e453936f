#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"
#include "data/ItemConfig.h"
#include "state/ItemObj.h"

struct ShopItemCfg;

// The item group (53) of the test server: the role's bag (items with their extension values,
// places and counts) is kept in the store, dealt once to a new role and given back at every
// entry; using, selling and buying the bag's items answer with the synced records' updates
// (group 200, kind 1), a piece of equipment used is worn in its slot or taken off, and every
// change is stored at once. Shop goods cost their price from the
// role's purse and sold items pay theirs; quick sell sells the bag's equipment of the chosen
// qualities; the worn pieces wear by a point per monster the role kills and are repaired for
// gold by the point or for diamonds at once.
class ItemGroup : public ProtocolGroup {
public:
    // The worn armour of a new role's entry, already used.
    static constexpr int32_t kWornIndex = 3;
    static constexpr int32_t kWornBase = 10002;
    static constexpr int32_t kWornSlot = 1;
    static constexpr int32_t kWornDurability = 80;
    // The health potions a new role carries; the server names them the quick potion (50/61)
    // that the control panel's potion button uses (50/62).
    static constexpr int32_t kPotionIndex = 4;
    static constexpr int32_t kPotionBase = 1001;
    static constexpr int32_t kPotionCount = 9;
    static constexpr int32_t kPotionPos = 8;  // after the pet and mount materials (2 to 7)
    // The foods, stones, pills, lifespan item and skill book the pet and mount windows use.
    static constexpr int32_t kFirstMaterialIndex = 201;
    // The newbie gift packs in the bag's first cell.
    static constexpr int32_t kGiftIndex = 1;
    static constexpr int32_t kGiftBase = 30100;
    static constexpr int32_t kGiftCount = 5;
    // The health, mana and pet potions the auto-play window names on its first start (and the
    // tutorial points at in the bag), in the last cells of the bag's first page so that what
    // the role gets later fills the cells after the quick potions.
    static constexpr int32_t kDrugIndex = 5;
    static constexpr int32_t kHealthDrug = 30001, kManaDrug = 30004, kPetDrug = 30012;
    static constexpr int32_t kDrugCount = 20;
    static constexpr int32_t kFirstDrugPos = 17;

    // Told of every item the role of a session used (its base id), after the bag's update
    // went out and without the group's lock.
    using UseObserver = std::function<void(LineServer& line, const Session& session, int32_t base)>;
    void SetUseObserver(UseObserver observer) { m_onUse = std::move(observer); }
    // Told when the role of a session wore or took off a piece (53/USE of equipment), after
    // the bag's update went out and without the group's lock.
    using WearObserver = std::function<void(LineServer& line, const Session& session)>;
    void SetWearObserver(WearObserver observer) { m_onWear = std::move(observer); }
    // The sums of the table attributes (life, magic, attacks, defences, hit, dodge, critical)
    // of the pieces the role wears.
    void WornAttributes(uint32_t role, int32_t out[ATTR_COUNT]);
    // Raises the life of the role of a session by an amount (the map group's world); false
    // when the role has no world or is dead.
    using Healer = std::function<bool(Session& session, int amount)>;
    void SetHealer(Healer healer) { m_heal = std::move(healer); }
    // The control panel's quick potion (50/62): one of the role's quick potions from the bag is
    // used as the item use (53/USE) would; false when the bag holds none.
    bool UseQuickPotion(LineServer& line, Session& session);
    // The revive cross that reviving on the spot (50/40 mode 1) uses up.
    static constexpr int32_t kReviveBase = 30007;
    // The auto-play window's purchase of a potion it ran out of (50/77: currency, item, count):
    // the potion's line in the first of its shops that sells it, the count capped at the
    // client's ten, paid from the purse at the line's price; a count of 0 buys nothing.
    static constexpr int kAutoBuyShops[] = {0, 3};
    static constexpr uint32_t kAutoBuyMax = 10;
    Answer AutoBuy(LineServer& line, Session& session, const FakeGameServer::Request& request);
    // Takes one piece of an item of the role's bag for a use, and sends the bag's update;
    // false (nothing taken) when the bag holds none.
    bool TakeOne(LineServer& line, Session& session, int32_t base);

    struct Item {
        int32_t base = 0;
        int32_t count = 0;
        int32_t pos = 0;
        // Equipment's extension values (star, sockets, gems, refining), sent as its kind-2
        // record once one of them changed.
        int32_t ex[ItemObj::EX_MAX] = {};
        int32_t place = 0;  // ItemObj::PLACE_BAG or PLACE_BANK
    };

    ItemGroup(RolePurse& purse, TestStore& store);

    // What a new role's bag holds, by index.
    static std::map<int32_t, Item> StartingBag();
    // What a figure of the world (a village player) of a job, sex and level wears, by slot:
    // in each slot the piece of the item table of the highest level it may wear, whole.
    static std::map<int32_t, Item> Outfit(uint8_t job, uint8_t sex, uint8_t level);
    // The pieces a role wears, by slot (the pieces of its attributes above).
    std::map<int32_t, Item> Worn(uint32_t role);
    // A bag by index as the store keeps it.
    static std::vector<TestStore::BagItem> Stored(const std::map<int32_t, Item>& items);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // The role of the session killed a monster: its worn pieces lose a point of durability.
    void OnKill(LineServer& line, const Session& session);

    // A kind-1 record (200/0) of an item in the bag, as the client reads it.
    static std::vector<uint8_t> Record(int32_t index, const Item& item);
    // The kind-2 record (200/0) of an equipment's extension values.
    static std::vector<uint8_t> ExRecord(int32_t index, const Item& item);

    // The market's moves of bag items (the caller sends the record updates it gets back).
    // Takes count pieces of an item of the role's bag: false when it has fewer.
    bool TakeItem(uint32_t role, int32_t index, int32_t count, Item* taken,
                  std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates);
    // The role's item of an index (bag or warehouse); false when it has none.
    bool FindItem(uint32_t role, int32_t index, Item* out);
    // Whether an item carries extension values of its own (its index fields aside).
    static bool HasEx(const Item& item);
    // An item as the client's item data reads it (tag 1 and its eight values, then tag 2 and
    // the extension values when it has them).
    static std::vector<uint8_t> ItemData(int32_t index, const Item& item);
    // Takes every (base, count) of a list from the role's bag, or nothing when it lacks one.
    bool TakeAll(uint32_t role, const std::vector<std::pair<int32_t, int32_t>>& needs,
                 std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates);
    // Puts an item into the role's bag under a new index.
    void GiveItem(uint32_t role, const Item& item, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates);

    // Charges goods priced in arena points (shop currency 1), called under the item lock:
    // false when the role holds fewer; on success it may add group-52 packets (command,
    // payload) that tell the client the points left.
    using PointsPayer =
        std::function<bool(uint32_t role, uint64_t points, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* tell)>;
    void SetPointsPayer(PointsPayer payer) { m_payPoints = std::move(payer); }

private:
    using Updates = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;
    // The enhancement requests (star, bore, inlay, gem removal, compose, refine, transfer):
    // checked against the bag, applied, the changed records put in updates. False when the
    // request names what the bag does not hold or the piece cannot take.
    bool Enhance(uint8_t cmd, std::map<int32_t, Item>& items, const FakeGameServer::Request& r, Updates* out);
    // Takes count pieces of a base id across the bag's stacks; false (nothing taken) when fewer.
    static bool TakeByBase(std::map<int32_t, Item>& items, int32_t base, int32_t count, Updates* out);
    // The records of an item new in the bag: its kind-1 record, and its kind-2 record too for
    // equipment and for anything with extension values.
    static void _newRecords(int32_t index, const Item& item, Updates* out);
    // Adds pieces to a stack of the base id, or a new item when there is none.
    static void AddByBase(std::map<int32_t, Item>& items, int32_t base, int32_t count, Updates* out);
    // The requests that cost or pay gold or diamonds: shop purchases, selling, the repairs.
    Answer _trade(LineServer& line, Session& session, const FakeGameServer::Request& r);
    // Charges a shop line's goods (gold, or arena points through the payer) and puts them
    // into the bag; a tip and nothing taken when the role cannot pay. Under the mutex.
    void _buy(uint32_t role, const ShopItemCfg& goods, int32_t count, std::map<int32_t, Item>& items, Updates* out,
              Updates* values, Updates* fort);
    // Selling a bag item (53/13) and quick sell (53/14), under the mutex: the gold the sold
    // pieces pay; -1 when the item is not in the bag or may not be sold.
    static int64_t _sell(std::map<int32_t, Item>& items, int32_t index, Updates* out);
    static uint64_t _fastSell(std::map<int32_t, Item>& items, uint32_t qualities, Updates* out);
    // The gold all worn pieces' missing durability costs.
    static uint64_t _repairCost(const std::map<int32_t, Item>& items);
    static void _repair(std::map<int32_t, Item>& items, Updates* out);
    // Bag sorting (53/17) and moves between bag and warehouse (53/3), under the mutex.
    void _sortBag(std::map<int32_t, Item>& items, Updates* out);
    // The first free position of a place (bag or warehouse).
    static int32_t _freePos(const std::map<int32_t, Item>& items, int32_t place);
    bool _moveBank(std::map<int32_t, Item>& items, int32_t index, Updates* out);

    // Using a piece of equipment: from the bag it is worn in its slot, and what the slot wore
    // goes to its bag cell; a worn piece is taken off into the first free cell. Under the
    // mutex; false when the piece has no slot or lies in the warehouse.
    static constexpr int kSlots = 10;
    bool _wear(std::map<int32_t, Item>& items, int32_t index, Updates* out);
    // What a used item does beyond leaving the bag: a health potion heals by its "useval" and
    // starts its cooldown group's cooldown. Called without the mutex.
    void _used(LineServer& line, Session& session, int32_t base);

    // Under the mutex: the role's bag, loaded from the store or dealt when it has none yet.
    std::map<int32_t, Item>& _bag(uint32_t role);
    // Stores the role's bag as it is now, under the mutex.
    void _keep(uint32_t role, const std::map<int32_t, Item>& items);

    RolePurse& m_purse;
    TestStore& m_store;
    UseObserver m_onUse;
    WearObserver m_onWear;
    Healer m_heal;
    std::mutex m_mutex;
    PointsPayer m_payPoints;
    std::map<uint32_t, std::map<int32_t, Item>> m_items;  // by role, by item index
};
