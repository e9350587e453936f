#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolGroup.h"
#include "TestStore.h"

class FriendGroup;

// The mentoring commands of group 207 in the test server, kept in the store: registered
// teachers listed for students, applications that the teacher accepts or refuses (the
// village's teacher accepts at once), a teacher's invitation of a team member, gifts both
// ways and breaking up; both sides that are on see each change. On a role's first entry the
// village's first player is its teacher with a gift waiting and the second asks to be taught.
class MentoringGroup : public ProtocolGroup {
public:
    static constexpr uint32_t kVillageTeacher = 90000;
    static constexpr uint32_t kVillageStudent = 90001;
    static constexpr int32_t kTeacherValueStep = 100;  // a teacher's value per gift taken

    explicit MentoringGroup(FriendGroup& friends);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // A relation (MCData, 62 bytes) and a teacher entry or request (27 bytes).
    static std::vector<uint8_t> Relation(TestStore& store, const TestStore::Mentorship& m);
    static std::vector<uint8_t> Person(TestStore& store, int32_t id, uint32_t who);

private:
    // To the role itself and to the other side when it is on.
    void _both(LineServer& line, Session& session, uint32_t other, uint8_t cmd, const std::vector<uint8_t>& payload);
    void _relate(LineServer& line, Session& session, uint32_t teacher, uint32_t student);

    FriendGroup& m_friends;
};
