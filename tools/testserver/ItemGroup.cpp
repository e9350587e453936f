#include "ItemGroup.h"

#include "LineServer.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"

namespace {

constexpr uint8_t kRecordsGroup = AmzDataManager::kGroup;

std::vector<uint8_t> payloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

std::vector<uint8_t> countUpdate(int32_t index, int32_t count) {
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_VALUES, uint16_t(AmzDataManager::kValuesHead + AmzDataManager::kValuePair));
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    w.PutU8(5, 1);
    w.PutU8(6, ItemObj::VAL_COUNT);
    w.PutU32(7, uint32_t(count));
    return payloadOf(w);
}

std::vector<uint8_t> removed(int32_t index) {
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_REMOVED, uint16_t(AmzDataManager::kRemovedSize));
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    return payloadOf(w);
}

} // namespace

uint8_t ItemGroup::Group() const { return ItemCenter::kGroup; }

std::vector<uint8_t> ItemGroup::Record(int32_t index, const Item& item) {
    const uint16_t size = uint16_t(AmzDataManager::kRecordHead + ItemObj::VAL_MAX * 4);
    PacketWriter w(kRecordsGroup, AmzDataManager::CMD_RECORD, size);
    w.PutU8(0, 1);
    w.PutU32(1, uint32_t(index));
    w.PutU32(5, ItemObj::VAL_MAX * 4);
    const int32_t values[ItemObj::VAL_MAX] = {0, index, item.base, item.count, ItemObj::PLACE_BAG, item.pos, 0, 0};
    for (int i = 0; i < ItemObj::VAL_MAX; ++i) w.PutU32(AmzDataManager::kRecordHead + 4 * i, uint32_t(values[i]));
    return payloadOf(w);
}

void ItemGroup::OnEntered(LineServer&, Session&, const TestStore::Role& role) {
    // The bag the player group sends on entry (records 1 and 2), kept here to answer on.
    std::map<int32_t, Item> start = {{1, {30001, 5, 0}}, {2, {10001, 1, 1}}};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items[role.id] = start;
    }
}

ProtocolGroup::Answer ItemGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != ItemCenter::CMD_USE && r.cmd != ItemCenter::CMD_SELL && r.cmd != ItemCenter::CMD_BUY_SHOP)
        return Answer::Unknown;
    PacketReader in(r.payload.data(), r.payload.size());
    if (session.roleId == 0) return Answer::Malformed;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<int32_t, Item>& items = m_items[session.roleId];
        if (r.cmd == ItemCenter::CMD_BUY_SHOP) {
            const int32_t base = in.I32(4);
            const int32_t count = in.I32(8);
            if (in.IsShort() || count <= 0 || base <= 0 || base > 0xFFFF) return Answer::Malformed;
            const int32_t index = items.empty() ? 1 : items.rbegin()->first + 1;
            Item bought{base, count, int32_t(items.size())};
            items[index] = bought;
            out.push_back({AmzDataManager::CMD_RECORD, Record(index, bought)});
        } else {
            const int32_t index = in.I32(0);
            auto it = items.find(index);
            if (in.IsShort() || it == items.end()) return Answer::Malformed;
            if (r.cmd == ItemCenter::CMD_USE && it->second.count > 1) {
                --it->second.count;
                out.push_back({AmzDataManager::CMD_VALUES, countUpdate(index, it->second.count)});
            } else {
                items.erase(it);
                out.push_back({AmzDataManager::CMD_REMOVED, removed(index)});
            }
        }
    }
    for (const auto& p : out) line.Send(session, kRecordsGroup, p.first, p.second);
    return Answer::Handled;
}

bool ItemGroup::TakeItem(uint32_t role, int32_t index, int32_t count, Item* taken,
                         std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<int32_t, Item>& items = m_items[role];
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
    return true;
}

void ItemGroup::GiveItem(uint32_t role, const Item& item, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<int32_t, Item>& items = m_items[role];
    const int32_t index = items.empty() ? 1 : items.rbegin()->first + 1;
    Item given = item;
    given.pos = int32_t(items.size());
    items[index] = given;
    updates->push_back({AmzDataManager::CMD_RECORD, Record(index, given)});
}
