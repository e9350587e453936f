#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "MapGroup.h"
#include "ProtocolGroup.h"

// The mentoring and marriage group (207) of the test server. On entry the player has a
// teacher (the village's first other player) with a gift waiting, and one request to teach
// from the second; teachers and partner seekers are listed on request; gifts, breaking up,
// answering requests, seeking, the couple title and rings are answered with the updates the
// client follows.
class RelationGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kTeacher = MapGroup::kPlayerIdBase;
    static constexpr uint32_t kAsker = MapGroup::kPlayerIdBase + 1;
    static constexpr int32_t kRelationId = 1;
    static constexpr int32_t kRequestId = 5;

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // A relation (MCData) with its gift marks.
    static std::vector<uint8_t> Relation(int32_t id, uint32_t teacher, const std::string& teacherName, uint32_t student,
                                         const std::string& studentName, uint8_t studentGift, uint8_t teacherGift);
    // A teacher entry or request to teach (27 bytes).
    static std::vector<uint8_t> Person(int32_t id, uint8_t level, const char* name);

private:
    struct State {
        uint8_t studentGift = 1;
        uint8_t teacherGift = 0;
        bool related = true;
        int32_t stamp = 0;
        uint8_t seeking = 0;
    };

    std::mutex m_mutex;
    std::map<uint32_t, State> m_states;
};
