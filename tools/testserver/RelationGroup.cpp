#include "RelationGroup.h"

#include <string>

#include "LineServer.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"

namespace {

using MC = MentoringClient;
using MA = MarryClient;

constexpr uint8_t kGroup = 207;

std::vector<uint8_t> payloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

std::vector<uint8_t> byte(uint8_t v) { return {v}; }

std::vector<uint8_t> i32(int32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

std::vector<uint8_t> withCount(int32_t n, const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out = i32(n);
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// Names of the village's two other players and of two listed teachers (GBK).
const char kTeacherName[] = "\xc1\xd6\xb7\xe7";
const char kAskerName[] = "\xb0\xd7\xd1\xa9";
const char kListed1[] = "\xc7\xe0\xd4\xc6";
// "新婚快乐" and "戒指已送出".
const char kRingTitle[] = "\xd0\xc2\xbb\xe9\xbf\xec\xc0\xd6";
const char kRingText[] = "\xbd\xe4\xd6\xb8\xd2\xd1\xcb\xcd\xb3\xf6";

} // namespace

uint8_t RelationGroup::Group() const { return kGroup; }

std::vector<uint8_t> RelationGroup::Relation(int32_t id, uint32_t teacher, const std::string& teacherName,
                                             uint32_t student, const std::string& studentName, uint8_t studentGift,
                                             uint8_t teacherGift) {
    PacketWriter w(kGroup, MC::CMD_RELATION_ADD, uint16_t(MC::kRelationSize));
    w.PutU32(0, uint32_t(id));
    w.PutU8(4, studentGift);
    w.PutU8(5, teacherGift);
    w.PutU32(6, teacher);
    w.PutU32(10, student);
    w.PutText(14, MC::kNameWidth, teacherName.c_str());
    w.PutText(34, MC::kNameWidth, studentName.c_str());
    w.PutU8(54, 2);
    w.PutU8(55, 1);
    w.PutU8(56, 60);
    w.PutU8(57, 12);
    w.PutU32(58, 1200);
    return payloadOf(w);
}

std::vector<uint8_t> RelationGroup::Person(int32_t id, uint8_t level, const char* name) {
    PacketWriter w(kGroup, MC::CMD_REQUEST_ADD, uint16_t(MC::kEntrySize));
    w.PutU32(0, uint32_t(id));
    w.PutU8(4, 1);
    w.PutU8(5, level);
    w.PutText(7, MC::kNameWidth, name);
    return payloadOf(w);
}

void RelationGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    State s;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states[role.id] = s;
    }
    line.Send(session, kGroup, MC::CMD_REGISTERED, byte(0));
    line.Send(session, kGroup, MC::CMD_REQUEST_TIP, byte(1));
    line.Send(session, kGroup, MC::CMD_RELATIONS,
              withCount(1, {Relation(kRelationId, kTeacher, kTeacherName, role.id, role.name, s.studentGift, s.teacherGift)}));
    line.Send(session, kGroup, MC::CMD_REQUESTS, withCount(1, {Person(kRequestId, 15, kAskerName)}));
    line.Send(session, kGroup, MA::CMD_RELATIONS, i32(0));
    line.Send(session, kGroup, MA::CMD_SEEKING, byte(0));
    line.Send(session, kGroup, MA::CMD_TITLE_SHOWN, byte(0));
}

