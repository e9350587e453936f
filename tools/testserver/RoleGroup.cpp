/*
 * Handles a client's requests to create or delete a role, each scoped to the session's account and
 * the line it arrived on. OnRequest picks the handler by command; each handler reads the whole
 * payload, checks the session, applies its rules, and only then changes the TestStore. Nothing is
 * cached here: the role list is read from the store again for each answer, so it shows the change
 * just made. Malformed is returned for a payload that is too short, while a refused request still
 * counts as Handled.
 */
#include "RoleGroup.h"

#include <cstdlib>
#include <cstring>

#include "AccountGroup.h"
#include "LineServer.h"
#include "OutsideText.h"
#include "ServerWorld.h"
#include "TestStore.h"
#include "data/RandNameConfig.h"
#include "login/AccountPacket.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/PlayerPacket.h"

namespace {

using AP = AccountPacket;

}  // namespace

RoleGroup::RoleGroup() {
    // The word list lives in the shared RandNameConfig instance, which the static NameAllowed
    // queries later without needing a RoleGroup object.
    if (RandNameConfig* names = RandNameConfig::GetInstance()) names->LoadFBFile("cfg/Forbid.txt");
}

uint8_t RoleGroup::Group() const { return AP::kGroup; }

ProtocolGroup::Answer RoleGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case AP::CMD_CREATE_ROLE:
        return _Create(line, session, r);
    case AP::CMD_DELETE_ROLE:
        return _Delete(line, session, r);
    default:
        return Answer::Unknown;
    }
}

std::vector<uint8_t> RoleGroup::RoleErrorPayload(uint8_t code) { return {code}; }

std::vector<uint8_t> RoleGroup::DeletedPayload(uint32_t roleId) {
    // Low byte first whatever the host's byte order: role 0x01020304 becomes 04 03 02 01.
    return {uint8_t(roleId), uint8_t(roleId >> 8), uint8_t(roleId >> 16), uint8_t(roleId >> 24)};
}

bool RoleGroup::NameAllowed(const std::string& name) {
    if (!OutsideText::IsCleanGbk(name)) return false;
    if (name.size() < 4 || name.size() > 12) return false;
    // atoi reads leading digits, so "12ab" gives 12 and is refused, while "ab12" gives 0 and
    // passes. A first character of '0' is let through even when more digits follow, as in "012a".
    if (std::atoi(name.c_str()) != 0 && name[0] != '0') return false;
    RandNameConfig* names = RandNameConfig::GetInstance();
    if (!names) return true;
    char copy[32];
    // CheckForbid gets a writable local copy; the 12-byte limit above means the name and its
    // terminator fit without truncation.
    std::snprintf(copy, sizeof copy, "%s", name.c_str());
    return !names->CheckForbid(copy);
}

void RoleGroup::_SendRoles(LineServer& line, Session& session) {
    line.Send(session, AP::kGroup, AP::CMD_ROLE_LIST,
              AccountGroup::RoleList(line.World().Store().ListRoles(session.accountId, line.Index())));
}

ProtocolGroup::Answer RoleGroup::_Create(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader reader(r.payload.data(), r.payload.size());
    const std::string name = reader.Text(AP::kCreateName, AP::kCreateNameWidth);
    const uint8_t sex = reader.U8(AP::kCreateSex);
    const uint8_t country = reader.U8(AP::kCreateCountry);
    const uint8_t job = reader.U8(AP::kCreateJob);
    const std::string invite = reader.Text(AP::kCreateInvite, AP::kCreateInviteWidth);
    // One check after all the reads covers every field, so none of the values may be used before
    // this point.
    if (reader.IsShort() || r.payload.size() < AP::kCreateRoleSize) return Answer::Malformed;
    ServerWorld& world = line.World();
    if (session.accountId == 0 || line.IsGateway()) {
        world.Log("role: creation without a game-line login, dropped");
        return Answer::Handled;
    }
    TestStore& store = world.Store();
    uint8_t error = 0;
    // The first failing rule decides the single code sent: a bad name together with a bad job
    // reports only ERROR_NAME_INVALID.
    if (!NameAllowed(name))
        error = ERROR_NAME_INVALID;
    else if (job < 1 || job > 4 || sex > 1 || country < 1 || country > 2)
        error = ERROR_JOB_COUNTRY;
    else if (!invite.empty())
        error = ERROR_NO_INVITE;   // this world hands out no invite codes
    if (error != 0) {
        world.Log("role: creation on line %d refused: code %u", line.Index(), unsigned(error));
        line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_ROLE_ERROR, RoleErrorPayload(error));
        return Answer::Handled;
    }
    // An account with 3 roles on this line may add a fourth; with 4 it gets its unchanged role
    // list back instead of an error code.
    if (store.ListRoles(session.accountId, line.Index()).size() >= size_t(kMaxRoles)) {
        world.Log("role: creation on line %d refused: the account has %d roles", line.Index(), kMaxRoles);
        _SendRoles(line, session);
        return Answer::Handled;
    }
    TestStore::Role role;
    role.accountId = session.accountId;
    role.line = line.Index();
    role.name = name;
    role.level = world.NewRoleLevel();
    role.job = job;
    role.country = country;
    role.sex = sex;
    // Name uniqueness is left to the store, so a taken name is discovered only by the failed
    // insert, after all other checks have passed.
    if (!store.AddRole(role)) {
        world.Log("role: creation on line %d refused: the name is taken", line.Index());
        line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_ROLE_ERROR, RoleErrorPayload(ERROR_NAME_TAKEN));
        return Answer::Handled;
    }
    world.Log("role: role %u created on line %d", unsigned(role.id), line.Index());
    _SendRoles(line, session);
    return Answer::Handled;
}

ProtocolGroup::Answer RoleGroup::_Delete(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader reader(r.payload.data(), r.payload.size());
    const uint32_t roleId = reader.U32(4);
    if (reader.IsShort() || r.payload.size() < AP::kDeleteRoleSize) return Answer::Malformed;
    ServerWorld& world = line.World();
    TestStore& store = world.Store();
    TestStore::Role role;
    // FindRole has to succeed before role's fields are compared. Unknown ids, other accounts'
    // roles and roles on another line all end the same way: a log entry and no packet to the
    // client.
    if (session.accountId == 0 || !store.FindRole(roleId, &role) || role.accountId != session.accountId ||
        role.line != line.Index()) {
        world.Log("role: deletion of role %u refused: not a role of this session on this line", unsigned(roleId));
        return Answer::Handled;
    }
    // The level test comes first, so a role above the limit never reaches DeleteRole. Level 20 can
    // still be deleted, level 21 cannot.
    if (role.level > kMaxDeleteLevel || !store.DeleteRole(session.accountId, roleId)) {
        world.Log("role: deletion of role %u refused", unsigned(roleId));
        return Answer::Handled;
    }
    world.Log("role: role %u deleted", unsigned(roleId));
    line.Send(session, AP::kGroup, AP::CMD_ROLE_DELETED, DeletedPayload(roleId));
    // The deletion notice goes out before the list, and when the last role is gone it is the only
    // answer.
    if (!store.ListRoles(session.accountId, line.Index()).empty()) _SendRoles(line, session);
    return Answer::Handled;
}
