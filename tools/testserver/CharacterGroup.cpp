/*
 * Serves three requests of the player group, each checked for its payload size before a byte is
 * read. The star request alone keeps state, a level by role under m_mutex; the other two leave
 * nothing behind.
 */
#include "CharacterGroup.h"

#include <vector>

#include "LineServer.h"
#include "RoleGroup.h"
#include "net/PacketReader.h"
#include "state/CharacterPacket.h"
#include "state/PlayerPacket.h"

namespace {

namespace PP = PlayerPacket;
namespace CP = CharacterPacket;

// The level a role starts from, so the first star it can light is 11.
constexpr int kNoStar = 10;

}  // namespace

uint8_t CharacterGroup::Group() const { return PP::kGroup; }

ProtocolGroup::Answer CharacterGroup::OnRequest(LineServer& line, Session& session,
                                                const FakeGameServer::Request& request) {
    switch (request.cmd) {
    case CP::REQ_LIGHT_STAR: {
        if (request.payload.size() < CP::kLightStarSize) return Answer::Malformed;
        int lit = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // An existing level is left as it is; a role not seen yet starts at kNoStar.
            auto found = m_stars.emplace(session.roleId, kNoStar).first;
            // Only the next star can be lit; any other is answered with nothing.
            if (request.payload[0] != found->second + 1) return Answer::Handled;
            lit = ++found->second;
        }
        // One byte of kind, then four of value; the level fits the first of them.
        std::vector<uint8_t> value(5, 0);
        value[0] = PP::VAL_STAR_LEVEL;
        value[1] = uint8_t(lit);
        line.Send(session, PP::kGroup, PP::CMD_VALUE, value);
        return Answer::Handled;
    }
    case CP::REQ_RENAME: {
        if (request.payload.size() < CP::kRenameWidth) return Answer::Malformed;
        PacketReader reader(request.payload.data(), request.payload.size());
        // A refused name gets no packet, yet the request still counts as handled.
        if (RoleGroup::NameAllowed(reader.Text(0, CP::kRenameWidth)))
            line.Send(session, PP::kGroup, PP::CMD_RENAMED, {});
        return Answer::Handled;
    }
    case CP::REQ_FISH_RESULT:
        return request.payload.size() < CP::kFishResultSize ? Answer::Malformed : Answer::Handled;
    default:
        return Answer::Unknown;
    }
}
