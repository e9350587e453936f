/*
 * Sells bag slots and mall goods to roles for diamonds and books their recharges. A role's entry
 * gives it a fresh wallet and sends it the goods list; its later requests are checked and paid
 * under m_mutex, and the answers go out once the lock is released. The wallets hold the recharge
 * total and the bag size, while the diamonds themselves stay in the purse shared with other
 * groups. Bought goods are handed to the item group, whose records are passed on to the client.
 */
#include "StoreGroup.h"

#include "ItemGroup.h"
#include "LineServer.h"
#include "data/MallConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"
#include "windows/hud/BagMenu.h"

namespace {

constexpr uint8_t kBuySlotCmd = 22;

std::vector<uint8_t> value(uint8_t kind, uint32_t v) {
    PacketWriter w(PlayerPacket::kGroup, PlayerPacket::CMD_VALUE, 5);
    w.PutU8(0, kind);
    w.PutU32(1, v);
    return payloadOf(w);
}

// The mall's goods: item, price, discount, limit flag, limit count, type (0 featured, 3 the
// mounts' page, where the mount windows send the player for their feeds and pills, 5 the
// pets' page, where the pet windows send it for the life item, skill books and stones).
const MallGoods kGoods[] = {
    {30100, 20, 80, -1, 99, 0},  {10001, 40, 100, -1, 99, 1}, {1001, 300, 100, -1, 5, 1}, {1002, 260, 90, 2, 3, 1},
    {2001, 120, 100, -1, -1, 2}, {20002, 5, 100, -1, 99, 3},  {20003, 20, 100, -1, 99, 3}, {20006, 8, 100, -1, 99, 3},
    {10002, 55, 70, -1, 99, 4},  {30100, 10, 100, -1, 99, 6},
    {30017, 20, 100, -1, 99, 5},  {40001, 50, 100, -1, 99, 5}, {20004, 10, 100, -1, 99, 5},
    {30008, 10, 100, -1, 99, 5},  // the stamina potion, which the dungeon list buys on this page
};

// The page is part of the key, since one item can be sold on several pages at different terms:
// 30100 costs 20 at 80 percent on page 0 and 10 at full price on page 6.
const MallGoods* FindGoods(uint8_t type, int32_t item) {
    for (const MallGoods& g : kGoods)
        if (g.page == type && int32_t(g.itemId) == item) return &g;
    return nullptr;
}

}  // namespace

StoreGroup::StoreGroup(ItemGroup& items, RolePurse& purse) : m_items(items), m_purse(purse) {}

uint8_t StoreGroup::Group() const { return ItemCenter::kGroup; }

std::vector<uint8_t> StoreGroup::MallList() {
    const size_t n = sizeof kGoods / sizeof kGoods[0];
    PacketWriter w(ItemCenter::kGroup, ItemCenter::CMD_MALL_GOODS, uint16_t(4 + n * ItemCenter::kMallGoodsSize));
    w.PutU32(0, uint32_t(n));
    // Rows are copied as they lie in memory, so MallGoods must keep the exact byte layout the
    // client reads; the row count goes before them as a u32.
    for (size_t i = 0; i < n; i++) w.PutBytes(4 + i * ItemCenter::kMallGoodsSize, &kGoods[i], ItemCenter::kMallGoodsSize);
    return payloadOf(w);
}

void StoreGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Every entry starts the wallet over: recharge total 0 and 40 bag slots, whatever the role
        // bought in an earlier session.
        m_wallets[role.id] = Wallet();
    }
    line.Send(session, ItemCenter::kGroup, ItemCenter::CMD_MALL_GOODS, MallList());
}

void StoreGroup::Credit(LineServer& line, Session& session, uint32_t diamonds) {
    uint32_t now = 0, total = 0;
    {
        // The balance and the recharge total are taken under one lock, so the two values sent
        // below belong to the same credit.
        std::lock_guard<std::mutex> lock(m_mutex);
        Wallet& w = m_wallets[session.roleId];
        now = m_purse.AddDiamonds(session.roleId, diamonds);
        w.recharged += diamonds;
        total = w.recharged;
    }
    line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_VALUE, value(PlayerPacket::VAL_RMB, now));
    line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_VALUE, value(PlayerPacket::VAL_VIP_POINTS, total));
    // Called with m_mutex free, so the observer may call WalletOf, which takes the same lock.
    if (m_onCredit) m_onCredit(line, session);
}

StoreGroup::Wallet StoreGroup::WalletOf(uint32_t role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A role without a wallet gets a default one here, and the caller gets a copy.
    return m_wallets[role];
}

ProtocolGroup::Answer StoreGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != kBuySlotCmd && r.cmd != ItemCenter::CMD_BUY_MALL) return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;  // group 50 values
    int32_t newSize = 0;
    ItemGroup::Item bought;
    bool give = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Wallet& w = m_wallets[session.roleId];
        if (r.cmd == kBuySlotCmd) {
            const uint32_t price = uint32_t(BagMenu::SlotPrice(w.bagSize));
            // The size is tested first, so a full bag is not charged. A full bag or a purse that
            // cannot pay ends the request without any packet.
            if (w.bagSize >= BagMenu::kSlots || !m_purse.PayDiamonds(session.roleId, price)) return Answer::Handled;
            newSize = ++w.bagSize;
        } else {
            const uint8_t type = in.U8(0);
            const int32_t item = in.I32(1);
            const int32_t count = in.I32(5);
            // The request is type u8, item i32 and count i32, 9 bytes; the reads come first and
            // IsShort then tells whether they all fitted.
            if (in.IsShort() || count <= 0 || count > 1000) return Answer::Malformed;
            const MallGoods* g = FindGoods(type, item);
            if (!g || g->limit == -1) return Answer::Malformed;
            // The discount is the percentage paid, and the price of one piece is rounded down
            // before it is multiplied: item 1002 costs 260 * 90 / 100 = 234, three of them 702.
            const uint64_t cost = uint64_t(g->price) * g->discount / 100 * uint64_t(count);
            if (type == 6 || !m_purse.PayDiamonds(session.roleId, cost)) return Answer::Handled;  // bound diamonds: none here
            bought = ItemGroup::Item{item, count, 0};
            give = true;
        }
        out.push_back({PlayerPacket::CMD_VALUE, value(PlayerPacket::VAL_RMB, m_purse.Diamonds(session.roleId))});
    }
    for (const auto& p : out) line.Send(session, PlayerPacket::kGroup, p.first, p.second);
    // Zero means no slot was bought; a purchase gives at least 41.
    if (newSize) {
        PacketWriter size(ItemCenter::kGroup, ItemCenter::CMD_BAG_SIZE, 4);
        size.PutU32(0, uint32_t(newSize));
        line.Send(session, ItemCenter::kGroup, ItemCenter::CMD_BAG_SIZE, payloadOf(size));
    }
    if (give) {
        std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
        m_items.GiveItem(session.roleId, bought, &records);
        for (const auto& p : records) line.Send(session, AmzDataManager::kGroup, p.first, p.second);
    }
    return Answer::Handled;
}
