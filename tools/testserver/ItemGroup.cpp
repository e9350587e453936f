/*
 * Keeps each role's items as a map from index to item, loaded from the store on first need, and
 * turns requests and other groups' calls into changes of that map. Each change pushes a record,
 * value or removal packet into an update list, and the request handlers take a non-empty list as
 * the sign that the bag must be saved. m_mutex guards the maps: helpers handed a role's item map
 * expect the caller to hold it. Packets and the use and wear callbacks go out after it is
 * released, because the mutex is not recursive and a callback may ask for items again.
 */
#include "ItemGroup.h"

#include <algorithm>
#include <set>

#include "LineServer.h"
#include "QuestGroup.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "state/AmzDataManager.h"
#include "state/FortCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"

namespace {

constexpr uint8_t kRecordsGroup = AmzDataManager::kGroup;

// The payload is the record kind, the item's index, the number of pairs, then the pairs, each a
// value id in one byte and the value in four. Item 7 falling to 3 pieces gives 1, 7, 1, VAL_COUNT,
// 3.
std::vector<uint8_t> countUpdate(int32_t index, int32_t count) {
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_VALUES, uint16_t(AmzDataManager::kValuesHead + AmzDataManager::kValuePair));
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    w.PutU8(5, 1);
    w.PutU8(6, ItemObj::VAL_COUNT);
    w.PutU32(7, uint32_t(count));
    return payloadOf(w);
}

// Place and position of an item in one update, as the client's synced records read it.
std::vector<uint8_t> placeUpdate(int32_t index, const ItemGroup::Item& item) {
    // Same layout as countUpdate with two pairs; the second starts kValuePair bytes after the
    // first, and the declared size has to cover both.
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_VALUES, uint16_t(AmzDataManager::kValuesHead + 2 * AmzDataManager::kValuePair));
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    w.PutU8(5, 2);
    w.PutU8(6, ItemObj::VAL_PLACE);
    w.PutU32(7, uint32_t(item.place));
    w.PutU8(6 + AmzDataManager::kValuePair, ItemObj::VAL_POS);
    w.PutU32(7 + AmzDataManager::kValuePair, uint32_t(item.pos));
    return payloadOf(w);
}

// Only the kind and the index are sent, so the payload can still be built after the item has left
// the map.
std::vector<uint8_t> removed(int32_t index) {
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_REMOVED, uint16_t(AmzDataManager::kRemovedSize));
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    return payloadOf(w);
}

const char kNoGold[] = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";  // 金币不足: not enough gold
const char kNoDiamonds[] = "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3";  // 钻石不足: not enough diamonds
const char kNoPoints[] = "\xbb\xfd\xb7\xd6\xb2\xbb\xd7\xe3";  // 积分不足: not enough arena points
constexpr uint8_t kFortGroup = FortCenter::kGroup;
// Quick items (table type 6) whose "usetype" is 1 restore life.
constexpr uint8_t kPotionType = 6;
constexpr uint8_t kEquipType = 2;
constexpr int kHealthUse = 1;

// Null when the table is not loaded or the id lies outside 1 to 65535. The range check must come
// before the cast to 16 bits, which would otherwise turn 65537 into item 1.
ItemExBase* tableBase(int32_t id) {
    ItemConfig* table = ItemConfig::GetInstance();
    return (table && id > 0 && id <= 0xFFFF) ? table->GetItemBase(uint16_t(id)) : nullptr;
}

// A worn piece has no flag of its own: its place is PLACE_EQUIP plus the slot, so slot 3 is
// PLACE_EQUIP + 3 and the slot is read back by subtraction.
bool isWorn(const ItemGroup::Item& item) {
    return item.place >= ItemObj::PLACE_EQUIP && item.place < ItemObj::PLACE_EQUIP + 10;
}

bool hasEx(const ItemGroup::Item& item) { return ItemGroup::HasEx(item); }

// An item whose base is not in the table counts as no equipment, so callers need no null check of
// their own.
bool isEquip(const ItemGroup::Item& item) {
    ItemExBase* base = tableBase(item.base);
    return base && base->type == kEquipType;
}

} // namespace

// True when an extension value other than the two index fields is set. Those two are skipped
// because ExRecord writes the item's index there whatever is stored, so they say nothing about
// enhancement. The answer decides whether the values are saved and sent.
bool ItemGroup::HasEx(const Item& item) {
    for (int i = 0; i < ItemObj::EX_MAX; ++i)
        if (i != ItemObj::VAL_INDEX && i != ItemObj::EX_ITEM && item.ex[i] != 0) return true;
    return false;
}

ItemGroup::ItemGroup(RolePurse& purse, TestStore& store) : m_purse(purse), m_store(store) {}

// The keys are the item indices the client will name in its requests, so they must differ from
// each other: a later assignment to a used key would replace the earlier item. The worn piece and
// the gift both have position 0, which is no clash because positions count within a place.
std::map<int32_t, ItemGroup::Item> ItemGroup::StartingBag() {
    Item worn{kWornBase, kWornDurability, 0};
    worn.place = ItemObj::PLACE_EQUIP + kWornSlot;
    std::map<int32_t, Item> bag = {
        {kGiftIndex, {kGiftBase, kGiftCount, 0}}, {2, {10001, 1, 1}}, {kWornIndex, worn}, {kPotionIndex, {kPotionBase, kPotionCount, kPotionPos}}};
    // The three drugs take consecutive indices from kDrugIndex and consecutive cells from
    // kFirstDrugPos, in this order.
    const int32_t drugs[] = {kHealthDrug, kManaDrug, kPetDrug};
    for (int32_t i = 0; i < 3; ++i) bag[kDrugIndex + i] = {drugs[i], kDrugCount, kFirstDrugPos + i};
    const Item materials[] = {{20002, 50, 2}, {20003, 20, 3}, {20004, 20, 4},
                              {20006, 80, 5}, {30017, 5, 6},  {40001, 1, 7}};
    // The element count follows the array, so a new material only needs its own line above, with a
    // cell that nothing else in the bag uses.
    for (size_t i = 0; i < sizeof materials / sizeof materials[0]; ++i) bag[kFirstMaterialIndex + int32_t(i)] = materials[i];
    return bag;
}

