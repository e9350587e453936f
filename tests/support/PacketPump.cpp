/*
 * Both waits share one loop that alternates a check of the condition with a short wait for a
 * socket event; only PumpUntil runs frames in it.
 */
#include "support/PacketPump.h"

#include <algorithm>
#include <chrono>

#include "net/PacketCenter.h"

static bool Loop(const std::function<bool()>& done, int timeoutMs, bool runFrames) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    SocketManager& socket = g_packetCenter.Socket();
    for (;;) {
        // Read before the frame and the check, so an event arriving during either is newer than
        // the number given to WaitEvent.
        uint64_t seen = socket.EventSeq();
        if (runFrames) g_packetCenter.Update();
        if (done()) return true;
        auto now = steady_clock::now();
        if (now >= deadline) return false;
        // Short slices: some conditions change on the fake server, not in the socket layer.
        auto slice = std::min(duration_cast<milliseconds>(deadline - now), milliseconds(20));
        // The cast rounds down, so with 0.4 ms left the wait is 1 ms, not 0.
        socket.WaitEvent(seen, int(slice.count()) + 1);
    }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    return Loop(done, timeoutMs, true);
}

bool WaitSocketUntil(const std::function<bool()>& done, int timeoutMs) {
    return Loop(done, timeoutMs, false);
}
