/*
 * Feeds wire bytes to a SocketManager on the test's own thread and checks the packets cut from
 * them. Bytes go in through FeedBytes, an incomplete tail waits in the buffer, Filp moves finished
 * packets to the outgoing list once that is empty, and GetPacket takes them out one by one. A
 * packet is a 10-byte head plus as many payload bytes as the head's length field says, and its
 * taker must free it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "net/SocketManager.h"
#include "net/ZPacket.h"
#include "support/FakeGameServer.h"

namespace {

// Frames bytes through a socket manager whose threads never run, and collects the packets.
struct Framer {
    SocketManager socket;

    // Flips once, then drains until null; the bytes are copied out before Free releases the
    // packet. Draining leaves the outgoing list empty, which the next flip needs.
    std::vector<std::vector<uint8_t>> Take() {
        std::vector<std::vector<uint8_t>> packets;
        socket.Filp();
        while (ZPacket* packet = socket.GetPacket()) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(packet);
            packets.emplace_back(bytes, bytes + packet->TotalSize());
            ZPacket::Free(packet);
        }
        return packets;
    }
};

// Steps of 7 do not repeat within 256 bytes, so a shifted or lost byte shows in a comparison; seed
// 1 gives 1, 8, 15.
std::vector<uint8_t> Payload(size_t size, uint8_t seed) {
    std::vector<uint8_t> payload(size);
    for (size_t i = 0; i < size; ++i) payload[i] = uint8_t(seed + i * 7);
    return payload;
}

}  // namespace

TEST(FramingTest, PacketSplitByteByByteIsDeliveredOnceWhenComplete) {
    Framer framer;
    // 300 is 0x012C, so both length bytes matter: 0x2C, then 0x01. The loop feeds 309 of the 310
    // bytes.
    std::vector<uint8_t> wire = FakeGameServer::Frame(50, 3, Payload(300, 1));
    for (size_t i = 0; i + 1 < wire.size(); ++i) {
        framer.socket.FeedBytes(&wire[i], 1);
        ASSERT_TRUE(framer.Take().empty()) << "delivered early at byte " << i;
    }
    framer.socket.FeedBytes(&wire.back(), 1);
    auto packets = framer.Take();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], wire);
    EXPECT_EQ(framer.socket.BufferedLength(), 0);
}

// The header as the wire has it, written out rather than built by the framing the test server
// shares: marks 0x12 0x34, payload length at 2, four reserved bytes, group at 8, command at 9.
TEST(FramingTest, TheHeaderIsReadAndBuiltAsTheWireLaysItOut) {
    const std::vector<uint8_t> wire = {0x12, 0x34, 2, 0, 0, 0, 0, 0, 7, 9, 0xAA, 0xBB};
    EXPECT_EQ(FakeGameServer::Frame(7, 9, {0xAA, 0xBB}), wire);
    Framer framer;
    std::vector<uint8_t> odd = wire;
    odd[4] = 0x55;  // reserved bytes are not read
    framer.socket.FeedBytes(odd.data(), odd.size());
    EXPECT_EQ(framer.Take(), std::vector<std::vector<uint8_t>>{odd});
    ZPacket* p = ZPacket::Clone(odd.data(), odd.size());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->wSize, 2);
    EXPECT_EQ(p->byGroup, 7);
    EXPECT_EQ(p->byCmd, 9);
    EXPECT_EQ(p->data[0], 0xAA);
    EXPECT_EQ(p->data[1], 0xBB);
    ZPacket::Free(p);
}

TEST(FramingTest, NineBytesWaitAndAnEmptyPayloadIsATenBytePacket) {
    Framer framer;
    std::vector<uint8_t> header = FakeGameServer::Frame(1, 0);
    // Nine bytes already hold the length but not the command at offset 9, so no packet may come
    // out yet.
    framer.socket.FeedBytes(header.data(), 9);
    EXPECT_TRUE(framer.Take().empty());
    EXPECT_EQ(framer.socket.BufferedLength(), 9);
    framer.socket.FeedBytes(header.data() + 9, 1);
    auto packets = framer.Take();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 10u);
}

TEST(FramingTest, ManyPacketsInOneReadArriveInOrderAndWrongMarksAreFramedByLength) {
    Framer framer;
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> sent;
    for (int i = 0; i < 200; ++i) {
        // Payload sizes run from 0 to 16 and the command wraps, for example 100 * 3 becomes 44.
        // One misread length would shift the packets behind it.
        sent.push_back(FakeGameServer::Frame(uint8_t(i), uint8_t(i * 3), Payload(size_t(i % 17), uint8_t(i))));
        if (i % 5 == 0) sent.back()[0] = sent.back()[1] = 0xEE;  // marks are not checked
        stream.insert(stream.end(), sent.back().begin(), sent.back().end());
    }
    framer.socket.FeedBytes(stream.data(), stream.size());
    EXPECT_EQ(framer.Take(), sent);
}

TEST(FramingTest, LargestPacketIsFramedWhole) {
    Framer framer;
    std::vector<uint8_t> big = FakeGameServer::Frame(202, 1, Payload(ZPACKET_MAX_DATA, 9));
    // Ten head bytes plus 65535, the most a 16-bit length can hold; the total itself no longer
    // fits 16 bits.
    ASSERT_EQ(big.size(), 65545u);
    std::vector<uint8_t> tail = FakeGameServer::Frame(1, 2, {7});
    std::vector<uint8_t> stream = big;
    stream.insert(stream.end(), tail.begin(), tail.end());
    stream.insert(stream.end(), big.begin(), big.begin() + 100);  // the start of another
    framer.socket.FeedBytes(stream.data(), stream.size());
    auto packets = framer.Take();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0], big);
    EXPECT_EQ(packets[1], tail);
    EXPECT_EQ(framer.socket.BufferedLength(), 100);
}

TEST(FramingTest, PacketsStayQueuedUntilTheOutgoingListIsEmpty) {
    Framer framer;
    std::vector<uint8_t> a = FakeGameServer::Frame(1, 1), b = FakeGameServer::Frame(1, 2);
    framer.socket.FeedBytes(a.data(), a.size());
    framer.socket.Filp();
    framer.socket.FeedBytes(b.data(), b.size());
    framer.socket.Filp();  // outgoing still holds a: no swap
    ZPacket* first = framer.socket.GetPacket();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->byCmd, 1);
    ZPacket::Free(first);
    // Packet b is framed but still on the incoming side; it comes out only after the flip inside
    // Take.
    EXPECT_EQ(framer.socket.GetPacket(), nullptr);
    auto rest = framer.Take();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], b);
}