// Returns the role's live map, reading it from the store on first use or dealing the starting bag
// when the store has none. The caller must hold m_mutex for as long as it uses the reference,
// since OnEntered may drop the map and load it anew.
std::map<int32_t, ItemGroup::Item>& ItemGroup::_bag(uint32_t role) {
    auto loaded = m_items.find(role);
    if (loaded != m_items.end()) return loaded->second;
    std::map<int32_t, Item>& bag = m_items[role];
    std::vector<TestStore::BagItem> stored;
    if (m_store.FindBag(role, &stored)) {
        for (const TestStore::BagItem& s : stored) {
            Item item{s.base, s.count, s.pos};
            item.place = s.place;
            // The stored list may be shorter than the extension array, in which case only its
            // leading values are filled, or longer, in which case the surplus is ignored.
            for (size_t i = 0; i < s.ex.size() && i < size_t(ItemObj::EX_MAX); ++i) item.ex[i] = s.ex[i];
            bag[s.index] = item;
        }
    } else {
        // Dealt once: from now on the stored bag is the role's, even when emptied.
        bag = StartingBag();
        // Saved at once, so that the next FindBag for this role finds a bag and nothing is dealt a
        // second time.
        _keep(role, bag);
    }
    return bag;
}

// Turns the map into the store's rows, in index order. The extension values are attached only when
// one is set, so a plain item is stored with an empty list, which _bag reads back without touching
// the item's extension array.
std::vector<TestStore::BagItem> ItemGroup::Stored(const std::map<int32_t, Item>& items) {
    std::vector<TestStore::BagItem> stored;
    for (const auto& it : items) {
        TestStore::BagItem item;
        item.index = it.first;
        item.base = it.second.base;
        item.count = it.second.count;
        item.place = it.second.place;
        item.pos = it.second.pos;
        if (hasEx(it.second)) item.ex.assign(it.second.ex, it.second.ex + ItemObj::EX_MAX);
        stored.push_back(item);
    }
    return stored;
}

// Writes the whole bag rather than the change, so it has to be called after the last change of an
// operation and with m_mutex still held.
void ItemGroup::_keep(uint32_t role, const std::map<int32_t, Item>& items) { m_store.SaveBag(role, Stored(items)); }

uint8_t ItemGroup::Group() const { return ItemCenter::kGroup; }

// The kind-1 record: kind, index, length of the values in bytes, then the values. The client reads
// a value by its position, so the order of the array below must follow the VAL_ numbering of
// ItemObj.
std::vector<uint8_t> ItemGroup::Record(int32_t index, const Item& item) {
    const uint16_t size = uint16_t(AmzDataManager::kRecordHead + ItemObj::VAL_MAX * 4);
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_RECORD, size);
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    w.PutU32(5, ItemObj::VAL_MAX * 4);
    const int32_t values[ItemObj::VAL_MAX] = {0, index, item.base, item.count, item.place, item.pos, 0, 0};
    for (int i = 0; i < ItemObj::VAL_MAX; ++i) w.PutU32(AmzDataManager::kRecordHead + 4 * i, uint32_t(values[i]));
    return payloadOf(w);
}

// The same eight leading values as Record but without index and length in front: a tag byte 1,
// then the values in fixed cells, and the extension values after the head when there are some.
std::vector<uint8_t> ItemGroup::ItemData(int32_t index, const Item& item) {
    std::vector<uint8_t> data(size_t(ItemCenter::kItemDataHead), 0);
    data[0] = 1;
    const int32_t values[ItemObj::VAL_MAX] = {0, index, item.base, item.count, item.place, item.pos, 0, 0};
    // Value i starts at byte 1 + 4 * i, lowest byte first. A count of 300 is value 3, so bytes 13
    // and 14 hold 0x2C and 0x01 and the next two are 0.
    for (int i = 0; i < ItemObj::VAL_MAX; ++i)
        for (int b = 0; b < 4; ++b) data[size_t(1 + 4 * i + b)] = uint8_t(uint32_t(values[i]) >> (8 * b));
    if (hasEx(item)) {
        // Tag 2 and the extension values, as the kind-2 record carries them.
        const std::vector<uint8_t> ex = ExRecord(index, item);
        data.push_back(2);
        // The record's head with kind, index and length is cut off; only the values follow the
        // tag.
        data.insert(data.end(), ex.begin() + AmzDataManager::kRecordHead, ex.end());
    }
    return data;
}

// Looks only at bags already in memory and does not load one, so it is false for a role whose bag
// has not been needed yet. The item is copied out because a reference would outlive the lock; pass
// null to ask only whether it exists.
bool ItemGroup::FindItem(uint32_t role, int32_t index, Item* out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto owner = m_items.find(role);
    if (owner == m_items.end()) return false;
    auto it = owner->second.find(index);
    if (it == owner->second.end()) return false;
    if (out) *out = it->second;
    return true;
}

void ItemGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    // The whole bag as kept (a new role's is dealt now), with the equipment's extension values.
    Updates out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Drops the copy in memory only when the store has a bag to replace it. Without that check
        // a role missing from the store would lose its items here and be dealt the starting bag
        // again.
        if (m_store.FindBag(role.id, nullptr)) m_items.erase(role.id);  // the store's bag is the truth
        for (const auto& it : _bag(role.id)) {
            out.push_back({AmzDataManager::CMD_RECORD, Record(it.first, it.second)});
            // The extension record follows the plain record of the same index, the order
            // _newRecords keeps too.
            if (hasEx(it.second)) out.push_back({AmzDataManager::CMD_RECORD, ExRecord(it.first, it.second)});
        }
    }
    for (const auto& p : out) line.Send(session, kRecordsGroup, p.first, p.second);
    PacketWriter quick(PlayerPacket::kGroup, PlayerPacket::CMD_QUICK_POTION, 4);
    quick.PutU32(0, uint32_t(kPotionBase));
    line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_QUICK_POTION, payloadOf(quick));
}

// Takes a single item of the base from the lowest index that has it. False, with nothing sent,
// when the role's bag is not loaded or holds none.
bool ItemGroup::TakeOne(LineServer& line, Session& session, int32_t base) {
    Updates out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto role = m_items.find(session.roleId);
        if (role == m_items.end() || !TakeByBase(role->second, base, 1, &out)) return false;
        _keep(session.roleId, role->second);
    }
    for (const auto& p : out) line.Send(session, kRecordsGroup, p.first, p.second);
    return true;
}

