// Framing and dispatch speed of small packets, in memory and from a loopback server.
// Run: build/run/bench/bench_NetBench (make bench builds it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/SocketManager.h"
#include "net/ZPacket.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"

namespace {

constexpr size_t kPacketSize = 20;  // 10-byte header, 10-byte payload

// Returns 1 for each packet it is handed. Adding a field of the packet to sum gives the dispatch a
// result that the in-memory benchmark can keep alive.
struct CountingListener : PacketListener {
    int PacketProcess(ZPacket* packet) override {
        PacketReader reader(packet);
        sum += reader.U32(0);
        ++count;
        return 1;
    }
    uint64_t count = 0;
    uint64_t sum = 0;
};

std::vector<uint8_t> SmallPackets(size_t count) {
    std::vector<uint8_t> stream;
    stream.reserve(count * kPacketSize);
    for (size_t i = 0; i < count; ++i) {
        // The casts wrap at 256, so the content repeats while the length stays 20. For i = 257 the
        // frame gets 50 + 2 = 52 as its first argument, 1 as its second, and ten payload bytes of
        // 1.
        std::vector<uint8_t> payload(kPacketSize - ZPACKET_HEAD_SIZE, uint8_t(i));
        std::vector<uint8_t> packet = FakeGameServer::Frame(uint8_t(50 + i % 3), uint8_t(i), payload);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

void BM_FrameAndDispatch20ByteInMemory(benchmark::State& state) {
    const size_t perRound = 4096;
    std::vector<uint8_t> stream = SmallPackets(perRound);
    SocketManager socket;  // threads never started: bytes go in as the receive thread frames them
    CountingListener listener;
    // Set by hand because this benchmark makes no connection.
    g_packetCenter.byLink = 1;
    for (auto _ : state) {
        socket.FeedBytes(stream.data(), stream.size());
        socket.Filp();
        // Draining to null empties the round's packets before the next feed. Each packet belongs
        // to this loop once fetched, so it is freed here, after the dispatch has finished with it.
        while (ZPacket* packet = socket.GetPacket()) {
            g_packetCenter.PacketProcess(packet);
            ZPacket::Free(packet);
        }
    }
    // Back to 0, or the loopback benchmark, which waits for byLink to become 1, would take this
    // leftover value for its own connection.
    g_packetCenter.byLink = 0;
    benchmark::DoNotOptimize(listener.sum);
    state.SetItemsProcessed(int64_t(state.iterations() * perRound));
    state.SetBytesProcessed(int64_t(state.iterations() * stream.size()));
}
BENCHMARK(BM_FrameAndDispatch20ByteInMemory);

void BM_LoopbackReceiveToDispatch20Byte(benchmark::State& state) {
    const size_t perRound = 100000;  // 2 MB of 20-byte packets per round
    std::vector<uint8_t> stream = SmallPackets(perRound);
    FakeGameServer server;
    if (!server.Start()) {
        state.SkipWithError("no loopback server");
        return;
    }
    g_packetCenter.Start();
    CountingListener listener;
    g_packetCenter.ConnectServer("127.0.0.1", server.Port());
    if (!server.WaitForConnections(1) || !PumpUntil([] { return g_packetCenter.byLink == 1; })) {
        state.SkipWithError("no connection");
        g_packetCenter.Stop();
        return;
    }
    for (auto _ : state) {
        // The count runs on across rounds, so the goal is relative: a round that starts at 100,000
        // waits for 200,000.
        uint64_t target = listener.count + perRound;
        // Sending from a second thread leaves this one free to pump while the bytes are still
        // going out.
        std::thread sender([&] { server.SendBytes(stream, 256 * 1024); });
        bool done = PumpUntil([&] { return listener.count >= target; }, 60000);
        // Joined before done is looked at, since leaving the scope with a joinable thread would
        // terminate the program.
        sender.join();
        if (!done) {
            state.SkipWithError("packets lost");
            break;
        }
    }
    g_packetCenter.Stop();
    state.SetItemsProcessed(int64_t(state.iterations() * perRound));
    state.SetBytesProcessed(int64_t(state.iterations() * stream.size()));
}
// Real time, because sending runs on another thread, whose work this thread's CPU time would miss.
BENCHMARK(BM_LoopbackReceiveToDispatch20Byte)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
