#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/FakeGameServer.h"

class ServerWorld;

// What a line knows of one client connection.
struct Session {
    int connection = 0;
    int64_t accountId = 0;   // 0 until an account logged in on this connection
    std::string account;     // its name, GBK
    uint32_t roleId = 0;     // the role entered, 0 = none
};

// One listening line of the test server: a gateway (area 0) or a game line. Each client
// connection has a session; requests go to the world's protocol groups; what cannot be
// answered is logged and dropped.
class LineServer {
public:
    // Answers a client may leave unread before it is dropped: far above what a client that
    // reads has waiting, even while it enters a busy map.
    static constexpr size_t kUnreadLimit = size_t(1) << 20;

    LineServer(ServerWorld& world, int index, std::string name);
    ~LineServer();
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    // Listens (keepRequests: the line's server keeps every request for tests to read); the
    // port is known from then on. Start runs the line's thread.
    bool Listen(uint16_t port, const std::string& greeting, bool keepRequests = true);
    bool Start();
    void Stop();
    uint16_t Port() const { return m_server ? m_server->Port() : 0; }
    int Index() const { return m_index; }
    const std::string& Name() const { return m_name; }
    bool IsGateway() const { return m_index / 100 == 0; }
    ServerWorld& World() { return m_world; }
    // The listening server; Start made it.
    FakeGameServer& Server() { return *m_server; }

    bool Send(const Session& session, uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload);
    int LiveClients() { return m_server ? m_server->LiveClients() : 0; }

    // The slow part of a request: work runs on the world's workers and touches neither the
    // session nor the line; what it returns runs on the line's thread with the session,
    // unless the connection closed meanwhile. The requests the connection sends until then
    // wait, so that they are answered in the order they came.
    using Finish = std::function<void(Session&)>;
    void Defer(Session& session, std::function<Finish()> work);
    // Requests a connection may have waiting behind deferred work; later ones are dropped.
    static constexpr size_t kMaxWaiting = 64;

private:
    Session& _SessionOf(int connection);
    void _OnConnect(int connection);
    void _OnRequest(const FakeGameServer::Request& request);
    // Answers the request now, or after the world's answer delay when it is the chosen one.
    void _Dispatch(const FakeGameServer::Request& request);
    void _Answer(Session& session, const FakeGameServer::Request& request);
    void _Finish(int connection, const Finish& finish);
    void _OnDisconnect(int connection);

    // A connection whose deferred work has not finished, or whose waiting requests are
    // still being answered.
    struct Waiting {
        bool deferred = false;
        std::deque<FakeGameServer::Request> requests;
    };

    ServerWorld& m_world;
    int m_index;
    std::string m_name;
    std::unique_ptr<FakeGameServer> m_server;
    std::mutex m_lock;  // sessions and waiting connections
    std::map<int, Session> m_sessions;
    std::map<int, Waiting> m_waiting;
};
