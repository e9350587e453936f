#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "ProtocolGroup.h"

// The character requests of the player group (50) in the test server: lighting the next star
// answers with the new star level, a rename to a name a new role could take with its
// confirmation, a fishing result is taken without an answer.
class CharacterGroup : public ProtocolGroup {
public:
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

private:
    std::mutex m_mutex;
    std::map<uint32_t, int> m_stars;  // star level by role; 10 until the first star
};
