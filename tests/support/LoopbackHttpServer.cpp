/*
 * Answers HTTP requests from one thread, which polls the listening socket and a wake pipe and
 * handles a connection to its end before taking the next. The routes set by the test and the list
 * of requested paths are shared with that thread under m_lock. A path is recorded once its answer
 * has been attempted, which is what waitForRequests waits for. The destructor writes to the pipe
 * and joins the thread before it closes the descriptors.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
        // that has gone away into an error return instead of a SIGPIPE, which would end the test
        // process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Every early return leaves m_port at 0, so ok() is false, and starts no thread for the
    // destructor to join.
    if (m_listen < 0 || ::pipe(m_wake) != 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_listen, 8) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    // Port 0 let the kernel choose, so the real port is known only from getsockname. It is stored
    // before the thread starts.
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    if (m_thread.joinable()) {
        const char stop = 'x';
        (void)!::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0) ::close(fd);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::serve(const std::string& path, const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_routes[path] = Route{body, status, false};
}

void LoopbackHttpServer::serveTruncated(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_routes[path] = Route{body, 200, true};
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

bool LoopbackHttpServer::waitForRequests(size_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= n; });
}

void LoopbackHttpServer::run() {
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listening socket, so a stop wins over connections still waiting.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        answer(fd);
        ::close(fd);
    }
}

void LoopbackHttpServer::answer(int fd) {
    // Reads up to the end of the headers (bounded: 10 s without data or 64 KiB ends it).
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) return;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    std::string path;
    const size_t sp1 = request.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    // For "GET /a HTTP/1.0" the spaces are at 3 and 6, which gives "/a". Without a second space
    // the path stays empty.
    if (sp2 != std::string::npos) path = request.substr(sp1 + 1, sp2 - sp1 - 1);

    Route route{"not found\n", 404, false};
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_routes.find(path);
        // Copied under the lock, so the sending below holds no lock and a test can change routes
        // meanwhile.
        if (request.compare(0, 4, "GET ") == 0 && it != m_routes.end()) route = it->second;
    }
    // A truncated route with a 5-byte body announces 1005 bytes, so the client sees the stream end
    // 1000 bytes short.
    const size_t announced = route.body.size() + (route.truncated ? 1000 : 0);
    std::string head = "HTTP/1.0 " + std::to_string(route.status) + " " + reason(route.status) +
                       "\r\nContent-Length: " + std::to_string(announced) +
                       "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    if (sendAll(fd, head)) sendAll(fd, route.body);
    ::shutdown(fd, SHUT_WR);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(path);
    }
    m_answered.notify_all();
}