// Does for the potion what a use request does for a chosen item: the item goes first, then its
// effect, then the use callback. When there is none left nothing happens and the caller gets
// false.
bool ItemGroup::UseQuickPotion(LineServer& line, Session& session) {
    if (!TakeOne(line, session, kPotionBase)) return false;
    _used(line, session, kPotionBase);
    if (m_onUse) m_onUse(line, session, kPotionBase);
    return true;
}

// Applies the effect of an item that is already gone from the bag, so a refused heal is only
// logged and the item is not given back. Items that do not restore life return early and start no
// cooldown here. Call it without m_mutex.
void ItemGroup::_used(LineServer& line, Session& session, int32_t base) {
    namespace PP = PlayerPacket;
    const ItemExBase* b = tableBase(base);
    if (!b || b->type != kPotionType || b->useKind != kHealthUse) return;
    if (m_heal && !m_heal(session, b->useValue)) line.World().Log("item: role %u cannot be healed", unsigned(session.roleId));
    if (b->cooldownGroup && b->cooldown > 0) {
        PacketWriter w(PP::kGroup, PP::CMD_ONE_COOLDOWN, 6);
        w.PutU16(0, b->cooldownGroup);
        // Divides by 1000 and rounds up, so a short cooldown does not become zero: 1500 gives 2,
        // 1000 gives 1 and 200 gives 1.
        w.PutU32(2, uint32_t((b->cooldown + 999) / 1000));
        line.Send(session, PP::kGroup, PP::CMD_ONE_COOLDOWN, payloadOf(w));
    }
}

// Picks for each slot the piece of the highest level the role may wear. The result is keyed by
// slot, not by item index, so it cannot be used as a bag. It is empty when the table is not
// loaded.
std::map<int32_t, ItemGroup::Item> ItemGroup::Outfit(uint8_t job, uint8_t sex, uint8_t level) {
    std::map<int32_t, Item> worn;
    std::map<int32_t, uint8_t> levels;
    ItemConfig* table = ItemConfig::GetInstance();
    for (int i = 0; table && i < table->pList->nCount; ++i) {
        const ItemExBase* base = static_cast<const ItemExBase*>(table->pList->pItems[i]);
        if (base->type != kEquipType || base->slot >= kSlots || base->level > level) continue;
        // The job is a bit number in the mask, and the test for 32 comes first because a wider
        // shift is undefined. The table's sex is 0 for both, otherwise the role's sex plus one, so
        // a role of sex 0 wears pieces marked 0 or 1.
        if (job >= 32 || !(base->jobMask & (1u << job)) || (base->sex != 0 && base->sex != sex + 1)) continue;
        // The first of a level in file order keeps the slot.
        auto held = levels.find(base->slot);
        // Equal levels do not replace each other. For a role of level 30 and pieces of levels 10,
        // 20, 20 and 40 in one slot, the 40 is skipped above, the first 20 replaces the 10 and the
        // second 20 is passed over.
        if (held != levels.end() && held->second >= base->level) continue;
        levels[base->slot] = base->level;
        // The count of an equipment is its durability, so the piece starts in full repair.
        Item piece{base->id, base->durability, 0};
        piece.place = ItemObj::PLACE_EQUIP + base->slot;
        worn[base->slot] = piece;
    }
    return worn;
}

// Toggles a piece: a worn one goes to the bag, one in the bag goes to its slot and sends back what
// the slot held. The index must exist, as at() throws otherwise. False is returned before anything
// has changed.
bool ItemGroup::_wear(std::map<int32_t, Item>& items, int32_t index, Updates* out) {
    Item& piece = items.at(index);
    const ItemExBase* base = tableBase(piece.base);
    if (!base || base->slot >= kSlots) return false;
    if (isWorn(piece)) {
        piece.place = ItemObj::PLACE_BAG;
        piece.pos = _freePos(items, ItemObj::PLACE_BAG);
        out->push_back({AmzDataManager::CMD_VALUES, placeUpdate(index, piece)});
        return true;
    }
    if (piece.place != ItemObj::PLACE_BAG) return false;  // the warehouse's pieces are not worn
    const int32_t slot = ItemObj::PLACE_EQUIP + base->slot;
    for (auto& other : items)
        if (other.first != index && other.second.place == slot) {
            // What the slot wore takes the worn piece's cell.
            other.second.place = ItemObj::PLACE_BAG;
            // Uses the new piece's cell before it is reset to 0 below. With the new piece in cell
            // 7, the old one ends in cell 7 and the swap needs no free cell.
            other.second.pos = piece.pos;
            out->push_back({AmzDataManager::CMD_VALUES, placeUpdate(other.first, other.second)});
        }
    piece.place = slot;
    piece.pos = 0;
    out->push_back({AmzDataManager::CMD_VALUES, placeUpdate(index, piece)});
    return true;
}

// Sums the table's attributes over the worn pieces. The output is cleared first, so a role wearing
// nothing gets zeros, and pieces unknown to the table add nothing. It may load or deal the bag,
// unlike FindItem.
void ItemGroup::WornAttributes(uint32_t role, int32_t out[ATTR_COUNT]) {
    for (int k = 0; k < ATTR_COUNT; ++k) out[k] = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& it : _bag(role)) {
        const ItemExBase* base = isWorn(it.second) ? tableBase(it.second.base) : nullptr;
        if (!base) continue;
        for (int k = 0; k < ATTR_COUNT; ++k) out[k] += base->attributes[k];
    }
}

// Returns copies keyed by slot, in the same form as Outfit, so the result stays valid after the
// lock is released.
std::map<int32_t, ItemGroup::Item> ItemGroup::Worn(uint32_t role) {
    std::map<int32_t, Item> worn;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& it : _bag(role))
        if (isWorn(it.second)) worn[it.second.place - ItemObj::PLACE_EQUIP] = it.second;
    return worn;
}

