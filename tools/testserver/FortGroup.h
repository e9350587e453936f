#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "MapGroup.h"
#include "ProtocolGroup.h"

// The fortress group (52) of the test server: the player's manor with two plots growing,
// planting, unlocking, harvesting, the visit records, a friend's manor, the arena's
// opponents and best ten and challenges that the player wins. The manor and arena windows
// open with commands of group 50 (119 and 78), answered by FortOpenGroup.
class FortGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kFriend = MapGroup::kPlayerIdBase;  // the village's first other player
    static constexpr int32_t kStartRank = 20;

    struct Manor {
        uint32_t bought = 0;
        int32_t exp = 0;
        uint8_t level = 1;
        int32_t plant[10] = {0};
        uint32_t seed[10] = {0};
    };

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

    // The own manor and standing (52/38), a friend's manor (52/39) and the opponent lists.
    std::vector<uint8_t> OwnData(uint32_t uin);
    static std::vector<uint8_t> ManorBytes(const Manor& manor);
    static std::vector<uint8_t> Entries(const std::vector<uint32_t>& uins, int32_t firstRank);
    // One value of a manor (52/16).
    static std::vector<uint8_t> Value(uint8_t kind, uint32_t uin, uint8_t plot, int32_t value);

private:
    Manor& _manor(uint32_t uin);

    std::mutex m_mutex;
    std::map<uint32_t, Manor> m_manors;
    std::map<uint32_t, int32_t> m_ranks;
};

// Group-50 commands that open the manor (119) and the arena (78) windows.
class FortOpenGroup : public ProtocolGroup {
public:
    explicit FortOpenGroup(FortGroup& fort) : m_fort(fort) {}
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

private:
    FortGroup& m_fort;
};
