#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "LineServer.h"
#include "ProtocolGroup.h"
#include "RoleRoster.h"

// The friends' commands of group 52 in the test server, kept in the store: the friend list
// and who of them is online on entry, recommendations, adding by name or id (the village's
// players agree at once, a role gets a request it answers when it is on), removal and the
// stamina gifts of the shared gift word. On a role's first entry the village's first player
// is its friend with a gift waiting and the third asks to become one. Real players in the
// roster are online: a request by name reaches an online player at once (else at its next
// entry), an agreement or a removal tells both sides, and friends hear a role come online
// (its entry) and go offline (its last connection closed).
class FriendGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kFirstFriend = 90000;
    static constexpr uint32_t kFirstAsker = 90002;

    explicit FriendGroup(RoleRoster& roster);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    void OnDisconnected(LineServer& line, const Session& session) override;

    // Sends to the role's connection when it is in the game; false when it is not.
    bool SendToRole(uint32_t role, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload);
    bool IsOnline(uint32_t id);
    // A friend's record (FriendObj): relation 0, the pair's shared gift word and the
    // friend's guild.
    std::vector<uint8_t> FriendRecord(TestStore& store, uint32_t id, uint32_t gift);
    // The 47-byte record of a recommended or asking player (SuitFriend); empty when unknown.
    std::vector<uint8_t> SuitRecord(TestStore& store, uint32_t id);
    // A role's or a village player's name, level, job and country; false when neither.
    static bool Describe(TestStore& store, uint32_t id, std::string* name, uint8_t* level, uint8_t* job,
                         uint8_t* country);

private:
    void _tip(LineServer& line, Session& session, const char* text);
    // Makes the pair friends and tells both sides that are on.
    void _befriend(LineServer& line, Session& session, uint32_t other, uint32_t gift);
    void _ask(LineServer& line, Session& session, uint32_t target);
    // The online list (35) of one id: sets the friend online whatever the client held.
    static std::vector<uint8_t> _onlineOne(uint32_t id);

    RoleRoster& m_roster;
};