// A kill costs each worn piece one point of durability. A piece at 0 is skipped: it stays worn,
// its count does not go below 0 and no packet is sent for it.
void ItemGroup::OnKill(LineServer& line, const Session& session) {
    Updates out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto role = m_items.find(session.roleId);
        if (role == m_items.end()) return;
        for (auto& it : role->second)
            if (isWorn(it.second) && it.second.count > 0) {
                --it.second.count;
                out.push_back({AmzDataManager::CMD_VALUES, countUpdate(it.first, it.second.count)});
            }
        if (!out.empty()) _keep(session.roleId, role->second);
    }
    for (const auto& p : out) line.Send(session, kRecordsGroup, p.first, p.second);
}

ProtocolGroup::Answer ItemGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Relies on the enhancement commands being numbered without a gap for others: a command placed
    // between CMD_STAR and CMD_TRANSFER goes to Enhance, and is answered as malformed when Enhance
    // has no case for it.
    const bool enhance = r.cmd >= ItemCenter::CMD_STAR && r.cmd <= ItemCenter::CMD_TRANSFER;
    const bool money = r.cmd == ItemCenter::CMD_SELL || r.cmd == ItemCenter::CMD_BUY_SHOP ||
                       r.cmd == ItemCenter::CMD_FAST_SELL || r.cmd == ItemCenter::CMD_FIX_GOLD ||
                       r.cmd == ItemCenter::CMD_FIX_DIAMOND;
    if (r.cmd != ItemCenter::CMD_USE && !money && !enhance && r.cmd != ItemCenter::CMD_SORT && r.cmd != ItemCenter::CMD_BANK)
        return Answer::Unknown;
    PacketReader in(r.payload.data(), r.payload.size());
    if (session.roleId == 0) return Answer::Malformed;
    // Must leave before the lock below, because _trade takes the same mutex itself.
    if (money) return _trade(line, session, r);
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    // The base id of an item that was used up; 0 means none, which is what keeps the effect and
    // the callback below from running for the other commands.
    int32_t used = 0;
    bool wore = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<int32_t, Item>& items = _bag(session.roleId);
        if (enhance) {
            if (!Enhance(r.cmd, items, r, &out)) return Answer::Malformed;
        } else if (r.cmd == ItemCenter::CMD_SORT) {
            _sortBag(items, &out);
        } else if (r.cmd == ItemCenter::CMD_BANK) {
            const int32_t index = in.I32(0);
            // The test for a short payload stands first, so an index read past the end does not
            // move anything.
            if (in.IsShort() || !_moveBank(items, index, &out)) return Answer::Malformed;
        } else {
            const int32_t index = in.I32(0);
            auto it = items.find(index);
            if (in.IsShort() || it == items.end()) return Answer::Malformed;
            if (isEquip(it->second)) {
                // Equipment is worn or taken off, never used up (its count is its durability).
                if (!_wear(items, index, &out)) return Answer::Malformed;
                wore = true;
            } else {
                // The base is noted before the entry may be erased, since the effect is applied
                // only after the lock is gone.
                used = it->second.base;
                if (it->second.count > 1) {
                    --it->second.count;
                    out.push_back({AmzDataManager::CMD_VALUES, countUpdate(index, it->second.count)});
                } else {
                    items.erase(it);
                    out.push_back({AmzDataManager::CMD_REMOVED, removed(index)});
                }
            }
        }
        // An empty list means nothing changed. A command that alters an item without pushing an
        // update would therefore stay in memory only and be lost when the bag is loaded again.
        if (!out.empty()) _keep(session.roleId, items);
    }
    // The item updates go out first, so the client's bag is current before the effects of the use
    // or the change of outfit follow.
    for (const auto& p : out) line.Send(session, kRecordsGroup, p.first, p.second);
    if (used) _used(line, session, used);
    if (used && m_onUse) m_onUse(line, session, used);
    if (wore && m_onWear) m_onWear(line, session);
    // The transfer tab re-reads its pick once the server says the move is done.
    if (r.cmd == ItemCenter::CMD_TRANSFER) line.Send(session, ItemCenter::kGroup, ItemCenter::CMD_TRANSFER, {});
    return Answer::Handled;
}

// Handles the commands that move money. Bag and purse are changed under one lock, while three
// lists collect the packets, one for each group they are sent with. A role that cannot pay gets a
// tip and still counts as handled.
ProtocolGroup::Answer ItemGroup::_trade(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    namespace PP = PlayerPacket;
    PacketReader in(r.payload.data(), r.payload.size());
    const uint32_t role = session.roleId;
    Updates out;
    Updates values;  // group 50: money, diamonds, tips
    Updates fort;    // group 52: arena points left
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<int32_t, Item>& items = _bag(role);
        switch (r.cmd) {
        case ItemCenter::CMD_BUY_SHOP: {
            const int32_t shop = in.I32(0);
            const int32_t base = in.I32(4);
            const int32_t count = in.I32(8);
            // Bounds the request before it is used: count 1 to 1000 and an item id that fits the
            // table's 16 bits.
            if (in.IsShort() || count <= 0 || count > 1000 || base <= 0 || base > 0xFFFF) return Answer::Malformed;
            ShopConfig* shops = ShopConfig::GetInstance();
            const ShopItemCfg* goods = shops ? shops->GetCfg(shop, base) : nullptr;
            if (!goods) {
                line.World().Log("item: shop %d does not sell item %d", int(shop), int(base));
                return Answer::Handled;
            }
            _buy(role, *goods, count, items, &out, &values, &fort);
            break;
        }
        case ItemCenter::CMD_SELL:
        case ItemCenter::CMD_FAST_SELL: {
            // The same four bytes mean an item's index for a single sale and a set of quality bits
            // for the fast one.
            const uint32_t arg = in.U32(0);
            if (in.IsShort()) return Answer::Malformed;
            int64_t gold = 0;
            if (r.cmd == ItemCenter::CMD_SELL) {
                gold = _sell(items, int32_t(arg), &out);
                // A refused sale is -1 while an item with no price sells for 0, so only a negative
                // result is an error.
                if (gold < 0) return Answer::Malformed;
            } else {
                gold = int64_t(_fastSell(items, arg, &out));
            }
            // Money is added and reported only when something left the bag; a fast sale that
            // matches nothing gets no packet at all.
            if (!out.empty()) values.push_back({PP::CMD_VALUE, QuestGroup::Value(PP::VAL_MONEY, m_purse.AddGold(role, uint64_t(gold)))});
            break;
        }
        case ItemCenter::CMD_FIX_GOLD:
        case ItemCenter::CMD_FIX_DIAMOND: {
            // Also the test for whether there is anything to repair: at 0 nobody is charged. The
            // diamond repair uses it only for that, as its price is the fixed kFixDiamonds however
            // much is missing.
            const uint64_t cost = _repairCost(items);
            if (cost == 0) break;
            const bool gold = r.cmd == ItemCenter::CMD_FIX_GOLD;
            if (gold ? !m_purse.PayGold(role, cost) : !m_purse.PayDiamonds(role, ItemCenter::kFixDiamonds)) {
                values.push_back({PP::CMD_TIP, QuestGroup::Tip(gold ? kNoGold : kNoDiamonds)});
                break;
            }
            // Reached only after the payment went through, so an unpaid repair leaves every piece
            // as it was.
            _repair(items, &out);
            values.push_back({PP::CMD_VALUE, gold ? QuestGroup::Value(PP::VAL_MONEY, m_purse.Gold(role))
                                                  : QuestGroup::Value(PP::VAL_RMB, m_purse.Diamonds(role))});
            break;
        }
        default:
            return Answer::Unknown;
        }
        if (!out.empty()) _keep(role, items);
    }
    for (const auto& p : out) line.Send(session, kRecordsGroup, p.first, p.second);
    for (const auto& v : values) line.Send(session, PP::kGroup, v.first, v.second);
    for (const auto& f : fort) line.Send(session, kFortGroup, f.first, f.second);
    return Answer::Handled;
}

