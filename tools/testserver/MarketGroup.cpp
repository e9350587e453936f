/*
 * Keeps one in-memory list of sale listings shared by the sessions and moves items between that
 * list and the roles' bags. OnRequest decodes a command; searches and own-listing views become
 * byte payloads through _page or _mine, while selling, buying and collecting change the list.
 * m_mutex guards the listings and the id counter, and it is released before the item group is
 * called or anything is sent. Selling takes the item from the bag before the listing exists, and
 * buying removes or marks the listing before the item is handed over. The second group only
 * answers an NPC talk with the window to open.
 */
#include "MarketGroup.h"

#include "ItemGroup.h"
#include "LineServer.h"
#include "data/ItemConfig.h"
#include "net/PacketReader.h"
#include "state/AmzDataManager.h"
#include "state/PlayerPacket.h"
#include "windows/trade/NASalePacket.h"

namespace NP = NASalePacket;

namespace {

constexpr uint8_t kPlayerGroup = 50;
constexpr uint8_t kNpcFunction = 66;
constexpr uint32_t kDay = 24 * 3600;

// Little-endian, low byte first; the buffer must already reach at + 2. Higher bits of v are cut
// off by the casts, which lets putU32 pass its whole value for the low half.
void putU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    putU16(b, at, v);
    putU16(b, at + 2, v >> 16);
}

// Writes one listing at its fixed offsets from at. The callers size the buffer beforehand and fill
// it with zeros, so bytes of the entry that are not set here go out as 0.
void putEntry(std::vector<uint8_t>& b, size_t at, const MarketGroup::Listing& l) {
    putU32(b, at + NP::kEntryId, l.id);
    b[at + NP::kEntryState] = l.state;
    putU16(b, at + NP::kEntryItem, l.item);
    putU16(b, at + NP::kEntryCount, l.count);
    putU32(b, at + NP::kEntryPrice, l.price);
    putU32(b, at + NP::kEntryLeft, l.left);
    putU32(b, at + NP::kEntryIndex, 0);
}

// The kind codes of the market's filter: item table types, 0 any, 20 the other types.
bool kindFits(uint8_t kind, uint8_t type) {
    // Example: an item of type 5 fits kinds 0 and 5 but not 20, while one of type 3 fits 0, 3 and
    // 20.
    if (kind == 0) return true;
    if (kind == 20) return type != 2 && type != 4 && type != 5 && type != 6 && type != 7 && type != 8;
    return kind == type;
}

void sendUpdates(LineServer& line, Session& session, const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& out) {
    for (const auto& p : out) line.Send(session, AmzDataManager::kGroup, p.first, p.second);
}

} // namespace

// The listings get ids 1 to 4, since m_nextId starts at 1 and braced initializers run left to
// right. Seller 0 matters later: a purchase erases such a listing at once, as no role will come to
// collect it.
MarketGroup::MarketGroup(ItemGroup& items) : m_items(items) {
    // Sellers of the world: potions, a sword and gems of the client's item table.
    m_listings = {
        {m_nextId++, 0, 0, 1001, 20, 600, 5 * kDay, 6, 1},
        {m_nextId++, 0, 0, 1002, 5, 300, 3000, 6, 1},
        {m_nextId++, 0, 0, 10001, 1, 5000, 2 * kDay, 2, 10},
        {m_nextId++, 0, 0, 205, 4, 800, kDay, 5, 1},
    };
}

uint8_t MarketGroup::Group() const { return NP::kGroup; }

// Page layout: row count, last page number, then the entries back to back. The caller cuts the
// rows to one page; nothing is limited here.
std::vector<uint8_t> MarketGroup::PagePayload(const std::vector<Listing>& rows, uint32_t lastPage) {
    std::vector<uint8_t> b(NP::kPageHead + rows.size() * NP::kEntrySize, 0);
    putU16(b, 0, uint32_t(rows.size()));
    putU32(b, NP::kPageLastPage, lastPage);
    for (size_t i = 0; i < rows.size(); ++i) putEntry(b, NP::kPageHead + i * NP::kEntrySize, rows[i]);
    return b;
}

std::vector<uint8_t> MarketGroup::MinePayload(const std::vector<Listing>& rows) {
    std::vector<uint8_t> b(NP::kMineHead + rows.size() * NP::kEntrySize, 0);
    putU16(b, 0, uint32_t(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) putEntry(b, NP::kMineHead + i * NP::kEntrySize, rows[i]);
    return b;
}

// Filters under the lock into copies, then pages those copies after the lock is gone. first is the
// index of a matching row, not a page number.
std::vector<uint8_t> MarketGroup::_page(uint8_t kind, uint8_t job, uint8_t band, uint32_t first) {
    (void)job;  // the test world's items are for every job
    std::vector<Listing> match;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Listing& l : m_listings) {
            if (l.state == NP::kStateSold || l.state == NP::kStateExpired) continue;
            if (!kindFits(kind, l.type)) continue;
            // Band 0 takes every level; band n takes levels (n - 1) * 10 to n * 10 - 1. The level
            // 10 sword gives 10 / 10 = 1 and so shows in band 2.
            if (band != 0 && l.level / 10 != band - 1) continue;
            match.push_back(l);
        }
    }
    // Zero-based: with 30 rows a page, 30 matches give 29 / 30 = 0 and 31 give 1. The empty case
    // is split off because size() - 1 would wrap around to a huge number.
    const uint32_t lastPage = match.empty() ? 0 : uint32_t(match.size() - 1) / NP::kPerPage;
    std::vector<Listing> rows;
    // A first beyond the matches yields an empty page that still carries the right last page.
    for (size_t i = first; i < match.size() && rows.size() < size_t(NP::kPerPage); ++i) rows.push_back(match[i]);
    return PagePayload(rows, lastPage);
}

