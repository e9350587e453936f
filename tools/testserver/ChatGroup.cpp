/*
 * Turns each line a client sends into one message payload, sends it back to its writer and passes
 * it on to the roster entries that hear the channel. Items linked in a line are copied into
 * m_shown on the way, and a later item request is answered from that copy. m_mutex guards just
 * that map and is released before anything is sent. Private lines leave this path early: they
 * carry their addressee in the text and end in a delivery or an offline answer.
 */
#include "ChatGroup.h"

#include <cstring>

#include "LineServer.h"
#include "RoleRoster.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ChatPacket.h"

namespace CP = ChatPacket;

namespace {

// The texts are GBK bytes written as escapes, so the encoding of this source does not matter.
const char kWelcome[] = "\xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd\xce\xed\xd4\xf3\xb4\xe5\xa3\xa1";  // 欢迎来到雾泽村！
const char kWeather[] = "\xbd\xf1\xcc\xec\xcc\xec\xc6\xf8\xb2\xbb\xb4\xed";  // 今天天气不错
const char kParty[] = "\xd3\xd0\xc8\xcb\xd7\xe9\xb6\xd3\xc8\xa5\xb4\xf2\xb9\xd6\xc2\xf0\xa3\xbf";  // 有人组队去打怪吗？
// The names the map group gives those players.
const char kElder[] = "\xc1\xd6\xb7\xe7";  // 林风
const char kSmith[] = "\xb0\xd7\xd1\xa9";  // 白雪

} // namespace

ChatGroup::ChatGroup(ItemGroup& items) : m_items(items) {}

uint8_t ChatGroup::Group() const { return CP::kGroup; }

std::vector<uint8_t> ChatGroup::Line(uint8_t type, const std::string& sender, uint32_t senderId,
                                     const std::string& text, const std::vector<uint32_t>& links,
                                     const std::vector<uint32_t>& linkBases, const std::string& target,
                                     uint32_t targetId) {
    // Each message has the same size, since every field sits at a fixed offset.
    PacketWriter w(CP::kGroup, CP::CMD_MESSAGE, uint16_t(CP::kMsgSize));
    w.PutU8(CP::kMsgType, type);
    w.PutText(CP::kMsgName, CP::kNameWidth, sender.c_str());
    w.PutU32(CP::kMsgUin, senderId);
    w.PutText(CP::kMsgTargetName, CP::kNameWidth, target.c_str());
    w.PutU32(CP::kMsgTargetUin, targetId);
    // Links past kMaxLinks are dropped, so the pairs stay within their area and the count matches
    // what is written.
    const size_t count = links.size() < size_t(CP::kMaxLinks) ? links.size() : size_t(CP::kMaxLinks);
    w.PutU32(CP::kMsgLinkCnt, uint32_t(count));
    for (size_t k = 0; k < count; k++) {
        // Each link takes eight bytes, the show id and then the item's base: link 2 has its id at
        // kMsgLinks + 16 and its base at + 20. A base list shorter than the links is allowed.
        w.PutU32(CP::kMsgLinks + 8 * k, links[k]);
        if (k < linkBases.size()) w.PutU32(CP::kMsgLinks + 8 * k + 4, linkBases[k]);
    }
    w.PutText(CP::kMsgText, CP::kTextWidth, text.c_str());
    return payloadOf(w);
}

std::vector<uint8_t> ChatGroup::Announcement(uint8_t kind, int32_t repeat, const std::string& text) {
    // Sized to the text, unlike a chat line, with one byte more than PutBytes fills.
    PacketWriter w(CP::kGroup, CP::CMD_SYSTEM, uint16_t(CP::kSysText + text.size() + 1));
    w.PutU8(CP::kSysKind, kind);
    w.PutU32(CP::kSysRepeat, uint32_t(repeat));
    w.PutBytes(CP::kSysText, text.data(), text.size());
    return payloadOf(w);
}

void ChatGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role&) {
    // The sender ids below are those of the map's players, which ties the nearby lines to them.
    line.Send(session, CP::kGroup, CP::CMD_SYSTEM, Announcement(7, 1, kWelcome));
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(CP::TYPE_NEARBY, kElder, kVillagerA, kWeather));
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(CP::TYPE_NEARBY, kSmith, kVillagerB, kParty));
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(CP::TYPE_WORLD, kSmith, kVillagerB, "/#1001"));
}

std::vector<uint8_t> ChatGroup::ShownItem(uint32_t showId, const std::vector<uint8_t>& data) {
    PacketWriter w(CP::kGroup, CP::CMD_SHOW_ITEM, uint16_t(CP::kShowSize));
    w.PutU32(CP::kShowID, showId);
    // Data beyond the field is cut, and the length sent is the cut one. Empty data is how _askItem
    // says that the item is unknown.
    const size_t length = data.size() < CP::kShowDataWidth ? data.size() : CP::kShowDataWidth;
    w.PutU32(CP::kShowDataLen, uint32_t(length));
    w.PutBytes(CP::kShowData, data.data(), length);
    w.PutU8(CP::kShowFound, data.empty() ? 0 : 1);
    return payloadOf(w);
}

ProtocolGroup::Answer ChatGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd == CP::CMD_SEND) return _send(line, session, r);
    if (r.cmd == CP::CMD_ASK_ITEM) return _askItem(line, session, r);
    return Answer::Unknown;
}