// Charges first and adds the item only once paid; a refusal leaves the item list empty, so the
// caller saves nothing. It runs under m_mutex, and so does the points callback, which must not
// call a method of this class that locks.
void ItemGroup::_buy(uint32_t role, const ShopItemCfg& goods, int32_t count, std::map<int32_t, Item>& items,
                     Updates* out, Updates* values, Updates* fort) {
    namespace PP = PlayerPacket;
    // Multiplied in 64 bits because a price of 3,000,000 times 1000 pieces is 3,000,000,000, more
    // than a signed 32-bit number holds. A negative table price counts as 0.
    const uint64_t cost = uint64_t(std::max(goods.price, 0)) * uint64_t(count);
    // Goods paid with arena points are the fortress group's to charge.
    if (goods.currency == 0) {
        if (!m_purse.PayGold(role, cost)) {
            values->push_back({PP::CMD_TIP, QuestGroup::Tip(kNoGold)});
            return;
        }
        values->push_back({PP::CMD_VALUE, QuestGroup::Value(PP::VAL_MONEY, m_purse.Gold(role))});
    } else if (goods.currency == 1 && m_payPoints && !m_payPoints(role, cost, fort)) {
        values->push_back({PP::CMD_TIP, QuestGroup::Tip(kNoPoints)});
        return;
    }
    // One more than the highest index in use, so with items 1, 2 and 9 the new one is 10 and the
    // gap is not filled.
    const int32_t index = items.empty() ? 1 : items.rbegin()->first + 1;
    Item bought{goods.itemId, count, _freePos(items, ItemObj::PLACE_BAG)};
    items[index] = bought;
    _newRecords(index, bought, out);
}

// Buys for automatic play. Unlike a shop purchase the request carries currency, item and count but
// no shop, so the goods are looked up here and then bought through the same _buy.
ProtocolGroup::Answer ItemGroup::AutoBuy(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    namespace PP = PlayerPacket;
    PacketReader in(r.payload.data(), r.payload.size());
    const uint32_t currency = in.U32(0);
    const uint32_t base = in.U32(4);
    const uint32_t asked = in.U32(8);
    if (in.IsShort() || session.roleId == 0 || base == 0 || base > 0xFFFF) return Answer::Malformed;
    // The request names no shop: the potion's line is the first of the auto-play shops'.
    ShopConfig* shops = ShopConfig::GetInstance();
    const ShopItemCfg* goods = nullptr;
    // The shops are tried in the order of kAutoBuyShops and the search ends in effect with the
    // first hit.
    for (int shop : kAutoBuyShops)
        if (!goods && shops) goods = shops->GetCfg(shop, int(base));
    if (!goods) {
        line.World().Log("item: no auto-play shop sells item %u", unsigned(base));
        return Answer::Handled;
    }
    // The price and currency are the table's; a request that disagrees was not built from it.
    if (currency != goods->currency) return Answer::Malformed;
    // The client asks for none when its gold does not cover one potion.
    if (asked == 0) return Answer::Handled;
    // The cap is applied while the number is still unsigned; casting first could turn a huge
    // request into a negative count.
    const int32_t count = int32_t(std::min(asked, kAutoBuyMax));
    Updates out, values, fort;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<int32_t, Item>& items = _bag(session.roleId);
        _buy(session.roleId, *goods, count, items, &out, &values, &fort);
        if (!out.empty()) _keep(session.roleId, items);
    }
    for (const auto& p : out) line.Send(session, kRecordsGroup, p.first, p.second);
    for (const auto& v : values) line.Send(session, PP::kGroup, v.first, v.second);
    for (const auto& f : fort) line.Send(session, kFortGroup, f.first, f.second);
    return Answer::Handled;
}

// Sells one entry of the bag whole and returns its gold, or -1 with nothing changed. Worn and
// stored items are refused, and the table must allow both selling and destroying.
int64_t ItemGroup::_sell(std::map<int32_t, Item>& items, int32_t index, Updates* out) {
    auto it = items.find(index);
    if (it == items.end() || it->second.place != ItemObj::PLACE_BAG) return -1;
    const ItemExBase* base = tableBase(it->second.base);
    if (!base || !base->GetItemFlag(ITEM_FLAG_SELL) || !base->GetItemFlag(ITEM_FLAG_DESTROY)) return -1;
    // An equipment's count is its durability: it sells as one piece.
    const int64_t pieces = base->type == 2 ? 1 : std::max(it->second.count, 0);
    // A potion stack of 20 at price 5 brings 100, while a piece of equipment at price 300 with 80
    // durability left brings 300, not 24,000.
    const int64_t gold = int64_t(std::max(base->price, 0)) * pieces;
    items.erase(it);
    out->push_back({AmzDataManager::CMD_REMOVED, removed(index)});
    return gold;
}

