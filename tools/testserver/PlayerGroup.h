#pragma once
#include <cstdint>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"

// The player group (50) of the test server: what a real server sends once a role enters the
// game (identity, values, combat values, flags and switches, skills, cooldowns, server time
// and login days); the item group sends the bag and the map group the map entry after them.
class PlayerGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kStartMoney = RolePurse::kStartGold;  // gold and diamonds of a new role
    static constexpr uint32_t kStartRmb = RolePurse::kStartDiamonds;

    explicit PlayerGroup(RolePurse& purse) : m_purse(purse) {}

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    struct Packet {
        uint8_t group;
        uint8_t cmd;
        std::vector<uint8_t> payload;
    };
    // The packets sent on entry, in order, with the gold and diamonds the role holds.
    static std::vector<Packet> EntryPackets(const TestStore::Role& role, uint32_t serverSeconds, uint32_t gold,
                                            uint32_t diamonds);

private:
    RolePurse& m_purse;
};
