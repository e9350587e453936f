#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolGroup.h"
#include "TestStore.h"

// Group 1, the account protocol: the greeting of every connection (the gateway's with the
// game lines), the gateway's login, quick registration, registration and platform-token
// login with the notice and the line states, and the game lines' login with the role list.
class AccountGroup : public ProtocolGroup {
public:
    struct LineRecord {
        std::string host;
        uint16_t port;
        uint16_t index;
    };
    // Line byte of a greeting that accepts the connection; 0 would tell the client its
    // account has a problem.
    static constexpr uint8_t kLineByteOk = 1;

    uint8_t Group() const override;
    void OnConnect(LineServer& line, Session& session) override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

    // Reply payloads, built with the client's layout constants.
    static std::vector<uint8_t> Greeting(uint8_t lineByte, uint16_t version, const std::vector<LineRecord>& lines);
    static std::vector<uint8_t> AccountResult(uint8_t code, uint8_t stage, uint8_t render, uint8_t areaLock);
    static std::vector<uint8_t> RegisterResult(uint8_t code, const std::string& account, const std::string& password,
                                               const std::string& backKey);
    // The role list; showChoice adds the hundreds digit that has the client show its role
    // choice even for a single role.
    static std::vector<uint8_t> RoleList(const std::vector<TestStore::Role>& roles, bool showChoice = false);
    static std::vector<uint8_t> Notice(uint16_t server, const std::string& text);
    static std::vector<uint8_t> LineStates(const std::vector<uint32_t>& values);
    // Area lock as reply 2 carries it: -1 (any area) goes out as 255.
    static uint8_t WireAreaLock(int areaLock) { return areaLock < 0 ? 255 : uint8_t(areaLock); }
    // True when the lock lets an account play on a line of this index.
    static bool AreaAllowed(int areaLock, int lineIndex);

private:
    Answer _Account(LineServer& line, Session& session, const FakeGameServer::Request& r);
    Answer _TokenLogin(LineServer& line, Session& session, const FakeGameServer::Request& r);
    Answer _GameLogin(LineServer& line, Session& session, const FakeGameServer::Request& r);
    Answer _EnterGame(LineServer& line, Session& session, const FakeGameServer::Request& r);
    // Notice and line states, sent before an accepted account's result.
    static void _SendLineInfo(LineServer& line, Session& session);
    // The account's back key, made and stored the first time it is asked for.
    static std::string _BackKeyOf(TestStore& store, const TestStore::Account& account);
    static void _SendRegisterResult(LineServer& line, Session& session, uint8_t code, const TestStore::Account& found,
                                    const std::string& account, const std::string& password,
                                    const std::string& backKey);
    static uint8_t _LoginCode(TestStore::Login result);
    static std::string _RandomText(size_t length);
};
