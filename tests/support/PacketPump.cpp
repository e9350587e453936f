/*
 * Lets a test wait on the client's networking from its own thread: one loop runs an optional
 * frame, checks the condition and sleeps briefly on the socket layer, and both public waits are
 * that loop with frames on or off. The connect helpers build on it and report the first step that
 * failed.
 */
#include "support/PacketPump.h"

#include <algorithm>
#include <chrono>

#include "net/PacketCenter.h"
#include "support/FakeGameServer.h"

static bool Loop(const std::function<bool()>& done, int timeoutMs, bool runFrames) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    SocketManager& socket = g_packetCenter.Socket();
    for (;;) {
        // Taken before the frame and the check, so an event arriving during either is not slept
        // through.
        uint64_t seen = socket.EventSeq();
        if (runFrames) g_packetCenter.Update();
        if (done()) return true;
        auto now = steady_clock::now();
        // Tested after the condition, so even a timeout of 0 gets one check.
        if (now >= deadline) return false;
        // Short slices: some conditions change on the fake server, not in the socket layer.
        auto slice = std::min(duration_cast<milliseconds>(deadline - now), milliseconds(20));
        // The cast drops fractions: 0.4 ms left gives 0, and the added 1 keeps the last wait from
        // spinning.
        socket.WaitEvent(seen, int(slice.count()) + 1);
    }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    return Loop(done, timeoutMs, true);
}

bool WaitSocketUntil(const std::function<bool()>& done, int timeoutMs) {
    return Loop(done, timeoutMs, false);
}

::testing::AssertionResult ConnectToServer(FakeGameServer& server) {
    // Counted before dialling: the connection may be accepted before the wait starts.
    const int before = server.Connections();
    g_packetCenter.ConnectServer("127.0.0.1", server.Port());
    if (!server.WaitForConnections(before + 1)) return ::testing::AssertionFailure() << "the server took no connection";
    if (!PumpUntil([] { return g_packetCenter.byLink == 1; }))
        return ::testing::AssertionFailure() << "the packet center's link is not up";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StartAndConnect(FakeGameServer& server) {
    if (!server.Start()) return ::testing::AssertionFailure() << "the fake server did not start";
    g_packetCenter.Start();
    return ConnectToServer(server);
}
