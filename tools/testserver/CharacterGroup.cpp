/*
 * Handles star lighting, renaming and fishing results for the player group. Star levels are kept
 * in this object by role, while a rename touches both the role store and the bag, and is undone in
 * the store if the bag has no card.
 */
#include "CharacterGroup.h"

#include <cstring>
#include <vector>

#include "ItemGroup.h"
#include "LineServer.h"
#include "ServerWorld.h"
#include "RoleGroup.h"
#include "net/PacketReader.h"
#include "state/CharacterPacket.h"
#include "state/PlayerPacket.h"

namespace {

namespace PP = PlayerPacket;
namespace CP = CharacterPacket;

constexpr int kNoStar = 10;
const char kNoCard[] = "\xb1\xb3\xb0\xfc\xd6\xd0\xc3\xbb\xd3\xd0\xb8\xc4\xc3\xfb\xbf\xa8";  // 背包中没有改名卡

std::vector<uint8_t> text(const char* t) { return std::vector<uint8_t>(t, t + std::strlen(t)); }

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
            // emplace adds the starting level for a new role and otherwise returns the level
            // already there.
            auto found = m_stars.emplace(session.roleId, kNoStar).first;
            // Only the next star can be lit; any other is answered with nothing.
            if (request.payload[0] != found->second + 1) return Answer::Handled;
            lit = ++found->second;
        }
        std::vector<uint8_t> value(5, 0);
        value[0] = PP::VAL_STAR_LEVEL;
        value[1] = uint8_t(lit);
        line.Send(session, PP::kGroup, PP::CMD_VALUE, value);
        return Answer::Handled;
    }
    case CP::REQ_RENAME: {
        if (request.payload.size() < CP::kRenameWidth) return Answer::Malformed;
        PacketReader reader(request.payload.data(), request.payload.size());
        return _rename(line, session, reader.Text(0, CP::kRenameWidth));
    }
    case CP::REQ_FISH_RESULT:
        return request.payload.size() < CP::kFishResultSize ? Answer::Malformed : Answer::Handled;
    default:
        return Answer::Unknown;
    }
}

// The name is claimed before the card is taken, so a name already in use costs no card.
ProtocolGroup::Answer CharacterGroup::_rename(LineServer& line, Session& session, const std::string& name) {
    // The client checks the name first: one it would not send is answered by nothing.
    if (!RoleGroup::NameAllowed(name)) return Answer::Handled;
    if (session.roleId == 0) return Answer::Malformed;
    TestStore& store = line.World().Store();
    TestStore::Role self;
    // Keeps the present name in self, which is needed if the rename has to be undone.
    if (!store.FindRole(session.roleId, &self)) return Answer::Malformed;
    if (!store.RenameRole(session.roleId, name)) {
        line.Send(session, PP::kGroup, PP::CMD_ROLE_ERROR, RoleGroup::RoleErrorPayload(RoleGroup::ERROR_NAME_TAKEN));
        return Answer::Handled;
    }
    // Without a bag set through SetItems each rename ends here, as if the card were missing.
    if (!m_items || !m_items->TakeOne(line, session, kRenameCard)) {
        store.RenameRole(session.roleId, self.name);  // no card: the name it had
        line.Send(session, PP::kGroup, PP::CMD_TIP, text(kNoCard));
        return Answer::Handled;
    }
    line.World().Log("character: role %u renamed", unsigned(session.roleId));
    line.Send(session, PP::kGroup, PP::CMD_RENAMED, {});
    return Answer::Handled;
}
