#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "ProtocolGroup.h"

class ItemGroup;

// The character requests of the player group (50) in the test server: lighting the next star
// answers with the new star level; a rename to a name a new role could take costs a rename
// card from the bag, renames the role in the store and is confirmed (a name another role has
// is refused as role creation refuses it); a fishing result is taken without an answer.
class CharacterGroup : public ProtocolGroup {
public:
    // The rename card (its use opens the client's rename dialog).
    static constexpr int32_t kRenameCard = 45016;

    // The bag the rename cards are taken from.
    void SetItems(ItemGroup* items) { m_items = items; }
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

private:
    Answer _rename(LineServer& line, Session& session, const std::string& name);

    ItemGroup* m_items = nullptr;
    std::mutex m_mutex;
    std::map<uint32_t, int> m_stars;  // star level by role; 10 until the first star
};
