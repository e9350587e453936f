#include "ChatGroup.h"

#include <cstring>

#include "LineServer.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ChatPacket.h"

namespace CP = ChatPacket;

namespace {

std::vector<uint8_t> payloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

const char kWelcome[] = "\xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd\xce\xed\xd4\xf3\xb4\xe5\xa3\xa1";
const char kWeather[] = "\xbd\xf1\xcc\xec\xcc\xec\xc6\xf8\xb2\xbb\xb4\xed";
const char kParty[] = "\xd3\xd0\xc8\xcb\xd7\xe9\xb6\xd3\xc8\xa5\xb4\xf2\xb9\xd6\xc2\xf0\xa3\xbf";
// The names the map group gives those players.
const char kElder[] = "\xc1\xd6\xb7\xe7";
const char kSmith[] = "\xb0\xd7\xd1\xa9";

} // namespace

uint8_t ChatGroup::Group() const { return CP::kGroup; }

std::vector<uint8_t> ChatGroup::Line(uint8_t type, const std::string& sender, uint32_t senderId,
                                     const std::string& text, const std::vector<uint32_t>& links) {
    PacketWriter w(CP::kGroup, CP::CMD_MESSAGE, uint16_t(CP::kMsgSize));
    w.PutU8(CP::kMsgType, type);
    w.PutText(CP::kMsgName, CP::kNameWidth, sender.c_str());
    w.PutU32(CP::kMsgUin, senderId);
    const size_t count = links.size() < size_t(CP::kMaxLinks) ? links.size() : size_t(CP::kMaxLinks);
    w.PutU32(CP::kMsgLinkCnt, uint32_t(count));
    for (size_t k = 0; k < count; k++) w.PutU32(CP::kMsgLinks + 8 * k, links[k]);
    w.PutText(CP::kMsgText, CP::kTextWidth, text.c_str());
    return payloadOf(w);
}

std::vector<uint8_t> ChatGroup::Announcement(uint8_t kind, int32_t repeat, const std::string& text) {
    PacketWriter w(CP::kGroup, CP::CMD_SYSTEM, uint16_t(CP::kSysText + text.size() + 1));
    w.PutU8(CP::kSysKind, kind);
    w.PutU32(CP::kSysRepeat, uint32_t(repeat));
    w.PutBytes(CP::kSysText, text.data(), text.size());
    return payloadOf(w);
}

void ChatGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role&) {
    line.Send(session, CP::kGroup, CP::CMD_SYSTEM, Announcement(7, 1, kWelcome));
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(CP::TYPE_NEARBY, kElder, kVillagerA, kWeather));
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(CP::TYPE_NEARBY, kSmith, kVillagerB, kParty));
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(CP::TYPE_WORLD, kSmith, kVillagerB, "/#0001"));
}

ProtocolGroup::Answer ChatGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != CP::CMD_SEND) return Answer::Unknown;
    PacketReader in(r.payload.data(), r.payload.size());
    if (!in.Has(0, CP::kSendText + 1) || session.roleId == 0) return Answer::Malformed;
    TestStore::Role role;
    if (!line.World().Store().FindRole(session.roleId, &role)) return Answer::Malformed;
    const uint8_t type = in.U8(CP::kSendType);
    uint32_t count = in.U32(CP::kSendCount);
    if (count > uint32_t(CP::kMaxLinks)) count = CP::kMaxLinks;
    std::vector<uint32_t> links;
    // The server's show ids of the linked items: their item indexes serve here.
    for (uint32_t k = 0; k < count; k++) links.push_back(in.U32(CP::kSendItems + 4 * k));
    const std::string text = in.TailText(CP::kSendText);
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(type, role.name, role.id, text, links));
    return Answer::Handled;
}