ProtocolGroup::Answer ChatGroup::_send(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    // At least one byte of the text field must be there, and the session must have a role.
    if (!in.Has(0, CP::kSendText + 1) || session.roleId == 0) return Answer::Malformed;
    TestStore::Role role;
    if (!line.World().Store().FindRole(session.roleId, &role)) return Answer::Malformed;
    const uint8_t type = in.U8(CP::kSendType);
    uint32_t count = in.U32(CP::kSendCount);
    // Too many links are cut rather than refused, which also bounds the loop below whatever count
    // was sent.
    if (count > uint32_t(CP::kMaxLinks)) count = CP::kMaxLinks;
    std::vector<uint32_t> links, bases;
    // The server's show ids of the linked items: their item indexes serve here.
    for (uint32_t k = 0; k < count; k++) {
        const uint32_t index = in.U32(CP::kSendItems + 4 * k);
        ItemGroup::Item item;
        const bool held = m_items.FindItem(session.roleId, int32_t(index), &item);
        links.push_back(index);
        // An item the role does not hold keeps its place with base 0, so links and bases stay
        // parallel.
        bases.push_back(held ? uint32_t(item.base) : 0);
        if (held) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Stored as it is now; _askItem reads this copy and does not look in the role's items
            // again. Linking the same index again replaces it.
            m_shown[index] = item;
        }
    }
    const std::string text = in.TailText(CP::kSendText);
    RoleRoster& roster = line.World().Roster();
    if (type == CP::TYPE_PRIVATE) {
        std::string name, body;
        // On success the body goes out without its "//name//:" prefix, as the addressee travels in
        // fields of its own.
        if (!SplitPrivate(text, &name, &body)) {
            line.World().Log("chat: role %u wrote privately without an addressee", unsigned(role.id));
            line.Send(session, CP::kGroup, CP::CMD_OFFLINE, {});
            return Answer::Handled;
        }
        RoleRoster::Entry to;
        if (roster.FindByName(name, &to)) {
            const std::vector<uint8_t> out = Line(type, role.name, role.id, body, links, bases, to.name, to.roleId);
            line.Send(session, CP::kGroup, CP::CMD_MESSAGE, out);
            // A role writing to itself has already had the line above and must not get it twice.
            if (to.roleId != role.id) RoleRoster::Send(to, CP::kGroup, CP::CMD_MESSAGE, out);
            return Answer::Handled;
        }
        // The village's players are always in the game; their line only comes back.
        uint32_t villager = 0;
        // The names are compared byte for byte with the GBK constants; 0 stands for no villager.
        if (name == kElder) villager = kVillagerA;
        if (name == kSmith) villager = kVillagerB;
        if (villager == 0) {
            line.World().Log("chat: role %u wrote privately to nobody in the game", unsigned(role.id));
            line.Send(session, CP::kGroup, CP::CMD_OFFLINE, {});
            return Answer::Handled;
        }
        line.Send(session, CP::kGroup, CP::CMD_MESSAGE, Line(type, role.name, role.id, body, links, bases, name, villager));
        return Answer::Handled;
    }
    // Who besides the sender hears the channel.
    RoleRoster::Entry self;
    // Map 0 counts as being on no map; without this test two roles there would hear each other as
    // neighbours.
    const bool placed = roster.FindConnection(line, session.connection, &self) && self.map != 0;
    std::vector<uint32_t> team;
    // The lookup may not have been set, and calling an empty std::function would throw.
    if (type == CP::TYPE_TEAM && m_team) team = m_team(role.id);
    TestStore::GuildMember guild;
    // A member record with guild id 0 does not count, or guildless roles would share a channel.
    const bool guilded = type == CP::TYPE_LEGION && line.World().Store().FindMember(role.id, &guild) && guild.guildId;
    std::vector<RoleRoster::Entry> hearers;
    for (const RoleRoster::Entry& e : roster.All()) {
        // The sender gets its own copy below, whatever the channel, so it is left out here.
        if (e.roleId == role.id) continue;
        bool hears = false;
        switch (type) {
        case CP::TYPE_WORLD: hears = true; break;
        case CP::TYPE_COUNTRY: hears = e.country == role.country; break;
        // The same map number on another line is a different place, so the server must match too.
        case CP::TYPE_NEARBY: hears = placed && e.server == &line && e.map == self.map; break;
        case CP::TYPE_TEAM:
            for (uint32_t id : team) hears = hears || id == e.roleId;
            break;
        case CP::TYPE_LEGION: {
            TestStore::GuildMember other;
            hears = guilded && line.World().Store().FindMember(e.roleId, &other) && other.guildId == guild.guildId;
            break;
        }
        // A type not listed has no hearers: the line just comes back to its sender.
        default: break;
        }
        if (hears) hearers.push_back(e);
    }
    // Built once and shared, so the sender and the hearers get identical bytes.
    const std::vector<uint8_t> out = Line(type, role.name, role.id, text, links, bases);
    line.Send(session, CP::kGroup, CP::CMD_MESSAGE, out);
    for (const RoleRoster::Entry& e : hearers) RoleRoster::Send(e, CP::kGroup, CP::CMD_MESSAGE, out);
    return Answer::Handled;
}

bool ChatGroup::SplitPrivate(const std::string& line, std::string* name, std::string* text) {
    // '/' is never the second byte of a GBK character, so the markers cannot be mistaken.
    if (line.compare(0, 2, "//") != 0) return false;
    // For "//Bob//:hi" the end is found at 5, the name is the three bytes from 2 and the text
    // starts at 8. The search starts at 2 so that the opening slashes are not taken for the
    // closing marker.
    const size_t end = line.find("//:", 2);
    // The name must fit the client's name field.
    if (end == std::string::npos || end == 2 || end - 2 >= CP::kNameWidth) return false;
    if (name) *name = line.substr(2, end - 2);
    if (text) *text = line.substr(end + 3);
    return true;
}

ProtocolGroup::Answer ChatGroup::_askItem(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    if (!in.Has(0, 4)) return Answer::Malformed;
    const uint32_t showId = in.U32(0);
    std::vector<uint8_t> data;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_shown.find(showId);
        // An id that was not linked leaves data empty, which ShownItem turns into "not found".
        if (it != m_shown.end()) data = ItemGroup::ItemData(int32_t(showId), it->second);
    }
    line.Send(session, CP::kGroup, CP::CMD_SHOW_ITEM, ShownItem(showId, data));
    return Answer::Handled;
}
