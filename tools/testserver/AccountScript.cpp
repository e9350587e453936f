/*
 * Answers account packets with fixed data: one hook greets each new connection, the other accepts
 * a game login with a one-role list and answers an enter request with the entered role, both under
 * kRoleID. Packets of other groups get no reply from it.
 */
#include "AccountScript.h"

#include <vector>

#include "login/AccountPacket.h"
#include "support/FakeGameServer.h"

namespace {

void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

// Copies at most width - 1 bytes, so the last byte of the field keeps the zero the caller filled
// in.
void putText(std::vector<uint8_t>& v, size_t at, size_t width, const std::string& text) {
    for (size_t i = 0; i < text.size() && i + 1 < width; ++i) v[at + i] = uint8_t(text[i]);
}

} // namespace

AccountScript::AccountScript(std::string roleNameGbk) : m_roleName(std::move(roleNameGbk)) {}

void AccountScript::Install(FakeGameServer& server) {
    server.OnConnect([](FakeGameServer& s, int) { s.Send(AccountPacket::kGroup, AccountPacket::CMD_GREETING, {0}); });
    // The hook captures its own copy of the name, not a pointer to this script.
    const std::string name = m_roleName;
    server.OnRequest([name](FakeGameServer& s, const FakeGameServer::Request& r) {
        if (r.group != AccountPacket::kGroup) return;
        if (r.cmd == AccountPacket::CMD_GAME_LOGIN) {
            s.Send(AccountPacket::kGroup, AccountPacket::CMD_LOGIN_RESULT, {0, 1});
            // One role: count, then id and name.
            std::vector<uint8_t> roles(1 + 4 + 20, 0);
            roles[0] = 1;
            put32(roles, 1, kRoleID);
            putText(roles, 5, 20, name);
            s.Send(AccountPacket::kGroup, AccountPacket::CMD_ROLE_LIST, roles);
        } else if (r.cmd == AccountPacket::CMD_ENTER_GAME) {
            std::vector<uint8_t> entered(30, 0);
            put32(entered, 0, kRoleID);
            putText(entered, 10, 20, name);
            s.Send(AccountPacket::kGroup, AccountPacket::CMD_ENTERED, entered);
        }
    });
}