// Each bit of the mask stands for the quality of its number: 6, binary 110, sells qualities 1 and
// 2. The indices are collected first because _sell erases from the map being walked.
uint64_t ItemGroup::_fastSell(std::map<int32_t, Item>& items, uint32_t qualities, Updates* out) {
    // Only equipment is sold by quality: potions and materials are never swept away.
    std::vector<int32_t> sold;
    for (const auto& it : items) {
        const ItemExBase* base = tableBase(it.second.base);
        if (it.second.place != ItemObj::PLACE_BAG || !base || base->type != 2) continue;
        // A quality outside 0 to 31 has no bit in the mask, and shifting by it would be undefined.
        if (base->quality < 0 || base->quality > 31 || !((qualities >> base->quality) & 1u)) continue;
        if (base->GetItemFlag(ITEM_FLAG_SELL) && base->GetItemFlag(ITEM_FLAG_DESTROY)) sold.push_back(it.first);
    }
    uint64_t gold = 0;
    // The conversion to unsigned needs _sell to succeed, so the tests above must stay at least as
    // strict as those in _sell; its -1 would become an enormous sum.
    for (int32_t index : sold) gold += uint64_t(_sell(items, index, out));
    return gold;
}

// Gold for bringing the worn pieces back to full: a piece of 100 durability at 40 and another at
// 80 of 80 miss 60 points, so the cost is 60 times kFixGoldPerPoint. Pieces in the bag are not
// counted.
uint64_t ItemGroup::_repairCost(const std::map<int32_t, Item>& items) {
    uint64_t missing = 0;
    for (const auto& it : items) {
        const ItemExBase* base = tableBase(it.second.base);
        if (isWorn(it.second) && base && base->durability > it.second.count)
            missing += uint64_t(base->durability - std::max(it.second.count, 0));
    }
    return missing * uint64_t(ItemCenter::kFixGoldPerPoint);
}

// Picks its pieces by the same conditions as _repairCost; the two have to change together, or the
// role would pay for pieces that are not repaired.
void ItemGroup::_repair(std::map<int32_t, Item>& items, Updates* out) {
    for (auto& it : items) {
        const ItemExBase* base = tableBase(it.second.base);
        if (!isWorn(it.second) || !base || base->durability <= it.second.count) continue;
        it.second.count = base->durability;
        out->push_back({AmzDataManager::CMD_VALUES, countUpdate(it.first, it.second.count)});
    }
}

// Takes a number of pieces from one chosen entry. The copy in taken keeps the base and the
// extension values but has the count asked for, so it can be handed to GiveItem. On false neither
// output is touched. The caller sends the updates.
bool ItemGroup::TakeItem(uint32_t role, int32_t index, int32_t count, Item* taken,
                         std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<int32_t, Item>& items = _bag(role);
    auto it = items.find(index);
    if (it == items.end() || count <= 0 || it->second.count < count) return false;
    *taken = it->second;
    taken->count = count;
    if (it->second.count > count) {
        it->second.count -= count;
        updates->push_back({AmzDataManager::CMD_VALUES, countUpdate(index, it->second.count)});
    } else {
        items.erase(it);
        updates->push_back({AmzDataManager::CMD_REMOVED, removed(index)});
    }
    _keep(role, items);
    return true;
}

// Takes several kinds of item or none of them.
bool ItemGroup::TakeAll(uint32_t role, const std::vector<std::pair<int32_t, int32_t>>& needs,
                        std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<int32_t, Item>& items = _bag(role);
    std::map<int32_t, int32_t> have, want;
    for (const auto& e : items)
        if (e.second.place == ItemObj::PLACE_BAG) have[e.second.base] += e.second.count;
    // Needs for the same item are added up before the check. Asked one by one, 3 and 4 of an item
    // would both pass with 5 in the bag; together they are 7 and fail.
    for (const auto& n : needs) want[n.first] += n.second;
    for (const auto& w : want)
        if (w.second <= 0 || have[w.first] < w.second) return false;
    for (const auto& w : want) TakeByBase(items, w.first, w.second, updates);
    _keep(role, items);
    return true;
}

// Puts the item into the bag as a new entry without merging it into a stack. Its extension values
// are kept, while place and position are replaced, so the caller need not set them.
void ItemGroup::GiveItem(uint32_t role, const Item& item, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<int32_t, Item>& items = _bag(role);
    const int32_t index = items.empty() ? 1 : items.rbegin()->first + 1;
    Item given = item;
    given.place = ItemObj::PLACE_BAG;
    given.pos = _freePos(items, ItemObj::PLACE_BAG);
    items[index] = given;
    _keep(role, items);
    _newRecords(index, given, updates);
}

void ItemGroup::_newRecords(int32_t index, const Item& item, Updates* out) {
    out->push_back({AmzDataManager::CMD_RECORD, Record(index, item)});
    // A new piece of equipment comes with its equipment record, plain or not: the client's
    // equipment state judges a piece (the better-piece offer) when that record arrives.
    const ItemExBase* base = tableBase(item.base);
    if (hasEx(item) || (base && base->type == kEquipType)) out->push_back({AmzDataManager::CMD_RECORD, ExRecord(index, item)});
}

// ---- enhancement

namespace {

// Star and refining levels live in the lowest byte of their value, read with a sign: 0x0103 gives
// 3 and 0xFF gives -1.
int lowByte(int32_t v) { return static_cast<int8_t>(v & 0xFF); }

// Two gem ids share one value, the even socket in the low half and the odd one in the high half.
// With 0x00050003 in EX_STONE01, socket 0 holds 3 and socket 1 holds 5; 0 is an empty socket.
int32_t stoneAt(const ItemGroup::Item& item, int socket) {
    const int32_t packed = item.ex[socket < 2 ? ItemObj::EX_STONE01 : ItemObj::EX_STONE23];
    return static_cast<int16_t>((socket & 1) ? (packed >> 16) : packed);
}

// The counterpart of stoneAt: replaces one half and keeps the other, so writing 9 to socket 1
// turns 0x00050003 into 0x00090003. The shifts are done unsigned to leave the sign out of it.
void setStone(ItemGroup::Item& item, int socket, int32_t id) {
    int32_t& packed = item.ex[socket < 2 ? ItemObj::EX_STONE01 : ItemObj::EX_STONE23];
    const uint32_t u = uint32_t(packed), v = uint32_t(id) & 0xFFFFu;
    packed = int32_t((socket & 1) ? ((u & 0xFFFFu) | (v << 16)) : ((u & 0xFFFF0000u) | v));
}

} // namespace

