#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ItemGroup.h"
#include "MapGroup.h"
#include "ProtocolGroup.h"

// The chat group (202) of the test server: on entry a system announcement and lines of the
// map's other players (nearby lines show as talk bubbles over them); every chat line the
// client sends comes back as a line of its own channel from the sender, its linked items
// named and shown on request, and reaches the other real players of its channel: world
// lines everyone in the game, country lines the sender's country, nearby lines the sender's
// map on its line, team and guild lines their members. A private line ("//name//:text")
// goes to the named player (or comes back addressed to a village player), or answers that
// the name is offline.
class ChatGroup : public ProtocolGroup {
public:
    explicit ChatGroup(ItemGroup& items);

    // The map's first two other players, whose lines are sent on entry.
    static constexpr uint32_t kVillagerA = MapGroup::kPlayerIdBase;
    static constexpr uint32_t kVillagerB = MapGroup::kPlayerIdBase + 1;

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // The role ids of the team of a role (itself included), none without a team.
    using TeamLookup = std::function<std::vector<uint32_t>(uint32_t roleId)>;
    void SetTeamLookup(TeamLookup lookup) { m_team = std::move(lookup); }

    // A chat line (command 1) as the client reads it; a private line names its addressee.
    static std::vector<uint8_t> Line(uint8_t type, const std::string& sender, uint32_t senderId,
                                     const std::string& text, const std::vector<uint32_t>& links = {},
                                     const std::vector<uint32_t>& linkBases = {}, const std::string& target = "",
                                     uint32_t targetId = 0);
    // The addressee and the text of a private line's "//name//:" prefix; false without one.
    static bool SplitPrivate(const std::string& line, std::string* name, std::string* text);
    // A system announcement (command 4).
    static std::vector<uint8_t> Announcement(uint8_t kind, int32_t repeat, const std::string& text);
    // A shown item (command 3): the item's data, or "not found" without an item.
    static std::vector<uint8_t> ShownItem(uint32_t showId, const std::vector<uint8_t>& data);

private:
    Answer _send(LineServer& line, Session& session, const FakeGameServer::Request& request);
    Answer _askItem(LineServer& line, Session& session, const FakeGameServer::Request& request);

    ItemGroup& m_items;
    TeamLookup m_team;
    std::mutex m_mutex;
    std::map<uint32_t, ItemGroup::Item> m_shown;  // by show id: the items linked in lines so far
};
