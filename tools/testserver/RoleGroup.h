#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolGroup.h"

// Group 1 role requests on a game line: creating a role (refused with the player group's
// role error when the name is taken, malformed or forbidden, or the job, sex or country is
// wrong; answered with the new role list when accepted) and deleting one of level 20 or
// less (the deletion, then the list of the roles left).
class RoleGroup : public ProtocolGroup {
public:
    // Codes of the role error (group 50 command 4) the client shows.
    enum RoleError : uint8_t {
        ERROR_NAME_INVALID = 2,
        ERROR_JOB_COUNTRY = 3,
        ERROR_NO_INVITE = 4,
        ERROR_NAME_TAKEN = 5,
    };
    static constexpr int kMaxRoles = 4;
    static constexpr int kMaxDeleteLevel = 20;

    // Reads the forbidden words of the resource root ("cfg/Forbid.txt") before any line runs.
    RoleGroup();
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

    // The role-error payload: the code.
    static std::vector<uint8_t> RoleErrorPayload(uint8_t code);
    // The deletion payload: the role id.
    static std::vector<uint8_t> DeletedPayload(uint32_t roleId);
    // A role's name, made or changed: whole GBK characters without control bytes, and the
    // creation form's rules (4 to 12 bytes, no leading number, no forbidden word).
    static bool NameAllowed(const std::string& name);

private:
    Answer _Create(LineServer& line, Session& session, const FakeGameServer::Request& r);
    Answer _Delete(LineServer& line, Session& session, const FakeGameServer::Request& r);
    void _SendRoles(LineServer& line, Session& session);
};