std::vector<uint8_t> ItemGroup::ExRecord(int32_t index, const Item& item) {
    const uint16_t size = uint16_t(AmzDataManager::kRecordHead + ItemObj::EX_MAX * 4);
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_RECORD, size);
    w.PutU8(0, 2);
    w.PutU32(1, uint32_t(index));
    w.PutU32(5, ItemObj::EX_MAX * 4);
    for (int i = 0; i < ItemObj::EX_MAX; ++i) {
        int32_t v = item.ex[i];
        // These two fields are filled from the argument, so an item's stored extension values need
        // not know its index.
        if (i == ItemObj::VAL_INDEX || i == ItemObj::EX_ITEM) v = index;
        w.PutU32(AmzDataManager::kRecordHead + 4 * i, uint32_t(v));
    }
    return payloadOf(w);
}

// All or nothing: the total is checked before the first stack is touched. Stacks are used up in
// index order, so taking 4 from stacks of 3 and 5 removes the first and leaves 4 in the second.
bool ItemGroup::TakeByBase(std::map<int32_t, Item>& items, int32_t base, int32_t count, Updates* out) {
    int32_t have = 0;
    for (const auto& e : items)
        if (e.second.base == base) have += e.second.count;
    if (count <= 0 || have < count) return false;
    for (auto it = items.begin(); it != items.end() && count > 0;) {
        if (it->second.base != base) {
            ++it;
            continue;
        }
        const int32_t take = std::min(count, it->second.count);
        count -= take;
        it->second.count -= take;
        if (it->second.count > 0) {
            out->push_back({AmzDataManager::CMD_VALUES, countUpdate(it->first, it->second.count)});
            ++it;
        } else {
            // The packet is built before the erase, which destroys the key it reads; erase then
            // gives the next entry to go on with.
            out->push_back({AmzDataManager::CMD_REMOVED, removed(it->first)});
            it = items.erase(it);
        }
    }
    return true;
}

// Fills the stacks already there, then opens new ones. With a stack size of 20, adding 30 to a
// stack of 15 puts 5 on it and makes new entries of 20 and 5.
void ItemGroup::AddByBase(std::map<int32_t, Item>& items, int32_t base, int32_t count, Updates* out) {
    ItemExBase* b = tableBase(base);
    // Equipment, unknown items and those without a stack size get 1, so each piece becomes an
    // entry of its own.
    const int32_t stack = (b && b->type != 2 && b->stack > 1) ? b->stack : 1;
    for (auto& e : items) {
        if (count <= 0) return;
        if (e.second.base != base || e.second.count >= stack) continue;
        const int32_t put = std::min(count, stack - e.second.count);
        e.second.count += put;
        count -= put;
        out->push_back({AmzDataManager::CMD_VALUES, countUpdate(e.first, e.second.count)});
    }
    while (count > 0) {
        const int32_t index = items.empty() ? 1 : items.rbegin()->first + 1;
        Item given{base, std::min(count, stack), int32_t(items.size())};
        count -= given.count;
        items[index] = given;
        out->push_back({AmzDataManager::CMD_RECORD, Record(index, given)});
    }
}

