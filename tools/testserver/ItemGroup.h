#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "ProtocolGroup.h"
#include "state/ItemObj.h"

// The item group (53) of the test server: using, selling and buying the bag's items answer
// with the synced records' updates (group 200, kind 1).
class ItemGroup : public ProtocolGroup {
public:
    struct Item {
        int32_t base = 0;
        int32_t count = 0;
        int32_t pos = 0;
        // Equipment's extension values (star, sockets, gems, refining), sent as its kind-2
        // record once one of them changed.
        int32_t ex[ItemObj::EX_MAX] = {};
        int32_t place = 0;  // ItemObj::PLACE_BAG or PLACE_BANK
    };

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // A kind-1 record (200/0) of an item in the bag, as the client reads it.
    static std::vector<uint8_t> Record(int32_t index, const Item& item);
    // The kind-2 record (200/0) of an equipment's extension values.
    static std::vector<uint8_t> ExRecord(int32_t index, const Item& item);

    // The market's moves of bag items (the caller sends the record updates it gets back).
    // Takes count pieces of an item of the role's bag: false when it has fewer.
    bool TakeItem(uint32_t role, int32_t index, int32_t count, Item* taken,
                  std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates);
    // Puts an item into the role's bag under a new index.
    void GiveItem(uint32_t role, const Item& item, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates);

private:
    using Updates = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;
    // The enhancement requests (star, bore, inlay, gem removal, compose, refine, transfer):
    // checked against the bag, applied, the changed records put in updates. False when the
    // request names what the bag does not hold or the piece cannot take.
    bool Enhance(uint8_t cmd, std::map<int32_t, Item>& items, const FakeGameServer::Request& r, Updates* out);
    // Takes count pieces of a base id across the bag's stacks; false (nothing taken) when fewer.
    static bool TakeByBase(std::map<int32_t, Item>& items, int32_t base, int32_t count, Updates* out);
    // Adds pieces to a stack of the base id, or a new item when there is none.
    static void AddByBase(std::map<int32_t, Item>& items, int32_t base, int32_t count, Updates* out);
    // Bag sorting (53/17) and moves between bag and warehouse (53/3), under the mutex.
    void _sortBag(std::map<int32_t, Item>& items, Updates* out);
    // The first free position of a place (bag or warehouse).
    static int32_t _freePos(const std::map<int32_t, Item>& items, int32_t place);
    bool _moveBank(std::map<int32_t, Item>& items, int32_t index, Updates* out);

    std::mutex m_mutex;
    std::map<uint32_t, std::map<int32_t, Item>> m_items;  // by role, by item index
};
