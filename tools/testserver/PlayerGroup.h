#pragma once
#include <cstdint>
#include <functional>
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
    // The packets sent on entry, in order, with the gold, diamonds and honour the role holds
    // and the attributes of what it wears (none when null).
    static std::vector<Packet> EntryPackets(const TestStore::Role& role, uint32_t serverSeconds, uint32_t gold,
                                            uint32_t diamonds, uint32_t honour, const int32_t* worn = nullptr);
    // A new role's honour, kept for it at its first entry.
    static constexpr uint32_t kStartHonour = 0;
    // The combat values (50/13): the job's base values raised by the worn pieces' attributes
    // (ATTR_COUNT values, none when null), and the body skin of the job and sex.
    static Packet Stats(const TestStore::Role& role, const int32_t* worn);

    // Where the attributes of the pieces a role wears come from (the item group).
    using WornLookup = std::function<void(uint32_t role, int32_t* out)>;
    void SetWornLookup(WornLookup lookup) { m_worn = std::move(lookup); }
    // The role of the session wore or took off a piece: its combat values go out again.
    void OnWorn(LineServer& line, const Session& session);

private:
    RolePurse& m_purse;
    WornLookup m_worn;
};
