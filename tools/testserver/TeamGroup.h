#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ProtocolGroup.h"

// Team, duel, mail and player views of the player group (50) in the test server. On entry
// a welcome mail arrives, then one of the village's players invites the role into a team
// and another asks for a duel. Inviting a village player makes that player join (29/1 and
// the member records 30); accepting the invitation joins the inviter's team; leaving
// empties the team; mail attachments taken and mails deleted are confirmed (58, 60, 91);
// viewing a village player (64) answers with that player's view (65).
class TeamGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kWelcomeMail = 1;
    static constexpr uint32_t kInviter = 90000;    // the village's first other player
    static constexpr uint32_t kChallenger = 90001;

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // Builders (the client's readers take the same layouts from state/PlayerPacket.h).
    static std::vector<uint8_t> Mail(uint32_t id, uint8_t state, const std::string& sender, uint32_t gold,
                                     uint32_t item, uint32_t count, const std::string& text);
    static std::vector<uint8_t> Member(uint8_t slot, uint32_t uin, uint8_t state, uint8_t job, uint32_t level,
                                       const std::string& name, uint8_t sex);
    static std::vector<uint8_t> TeamState(uint8_t sub, uint8_t slot, const std::string& name);
    static std::vector<uint8_t> View(uint32_t uin, const std::string& name, uint8_t job, uint32_t bodySkin);
    // The village players in the team of a connection's role, slot order; none without a team.
    std::vector<uint32_t> Members(int connection);

private:
    struct Team {
        TestStore::Role role;
        std::vector<uint32_t> members;   // village players in the role's team, slot order from 1
    };

    void _join(LineServer& line, Session& session, Team& team, uint32_t leader);

    std::mutex m_mutex;
    std::map<int, Team> m_teams;   // by connection
};
