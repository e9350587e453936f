#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/WaitFor.h"

// A small HTTP/1.0 server on 127.0.0.1 (an ephemeral port) for tests of downloads and
// version lists: GET requests are answered from the routes a test sets (404 otherwise),
// one connection at a time, and every requested path is recorded.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool ok() const { return m_port != 0; }
    uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;

    void serve(const std::string& path, const std::string& body, int status = 200);
    // The body is announced with a longer length than sent and the connection closed early.
    void serveTruncated(const std::string& path, const std::string& body);

    std::vector<std::string> requests() const;
    // Waits (bounded) until at least n requests have been answered.
    bool waitForRequests(size_t n, int timeoutMs = kWaitLimitMs) const;

private:
    struct Route { std::string body; int status = 200; bool truncated = false; };
    void run();
    void answer(int fd);

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_answered;
    std::map<std::string, Route> m_routes;
    std::vector<std::string> m_requests;
};
