#pragma once
#include <cstdint>
#include <string>

class FakeGameServer;

// The test server's answers to the account protocol (group 1) built so far: the greeting
// packet on every connection, acceptance of any game-line login with a one-role list, and
// the entered role on an enter request.
class AccountScript {
public:
    static constexpr uint32_t kRoleID = 10001;

    explicit AccountScript(std::string roleNameGbk = "Tester");
    // Installs the hooks; the script must outlive the server's run.
    void Install(FakeGameServer& server);

private:
    std::string m_roleName;
};
