// testserver: a game server on 127.0.0.1 for `make run`.
//   testserver [--port N] [--greeting ABCD] [--port-file FILE]
// Port 0 (the default) takes a free port; the port in use is printed and, with
// --port-file, written to that file once the server listens. Runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "AccountScript.h"
#include "support/FakeGameServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
    std::fputs("usage: testserver [--port N] [--greeting ABCD] [--port-file FILE]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long port = 0;
    std::string greeting, portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            port = std::strtol(value, &end, 10);
            if (!end || *end || port < 0 || port > 65535) return usage();
        } else if (arg == "--greeting") {
            greeting = value;
            if (greeting.size() != 4) return usage();
        } else if (arg == "--port-file") {
            portFile = value;
        } else {
            return usage();
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    FakeGameServer server(greeting);
    AccountScript script;
    script.Install(server);
    if (!server.Start(uint16_t(port))) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::printf("testserver: listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    if (!portFile.empty()) {
        const std::string part = portFile + ".part";
        FILE* f = std::fopen(part.c_str(), "w");
        if (!f || std::fprintf(f, "%u\n", unsigned(server.Port())) < 0 || std::fclose(f) != 0 ||
            std::rename(part.c_str(), portFile.c_str()) != 0) {
            std::fprintf(stderr, "testserver: cannot write %s\n", portFile.c_str());
            return 1;
        }
    }
    while (!g_stop) pause();
    server.Stop();
    std::printf("testserver: %d connections, %zu requests\n", server.Connections(), server.RequestCount());
    return 0;
}
