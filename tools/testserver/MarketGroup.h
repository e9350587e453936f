#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "ProtocolGroup.h"

class ItemGroup;

// The consignment market (group 206) of the test server: a few listings of other sellers,
// searched by kind, job and level band in pages of 30; the role's own listings, listed from
// its bag, bought, taken back and collected; bag changes go through the item group.
class MarketGroup : public ProtocolGroup {
public:
    struct Listing {
        uint32_t id = 0;
        uint32_t seller = 0;   // role id, 0 = a seller of the world
        uint8_t state = 0;     // 8 sold, 9 expired, else on sale
        uint16_t item = 0;
        uint16_t count = 0;
        uint32_t price = 0;
        uint32_t left = 0;     // seconds left
        uint8_t type = 0;      // item table type, for the kind filter
        uint8_t level = 0;
    };

    explicit MarketGroup(ItemGroup& items);
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

    // Payloads of the two replies, as the client reads them.
    static std::vector<uint8_t> PagePayload(const std::vector<Listing>& rows, uint32_t lastPage);
    static std::vector<uint8_t> MinePayload(const std::vector<Listing>& rows);

private:
    std::vector<uint8_t> _page(uint8_t kind, uint8_t job, uint8_t band, uint32_t first);
    std::vector<uint8_t> _mine(uint32_t role);

    ItemGroup& m_items;
    std::mutex m_mutex;
    std::vector<Listing> m_listings;
    uint32_t m_nextId = 1;
};

// Opens the window an NPC's function names when the player talks to it (group 50, command
// 66): the market (function 1002) and the warehouse (1001).
class NpcWindowGroup : public ProtocolGroup {
public:
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
};
