#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "ProtocolGroup.h"

// The item group (53) of the test server: using, selling and buying the bag's items answer
// with the synced records' updates (group 200, kind 1).
class ItemGroup : public ProtocolGroup {
public:
    struct Item {
        int32_t base = 0;
        int32_t count = 0;
        int32_t pos = 0;
    };

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // A kind-1 record (200/0) of an item in the bag, as the client reads it.
    static std::vector<uint8_t> Record(int32_t index, const Item& item);

    // The market's moves of bag items (the caller sends the record updates it gets back).
    // Takes count pieces of an item of the role's bag: false when it has fewer.
    bool TakeItem(uint32_t role, int32_t index, int32_t count, Item* taken,
                  std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates);
    // Puts an item into the role's bag under a new index.
    void GiveItem(uint32_t role, const Item& item, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>* updates);

private:
    std::mutex m_mutex;
    std::map<uint32_t, std::map<int32_t, Item>> m_items;  // by role, by item index
};
