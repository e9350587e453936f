/*
 * Keeps teacher and student relations between roles and tells both sides about each change. The
 * store holds the relations, pending requests and teacher registrations; this code checks a
 * command against them, updates them and sends the resulting records. A relation starts through
 * _relate, either at once with one of the village's players or after the other role has agreed.
 * The acting role is answered on its own session, the other one through the friend group.
 * OnEntered sends the whole state once, and later messages add, replace or delete single entries.
 * A well-formed command that does not apply is answered Handled with nothing sent.
 */
#include "MentoringGroup.h"

#include "FriendGroup.h"
#include "LineServer.h"
#include "MapGroup.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/MentoringClient.h"

namespace {

using MC = MentoringClient;

constexpr int kSeedMentoring = 1;
constexpr int32_t kVillageTeacherValue = 1200;
constexpr size_t kListedTeachers = 20;

std::vector<uint8_t> i32(int32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// A list on the wire is a 32-bit count followed by the records without gaps; an empty list is just
// four zero bytes.
std::vector<uint8_t> counted(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out = i32(int32_t(records.size()));
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// The village's players have the ids 90000 to 90002. They have no client to notify or to ask, so
// they agree at once and _both sends them nothing.
bool isVillager(uint32_t id) { return id >= MapGroup::kPlayerIdBase && id < MapGroup::kPlayerIdBase + 3; }

}  // namespace

MentoringGroup::MentoringGroup(FriendGroup& friends) : m_friends(friends) {}

uint8_t MentoringGroup::Group() const { return MC::kGroup; }

// Builds the full record of a relation, used both for adding and for replacing it. The name fields
// begin at 14 and 34 and the next field at 54, so each has 20 bytes, of which the text may use 19.
// The country is fetched only because Describe takes it; the record has no place for it.
std::vector<uint8_t> MentoringGroup::Relation(TestStore& store, const TestStore::Mentorship& m) {
    std::string teacher, student;
    uint8_t tLevel = 1, tJob = 1, sLevel = 1, sJob = 1, country = 1;
    FriendGroup::Describe(store, m.teacher, &teacher, &tLevel, &tJob, &country);
    FriendGroup::Describe(store, m.student, &student, &sLevel, &sJob, &country);
    PacketWriter w(MC::kGroup, MC::CMD_RELATION_ADD, uint16_t(MC::kRelationSize));
    w.PutU32(0, uint32_t(m.id));
    w.PutU8(4, m.studentGift);
    w.PutU8(5, m.teacherGift);
    w.PutU32(6, m.teacher);
    w.PutU32(10, m.student);
    w.PutText(14, MC::kNameWidth, teacher.c_str(), MC::kNameWidth - 1);
    w.PutText(34, MC::kNameWidth, student.c_str(), MC::kNameWidth - 1);
    w.PutU8(54, tJob);
    w.PutU8(55, sJob);
    w.PutU8(56, tLevel);
    w.PutU8(57, sLevel);
    w.PutU32(58, uint32_t(m.value));
    return payloadOf(w);
}

// One layout for two lists, told apart by id: the pending requests carry the request's id, which
// CMD_DEAL sends back, and the teacher list carries the role id, which CMD_STUDY sends back. Byte
// 6 is not set here.
std::vector<uint8_t> MentoringGroup::Person(TestStore& store, int32_t id, uint32_t who) {
    std::string name;
    uint8_t level = 1, job = 1, country = 1;
    FriendGroup::Describe(store, who, &name, &level, &job, &country);
    PacketWriter w(MC::kGroup, MC::CMD_REQUEST_ADD, uint16_t(MC::kEntrySize));
    w.PutU32(0, uint32_t(id));
    w.PutU8(4, job);
    w.PutU8(5, level);
    w.PutText(7, MC::kNameWidth, name.c_str(), MC::kNameWidth - 1);
    return payloadOf(w);
}

void MentoringGroup::_both(LineServer& line, Session& session, uint32_t other, uint8_t cmd,
                           const std::vector<uint8_t>& payload) {
    line.Send(session, MC::kGroup, cmd, payload);
    // The first test keeps the acting role from getting the same message twice.
    if (other != session.roleId && !isVillager(other)) m_friends.SendToRole(other, MC::kGroup, cmd, payload);
}

// The session's role must be one of the two, since the other side is worked out from it: if it is
// the teacher, the student is notified, and otherwise the teacher.
void MentoringGroup::_relate(LineServer& line, Session& session, uint32_t teacher, uint32_t student) {
    TestStore& store = line.World().Store();
    TestStore::Mentorship m;
    m.teacher = teacher;
    m.student = student;
    // A pair that is already related is left as it is, and neither side gets a second record.
    if (!store.AddMentorship(m)) return;  // already related
    const uint32_t other = teacher == session.roleId ? student : teacher;
    _both(line, session, other, MC::CMD_RELATION_ADD, Relation(store, m));
}

void MentoringGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    TestStore& store = line.World().Store();
    // Seeding comes before the lists are read, so a new role finds its village teacher and a
    // waiting student request already in its first messages.
    if (store.MarkSocialSeeded(role.id, kSeedMentoring)) {
        TestStore::Mentorship m;
        m.teacher = kVillageTeacher;
        m.student = role.id;
        // A gift is waiting for the student, so the new role can fetch one with CMD_GET_GIFT right
        // away.
        m.studentGift = 1;
        m.value = kVillageTeacherValue;
        store.AddMentorship(m);
        TestStore::MentorRequest r;
        r.teacher = role.id;
        r.student = kVillageStudent;
        store.AddMentorRequest(r);
    }
    line.Send(session, MC::kGroup, MC::CMD_REGISTERED, {uint8_t(store.IsTeacherRegistered(role.id) ? 1 : 0)});
    line.Send(session, MC::kGroup, MC::CMD_REQUEST_TIP, {1});
    std::vector<std::vector<uint8_t>> relations, requests, asked;
    for (const TestStore::Mentorship& m : store.Mentorships(role.id)) relations.push_back(Relation(store, m));
    for (const TestStore::MentorRequest& r : store.MentorRequestsTo(role.id)) requests.push_back(Person(store, r.id, r.student));
    // Requests the role has made are listed by teacher id alone, which is also the key
    // CMD_ASKED_ADD and CMD_ASKED_DEL use.
    for (const TestStore::MentorRequest& r : store.MentorRequestsFrom(role.id)) asked.push_back(i32(int32_t(r.teacher)));
    line.Send(session, MC::kGroup, MC::CMD_RELATIONS, counted(relations));
    line.Send(session, MC::kGroup, MC::CMD_REQUESTS, counted(requests));
    line.Send(session, MC::kGroup, MC::CMD_ASKED, counted(asked));
}

ProtocolGroup::Answer MentoringGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Sorts out foreign commands before the role checks. Otherwise a session without a role would
    // get Malformed for a command that belongs to another handler of the group, instead of
    // Unknown.
    switch (r.cmd) {
    case MC::CMD_ASK_TEACHERS: case MC::CMD_INSTRUCT: case MC::CMD_STUDY: case MC::CMD_SEND_GIFT:
    case MC::CMD_GET_GIFT: case MC::CMD_BREAK: case MC::CMD_DEAL: case MC::CMD_INVITE: case MC::CMD_INVITE_DEAL:
        break;
    default:
        return Answer::Unknown;  // the marriage commands of the group
    }
    if (session.roleId == 0) return Answer::Malformed;
    TestStore& store = line.World().Store();
    const uint32_t me = session.roleId;
    TestStore::Role role;
    if (!store.FindRole(me, &role)) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    switch (r.cmd) {
    case MC::CMD_ASK_TEACHERS: {
        const int32_t stamp = in.I32(0);
        if (in.IsShort()) return Answer::Malformed;
        std::vector<std::vector<uint8_t>> rows;
        // The village teacher heads the list, so it is never empty, even when no other role has
        // registered.
        rows.push_back(Person(store, int32_t(kVillageTeacher), kVillageTeacher));
        for (uint32_t teacher : store.RegisteredTeachers(kListedTeachers))
            if (teacher != me) rows.push_back(Person(store, int32_t(teacher), teacher));
        // The reply is a byte 1, the request's stamp plus one and then the counted list, so the
        // first record begins at byte 9. A request with stamp 4 is answered with 5.
        std::vector<uint8_t> p = {1};
        const std::vector<uint8_t> next = i32(stamp + 1), list = counted(rows);
        p.insert(p.end(), next.begin(), next.end());
        p.insert(p.end(), list.begin(), list.end());
        line.Send(session, MC::kGroup, MC::CMD_TEACHERS, p);
        return Answer::Handled;
    }
    case MC::CMD_INSTRUCT:
        // A role below level 50 is not registered, but still gets an answer with its stored state.
        if (role.level >= 50) store.SetTeacherRegistered(me);
        line.Send(session, MC::kGroup, MC::CMD_REGISTERED, {uint8_t(store.IsTeacherRegistered(me) ? 1 : 0)});
        return Answer::Handled;
    case MC::CMD_STUDY: {
        const uint32_t teacher = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        // Only a village player or a registered teacher can be asked, and nobody can ask
        // themselves.
        if (teacher == me || (!isVillager(teacher) && !store.IsTeacherRegistered(teacher))) return Answer::Handled;
        if (isVillager(teacher)) {
            _relate(line, session, teacher, me);
            return Answer::Handled;
        }
        // A real teacher has to agree first: the request is stored, the student's asked list and
        // the teacher's request list each grow by one, and CMD_DEAL settles it.
        TestStore::MentorRequest req;
        req.teacher = teacher;
        req.student = me;
        if (!store.AddMentorRequest(req)) return Answer::Handled;  // asked already
        line.Send(session, MC::kGroup, MC::CMD_ASKED_ADD, i32(int32_t(teacher)));
        m_friends.SendToRole(teacher, MC::kGroup, MC::CMD_REQUEST_ADD, Person(store, req.id, me));
        return Answer::Handled;
    }
    case MC::CMD_DEAL: {
        const int32_t id = in.I32(0);
        const uint8_t accept = in.U8(4);
        if (in.IsShort()) return Answer::Malformed;
        TestStore::MentorRequest req;
        // Only the teacher a request was addressed to may settle it.
        if (!store.FindMentorRequest(id, &req) || req.teacher != me) return Answer::Handled;
        // Accepted or refused, the request is used up and leaves both clients' lists. The
        // student's entry is removed by the teacher's id, here the acting role.
        store.RemoveMentorRequest(id);
        line.Send(session, MC::kGroup, MC::CMD_REQUEST_DEL, i32(id));
        m_friends.SendToRole(req.student, MC::kGroup, MC::CMD_ASKED_DEL, i32(int32_t(me)));
        if (accept == 1) _relate(line, session, me, req.student);
        return Answer::Handled;
    }
    case MC::CMD_INVITE: {
        const uint32_t student = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        if (student == me) return Answer::Handled;
        if (isVillager(student)) {
            _relate(line, session, me, student);
            return Answer::Handled;
        }
        // The invited role gets the teacher's name to show and the teacher's id behind it, the
        // value CMD_INVITE_DEAL expects back first.
        PacketWriter w(MC::kGroup, MC::CMD_TAKE_ME, uint16_t(MC::kNameWidth + 4));
        w.PutText(0, MC::kNameWidth, role.name.c_str(), MC::kNameWidth - 1);
        w.PutU32(MC::kNameWidth, me);
        m_friends.SendToRole(student, MC::kGroup, MC::CMD_TAKE_ME, payloadOf(w));
        return Answer::Handled;
    }
    case MC::CMD_INVITE_DEAL: {
        const uint32_t teacher = in.U32(0);
        const uint8_t accept = in.U8(4);
        if (in.IsShort()) return Answer::Malformed;
        // The null output only asks whether the role exists. A refusal ends here without word to
        // the teacher.
        if (accept == 1 && teacher != me && store.FindRole(teacher, nullptr)) _relate(line, session, teacher, me);
        return Answer::Handled;
    }
    case MC::CMD_SEND_GIFT:
    case MC::CMD_GET_GIFT:
    case MC::CMD_BREAK: {
        const int32_t id = in.I32(0);
        if (in.IsShort()) return Answer::Malformed;
        TestStore::Mentorship m;
        // A relation can be changed only by one of its two members.
        if (!store.FindMentorship(id, &m) || (m.teacher != me && m.student != me)) return Answer::Handled;
        const bool student = m.student == me;
        const uint32_t other = student ? m.teacher : m.student;
        if (r.cmd == MC::CMD_BREAK) {
            store.RemoveMentorship(id);
            _both(line, session, other, MC::CMD_RELATION_DEL, i32(id));
            return Answer::Handled;
        }
        // Each flag is named after the receiver of the gift. A student who sends sets teacherGift
        // and one who fetches clears studentGift; for a teacher it is the other way round. The
        // comparison picks the teacher's flag when sending and being the student are both true or
        // both false.
        uint8_t& waiting = (r.cmd == MC::CMD_SEND_GIFT) == student ? m.teacherGift : m.studentGift;
        if (r.cmd == MC::CMD_SEND_GIFT) {
            // One gift at a time in each direction: the next can be sent only after the last was
            // fetched.
            if (waiting) return Answer::Handled;
            waiting = 1;
        } else {
            if (!waiting) return Answer::Handled;
            waiting = 0;
            // Only a gift fetched by the teacher raises the relation's value.
            if (!student) m.value += kTeacherValueStep;
        }
        // waiting refers into the local copy m, so the change lasts only once it is written back
        // here. Both sides then get the complete record again.
        store.UpdateMentorship(m);
        _both(line, session, other, MC::CMD_RELATION_SET, Relation(store, m));
        return Answer::Handled;
    }
    default:
        return Answer::Unknown;
    }
}