ProtocolGroup::Answer RelationGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case MC::CMD_ASK_TEACHERS: case MC::CMD_INSTRUCT: case MC::CMD_STUDY: case MC::CMD_SEND_GIFT:
    case MC::CMD_GET_GIFT: case MC::CMD_BREAK: case MC::CMD_DEAL: case MA::CMD_ASK_SEEKERS: case MA::CMD_INSTRUCT:
    case MA::CMD_CANCEL: case MA::CMD_SHOW_TITLE: case MA::CMD_RING:
        break;
    default:
        return Answer::Unknown;
    }
    if (session.roleId == 0) return Answer::Malformed;
    TestStore::Role role;
    if (!line.World().Store().FindRole(session.roleId, &role)) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        State& s = m_states[role.id];
        const auto relation = [&] {
            return Relation(kRelationId, kTeacher, kTeacherName, role.id, role.name, s.studentGift, s.teacherGift);
        };
        switch (r.cmd) {
        case MC::CMD_ASK_TEACHERS: {
            std::vector<uint8_t> p = {1};
            const std::vector<uint8_t> stamp = i32(++s.stamp), rows = withCount(2, {Person(kTeacher, 60, kTeacherName),
                                                                                  Person(kTeacher + 2, 55, kListed1)});
            p.insert(p.end(), stamp.begin(), stamp.end());
            p.insert(p.end(), rows.begin(), rows.end());
            out.push_back({MC::CMD_TEACHERS, p});
            break;
        }
        case MC::CMD_INSTRUCT:
            out.push_back({MC::CMD_REGISTERED, byte(1)});
            break;
        case MC::CMD_STUDY:
            if (in.Size() < 4) return Answer::Malformed;
            out.push_back({MC::CMD_ASKED_ADD, i32(in.I32(0))});
            break;
        case MC::CMD_SEND_GIFT:
        case MC::CMD_GET_GIFT:
            if (in.I32(0) != kRelationId || !s.related) return Answer::Malformed;
            // Sending leaves a gift for the teacher; taking empties the student's.
            if (r.cmd == MC::CMD_SEND_GIFT) s.teacherGift = 1;
            else s.studentGift = 0;
            out.push_back({MC::CMD_RELATION_SET, relation()});
            break;
        case MC::CMD_BREAK:
            if (in.I32(0) != kRelationId || !s.related) return Answer::Malformed;
            s.related = false;
            out.push_back({MC::CMD_RELATION_DEL, i32(kRelationId)});
            break;
        case MC::CMD_DEAL: {
            const int32_t id = in.I32(0);
            const uint8_t accept = in.U8(4);
            if (in.IsShort() || id != kRequestId) return Answer::Malformed;
            out.push_back({MC::CMD_REQUEST_DEL, i32(id)});
            if (accept) {
                out.push_back({MC::CMD_RELATION_ADD,
                               Relation(kRelationId + 1, role.id, role.name, kAsker, kAskerName, 0, 0)});
            }
            break;
        }
        case MA::CMD_ASK_SEEKERS: {
            std::vector<uint8_t> p = {1};
            const std::vector<uint8_t> stamp = i32(++s.stamp);
            p.insert(p.end(), stamp.begin(), stamp.end());
            const std::vector<uint8_t> count = i32(1);
            p.insert(p.end(), count.begin(), count.end());
            PacketWriter w(kGroup, 0, uint16_t(MA::kSeekerSize));
            w.PutU32(0, kAsker);
            w.PutU8(4, 1);
            w.PutU8(5, 33);
            w.PutU8(6, role.sex == 1 ? 0 : 1);
            w.PutText(7, MA::kNameWidth, kAskerName);
            const std::vector<uint8_t> seeker = payloadOf(w);
            p.insert(p.end(), seeker.begin(), seeker.end());
            out.push_back({MA::CMD_SEEKERS, p});
            break;
        }
        case MA::CMD_INSTRUCT:
        case MA::CMD_CANCEL:
            s.seeking = r.cmd == MA::CMD_INSTRUCT;
            out.push_back({MA::CMD_SEEKING, byte(s.seeking)});
            break;
        case MA::CMD_SHOW_TITLE:
            if (in.Size() < 1) return Answer::Malformed;
            out.push_back({MA::CMD_TITLE_SHOWN, byte(in.U8(0) ? 1 : 0)});
            break;
        case MA::CMD_RING: {
            PacketWriter w(kGroup, MA::CMD_MESSAGE, uint16_t(MA::kTitleWidth + MA::kTextWidth));
            w.PutText(0, MA::kTitleWidth, kRingTitle);
            w.PutText(MA::kTitleWidth, MA::kTextWidth, kRingText);
            out.push_back({MA::CMD_MESSAGE, payloadOf(w)});
            break;
        }
        default:
            break;
        }
    }
    for (const auto& p : out) line.Send(session, kGroup, p.first, p.second);
    return Answer::Handled;
}