// Carries out one enhancement on the passed map. Each case makes its checks before its first
// change, and has to, because the caller answers false without saving the bag or sending the
// updates.
bool ItemGroup::Enhance(uint8_t cmd, std::map<int32_t, Item>& items, const FakeGameServer::Request& r, Updates* out) {
    PacketReader in(r.payload.data(), r.payload.size());
    // For composing this is the gem's base id; for the other commands it is the index of the
    // equipment.
    const int32_t first = in.I32(0);
    if (in.IsShort()) return false;
    if (cmd == ItemCenter::CMD_COMPOSE) {
        // Two gems of a grade make one of the next, named by the gem's "dura".
        const int32_t count = in.I32(4);
        ItemExBase* gem = tableBase(first);
        ItemExBase* next = gem ? tableBase(gem->durability) : nullptr;
        // Taking the gems is the last condition, so it happens only when the others hold. A count
        // of 3 takes 6 gems and adds 3 of the next grade; the limit on count keeps the doubling
        // from overflowing.
        if (in.IsShort() || count <= 0 || count > 0xFFFF || !gem || gem->type != 5 || !next || next->type != 5 ||
            !TakeByBase(items, first, count * 2, out))
            return false;
        AddByBase(items, gem->durability, count, out);
        return true;
    }
    auto it = items.find(first);
    if (it == items.end() || !isEquip(it->second)) return false;
    // The reference stays valid while materials are taken and gems added, since a std::map does
    // not move its other entries.
    Item& equip = it->second;
    // One bit for each opened socket, bit 0 for the first.
    const uint32_t bored = uint32_t(equip.ex[ItemObj::EX_BORED]);
    switch (cmd) {
    case ItemCenter::CMD_STAR: {
        EquipStarConfig* stars = EquipStarConfig::GetInstance();
        const int level = lowByte(equip.ex[ItemObj::EX_STAR]);
        if (!stars || level >= stars->GetMaxLv()) return false;
        if (stars->materialCount > 0 && !TakeByBase(items, stars->materialItem, stars->materialCount, out)) return false;
        // Only the low byte is replaced; the bits above it are kept, so 0x0103 becomes 0x0104.
        equip.ex[ItemObj::EX_STAR] = (equip.ex[ItemObj::EX_STAR] & ~0xFF) | ((level + 1) & 0xFF);
        break;
    }
    case ItemCenter::CMD_BORE: {
        // The n-th socket costs n boring stones.
        int socket = 0;
        while (socket < ItemObj::SOCKETS && ((bored >> socket) & 1u)) ++socket;
        if (socket >= ItemObj::SOCKETS || !TakeByBase(items, ItemCenter::kBoreStone, socket + 1, out)) return false;
        equip.ex[ItemObj::EX_BORED] = int32_t(bored | (1u << socket));
        break;
    }
    case ItemCenter::CMD_INLAY: {
        const int32_t stoneIndex = in.I32(4);
        auto st = items.find(stoneIndex);
        ItemExBase* gem = st != items.end() ? tableBase(st->second.base) : nullptr;
        if (in.IsShort() || !gem || gem->type != 5) return false;
        // Finds the first socket that is open and empty. With bits 0111 and a gem in socket 0, the
        // new gem goes into socket 1; without such a socket the request is refused and the gem
        // stays in the bag.
        int socket = 0;
        while (socket < ItemObj::SOCKETS && !(((bored >> socket) & 1u) && stoneAt(equip, socket) == 0)) ++socket;
        if (socket >= ItemObj::SOCKETS) return false;
        // Set before the stack is reduced, because the gem's id is read from an entry that may be
        // erased next.
        setStone(equip, socket, st->second.base);
        if (--st->second.count > 0) {
            out->push_back({AmzDataManager::CMD_VALUES, countUpdate(stoneIndex, st->second.count)});
        } else {
            items.erase(st);
            out->push_back({AmzDataManager::CMD_REMOVED, removed(stoneIndex)});
        }
        break;
    }
    case ItemCenter::CMD_REMOVE_STONE: {
        // A single byte after the equipment's index, so it cannot be negative and one upper bound
        // is enough.
        const int socket = in.U8(4);
        if (in.IsShort() || socket >= ItemObj::SOCKETS) return false;
        const int32_t gemId = stoneAt(equip, socket);
        if (gemId <= 0) return false;
        setStone(equip, socket, 0);
        AddByBase(items, gemId, 1, out);
        break;
    }
    case ItemCenter::CMD_EAT: {
        // The eaten piece goes; the refining level rises one step while the table has one.
        const int32_t foodIndex = in.I32(4);
        // The eaten piece must be another item, an equipment by the table and of a quality above
        // 0, and the table needs an entry for the level after the current one.
        auto food = items.find(foodIndex);
        ItemExBase* fb = food != items.end() ? tableBase(food->second.base) : nullptr;
        EquipEatConfig* eat = EquipEatConfig::GetInstance();
        const int level = lowByte(equip.ex[ItemObj::EX_ABSORB]);
        if (in.IsShort() || foodIndex == first || !fb || fb->type != 2 || fb->quality == 0 || !eat ||
            !eat->GetEquipEat(level + 1))
            return false;
        items.erase(food);
        out->push_back({AmzDataManager::CMD_REMOVED, removed(foodIndex)});
        equip.ex[ItemObj::EX_ABSORB] = (equip.ex[ItemObj::EX_ABSORB] & ~0xFF) | ((level + 1) & 0xFF);
        break;
    }
    case ItemCenter::CMD_TRANSFER: {
        // The source's star, sockets, gems and refining move onto the target; the source is left plain.
        const int32_t sourceIndex = in.I32(4);
        auto src = items.find(sourceIndex);
        if (in.IsShort() || sourceIndex == first || src == items.end() || !isEquip(src->second)) return false;
        static const int kMoved[] = {ItemObj::EX_STAR, ItemObj::EX_BORED, ItemObj::EX_STONE01, ItemObj::EX_STONE23,
                                     ItemObj::EX_ABSORB};
        // What the target had in these fields is overwritten. The source's are cleared in the same
        // pass, so no gem exists twice.
        for (int k : kMoved) {
            equip.ex[k] = src->second.ex[k];
            src->second.ex[k] = 0;
        }
        out->push_back({AmzDataManager::CMD_RECORD, ExRecord(sourceIndex, src->second)});
        break;
    }
    default:
        return false;
    }
    // Sent once the case has finished, so that the record shows the final values. It also keeps
    // the list non-empty, which is what makes the caller save the bag.
    out->push_back({AmzDataManager::CMD_RECORD, ExRecord(first, equip)});
    return true;
}

// The lowest position not used in the given place; 0, 1 and 3 taken gives 2. Bag and warehouse are
// numbered apart, so both may have an item at position 0.
int32_t ItemGroup::_freePos(const std::map<int32_t, Item>& items, int32_t place) {
    std::set<int32_t> used;
    for (const auto& it : items)
        if (it.second.place == place) used.insert(it.second.pos);
    int32_t pos = 0;
    while (used.count(pos)) ++pos;
    return pos;
}

void ItemGroup::_sortBag(std::map<int32_t, Item>& items, Updates* out) {
    // By kind, then by the order the pieces came in; only the items whose place changes are sent.
    std::vector<std::pair<int32_t, Item*>> bag;
    for (auto& it : items)
        if (it.second.place == ItemObj::PLACE_BAG) bag.push_back({it.first, &it.second});
    // The list was filled in index order and the sort is stable, so equal items stay in that
    // order. Items 1, 2 and 3 with bases 20002, 10001 and 20002 end at positions 1, 0 and 2. Their
    // indices do not change.
    std::stable_sort(bag.begin(), bag.end(), [](const auto& a, const auto& b) { return a.second->base < b.second->base; });
    for (size_t i = 0; i < bag.size(); ++i) {
        if (bag[i].second->pos == int32_t(i)) continue;
        bag[i].second->pos = int32_t(i);
        out->push_back({AmzDataManager::CMD_VALUES, placeUpdate(bag[i].first, *bag[i].second)});
    }
}

// Moves an item from the bag to the warehouse or back, depending on where it is. A worn piece is
// in neither and is refused.
bool ItemGroup::_moveBank(std::map<int32_t, Item>& items, int32_t index, Updates* out) {
    auto it = items.find(index);
    if (it == items.end()) return false;
    const int32_t to = it->second.place == ItemObj::PLACE_BAG ? ItemObj::PLACE_BANK : ItemObj::PLACE_BAG;
    if (it->second.place != ItemObj::PLACE_BAG && it->second.place != ItemObj::PLACE_BANK) return false;
    // The cell is searched while the item still counts for its old place; after the change its old
    // position would block a cell in the new one.
    it->second.pos = _freePos(items, to);
    it->second.place = to;
    out->push_back({AmzDataManager::CMD_VALUES, placeUpdate(index, it->second)});
    return true;
}
