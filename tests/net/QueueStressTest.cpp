#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "NetFixture.h"
#include "net/SocketManager.h"
#include "net/ZPacket.h"

// The send and receive queues under two threads: one thread feeds packets while the frame
// thread flips and drains. Run under the sanitizers; every wait is bounded.

namespace {

std::vector<uint8_t> Numbered(uint32_t n) {
    std::vector<uint8_t> payload(4 + n % 61, uint8_t(n));
    std::memcpy(payload.data(), &n, 4);
    return payload;
}

uint32_t NumberOf(const ZPacket* packet) {
    uint32_t n = 0;
    std::memcpy(&n, packet->data, 4);
    return n;
}

}  // namespace

TEST(QueueStressTest, ReceiveQueueFedFromAnotherThreadWhileTheFrameThreadFlips) {
    constexpr uint32_t kPackets = 20000;
    SocketManager socket;  // its threads never run: the feeder plays the receive thread
    std::atomic<bool> fed{false};
    std::thread feeder([&] {
        std::vector<uint8_t> bytes;
        size_t piece = 1;
        for (uint32_t i = 0; i < kPackets; ++i) {
            const std::vector<uint8_t> frame = FakeGameServer::Frame(7, uint8_t(i), Numbered(i));
            bytes.insert(bytes.end(), frame.begin(), frame.end());
            // Reads of changing sizes, so packets split across them.
            if (bytes.size() >= piece || i + 1 == kPackets) {
                socket.FeedBytes(bytes.data(), bytes.size());
                bytes.clear();
                piece = piece * 7 % 3001 + 1;
            }
        }
        fed = true;
    });

    uint32_t next = 0;
    bool inOrder = true;
    // Until the feeder is done and a flip after that found nothing more: however slowly either
    // thread runs, every packet fed has been drained by then.
    for (;;) {
        const bool allFed = fed.load();
        socket.Filp();
        bool any = false;
        while (ZPacket* packet = socket.GetPacket()) {
            any = true;
            inOrder = inOrder && packet->byGroup == 7 && packet->byCmd == uint8_t(next) &&
                      packet->wSize == Numbered(next).size() && NumberOf(packet) == next;
            ++next;
            ZPacket::Free(packet);
        }
        if (allFed && !any) break;
        if (!any) std::this_thread::yield();
    }
    feeder.join();
    EXPECT_EQ(next, kPackets);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(socket.BufferedLength(), 0);
}

// A worker queues requests while the frame thread dispatches the answers they bring.
TEST_F(NetTest, SendQueueFedFromAnotherThreadWhileTheFrameThreadDispatches) {
    constexpr uint32_t kRequests = 2000;
    server.OnRequest([](FakeGameServer& s, const FakeGameServer::Request& r) {
        if (r.group == 60) s.Send(61, r.cmd, r.payload);
    });
    Connect();
    RecordingListener answers(61);
    std::atomic<bool> sent{false};
    std::thread worker([&] {
        for (uint32_t i = 0; i < kRequests; ++i) {
            const std::vector<uint8_t> frame = FakeGameServer::Frame(60, uint8_t(i), Numbered(i));
            g_packetCenter.Socket().SendPacket(reinterpret_cast<const ZPacket*>(frame.data()));
        }
        sent = true;
    });
    const bool all = PumpUntil([&] { return answers.seen.size() >= kRequests; });
    worker.join();
    ASSERT_TRUE(all) << answers.seen.size();
    EXPECT_TRUE(sent);
    for (uint32_t i = 0; i < kRequests; ++i) {
        const ZPacket* answer = reinterpret_cast<const ZPacket*>(answers.seen[i].data());
        ASSERT_EQ(NumberOf(answer), i);
        EXPECT_EQ(answer->byCmd, uint8_t(i));
    }
    EXPECT_EQ(server.CountOf(60, 0), size_t(kRequests / 256 + 1));  // commands 0 of every 256
}