// Unlike a search, this keeps sold and expired listings, so the seller can see what is ready to
// collect or take back.
std::vector<uint8_t> MarketGroup::_mine(uint32_t role) {
    std::vector<Listing> rows;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Listing& l : m_listings)
        if (l.seller == role) rows.push_back(l);
    return MinePayload(rows);
}

ProtocolGroup::Answer MarketGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    // Role id 0 is also the mark of the world's sellers. Without this check a session that has no
    // role would count as the owner of their listings.
    if (session.roleId == 0) return Answer::Malformed;
    switch (r.cmd) {
    case NP::CMD_SEARCH: {
        const uint8_t kind = in.U8(0), job = in.U8(1), band = in.U8(2);
        const uint32_t first = in.U32(3);
        if (in.IsShort()) return Answer::Malformed;
        line.Send(session, NP::kGroup, NP::CMD_PAGE, _page(kind, job, band, first));
        return Answer::Handled;
    }
    case NP::CMD_MINE:
        line.Send(session, NP::kGroup, NP::CMD_MINE, _mine(session.roleId));
        return Answer::Handled;
    case NP::CMD_COLLECT: {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Runs from the back so that an erase shifts only entries already looked at.
        for (size_t i = m_listings.size(); i-- > 0;)
            if (m_listings[i].seller == session.roleId && m_listings[i].state == NP::kStateSold)
                m_listings.erase(m_listings.begin() + long(i));
        return Answer::Handled;
    }
    case NP::CMD_SELL: {
        const int32_t index = in.I32(0);
        const uint32_t price = in.U32(4);
        const int32_t count = in.I32(8);
        // The count has to fit the listing's 16-bit field, hence the upper bound of 65535.
        if (in.IsShort() || price < uint32_t(NP::kMinPrice) || count <= 0 || count > 0xFFFF) return Answer::Malformed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            int mine = 0;
            // Sold listings count towards the limit too, until the role collects them.
            for (const Listing& l : m_listings) mine += l.seller == session.roleId;
            if (mine >= NP::kMaxListings) return Answer::Malformed;
        }
        ItemGroup::Item taken;
        std::vector<std::pair<uint8_t, std::vector<uint8_t>>> updates;
        // When the bag cannot supply the item, the request ends here and no listing is made.
        if (!m_items.TakeItem(session.roleId, index, count, &taken, &updates)) return Answer::Malformed;
        ItemConfig* table = ItemConfig::GetInstance();
        ItemExBase* base = table ? table->GetItemBase(uint16_t(taken.base)) : nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Type and level are copied from the item table for the search filters. An item
            // without a table entry gets 0 for both and is then found under kinds 0 and 20 and in
            // bands 0 and 1.
            m_listings.push_back({m_nextId++, session.roleId, 0, uint16_t(taken.base), uint16_t(count), price, 2 * kDay,
                                  uint8_t(base ? base->type : 0), uint8_t(base ? base->level : 0)});
        }
        sendUpdates(line, session, updates);
        return Answer::Handled;
    }
    // One command serves two uses: count 0 takes back the role's own listing, any other count buys
    // someone else's and must equal the whole listed amount, as listings are not split.
    case NP::CMD_BUY: {
        const uint32_t id = in.U32(0);
        const uint16_t count = in.U16(4);
        if (in.IsShort()) return Answer::Malformed;
        Listing found;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            size_t i = 0;
            while (i < m_listings.size() && m_listings[i].id != id) ++i;
            if (i == m_listings.size()) return Answer::Malformed;
            Listing& l = m_listings[i];
            const bool own = l.seller == session.roleId;
            if (count == 0) {
                // Taking back: the seller's own listing that has not sold.
                if (!own || l.state == NP::kStateSold) return Answer::Malformed;
                // Copied before the erase, because l refers into the vector and no longer names
                // this listing afterwards.
                found = l;
                m_listings.erase(m_listings.begin() + long(i));
            } else {
                if (own || l.state == NP::kStateSold || l.state == NP::kStateExpired || count != l.count)
                    return Answer::Malformed;
                found = l;
                if (l.seller == 0)
                    m_listings.erase(m_listings.begin() + long(i));
                else
                    l.state = NP::kStateSold;
            }
        }
        std::vector<std::pair<uint8_t, std::vector<uint8_t>>> updates;
        // Shared end of buying and taking back: the item goes to the requesting role in both
        // cases.
        m_items.GiveItem(session.roleId, ItemGroup::Item{found.item, found.count, 0}, &updates);
        sendUpdates(line, session, updates);
        return Answer::Handled;
    }
    default:
        return Answer::Unknown;
    }
}

uint8_t NpcWindowGroup::Group() const { return kPlayerGroup; }

ProtocolGroup::Answer NpcWindowGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != kNpcFunction) return Answer::Unknown;
    PacketReader in(r.payload.data(), r.payload.size());
    const uint32_t function = in.U32(0);
    // Other functions and short payloads are answered Unknown rather than Malformed, so this group
    // claims only the two windows it can open.
    if (in.IsShort() || (function != PlayerPacket::WINDOW_SALE && function != PlayerPacket::WINDOW_BANK))
        return Answer::Unknown;
    std::vector<uint8_t> b(4, 0);
    putU32(b, 0, function);
    line.Send(session, kPlayerGroup, PlayerPacket::CMD_OPEN_WINDOW, b);
    return Answer::Handled;
}
