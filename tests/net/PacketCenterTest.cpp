/*
 * Checks how the packet center hands packets to its listeners: in registration order, until one
 * answers non-zero. Most cases run over a real loopback connection and wait with PumpUntil for a
 * listener to record something. The last case calls PacketProcess directly and sets byLink by
 * hand. Listeners register when constructed and leave when destroyed, so the order of the local
 * declarations is part of each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "NetFixture.h"
#include "support/TestClock.h"

namespace {

struct FuncListener : PacketListener {
    std::function<int(ZPacket*)> handle;
    int PacketProcess(ZPacket* packet) override { return handle ? handle(packet) : 0; }
};

}  // namespace

TEST_F(NetTest, FirstConsumerInRegistrationOrderTakesThePacket) {
    // Only `peek` answers 0, so the group 5 packet goes on to `take` and ends there. The group 7
    // packet passes both group filters and ends at `rest`.
    RecordingListener peek(5, 0), take(5, 1), rest(-1, 1), never(-1, 1);
    Connect();
    server.Send(5, 1);
    server.Send(7, 2);
    // The group 7 packet was sent last, so once it shows up the dispatch of group 5 is over and
    // the counts below are final.
    ASSERT_TRUE(PumpUntil([&] { return rest.seen.size() == 1; }));
    ASSERT_EQ(peek.seen.size(), 1u);
    ASSERT_EQ(take.seen.size(), 1u);
    EXPECT_EQ(take.seen[0][8], 5);
    EXPECT_EQ(rest.seen[0][8], 7);
    EXPECT_TRUE(never.seen.empty());
}

TEST_F(NetTest, ListenersJoiningOrLeavingDuringDispatch) {
    // A listener made during dispatch is offered the same packet; removing one before the
    // listener being asked moves the later ones forward, so the next of them misses it.
    std::unique_ptr<RecordingListener> late;
    FuncListener maker;
    maker.handle = [&](ZPacket* packet) {
        if (packet->byCmd == 1 && !late) late.reset(new RecordingListener(-1, 1));
        return 0;
    };
    auto victim = std::make_unique<RecordingListener>(-1, 0);
    FuncListener remover;
    remover.handle = [&](ZPacket* packet) {
        if (packet->byCmd == 2) victim.reset();
        return 0;
    };
    RecordingListener skipped(3, 1);  // takes only group 3
    // Order: maker, victim, remover, skipped; `late` joins at the end.
    Connect();
    server.Send(9, 1);
    ASSERT_TRUE(PumpUntil([&] { return late && late->seen.size() == 1; }));
    EXPECT_EQ(late->seen[0][9], 1);  // offered the packet during which it was made
    EXPECT_EQ(g_packetCenter.ListenerIndex(late.get()), g_packetCenter.ListenerCount() - 1);

    server.Send(3, 2);
    // Counting from maker as 0, remover is asked at 2. Removing victim moves skipped from 3 to 2
    // and late from 4 to 3, so the next index asked, 3, is late.
    ASSERT_TRUE(PumpUntil([&] { return late->seen.size() == 2; }));
    EXPECT_EQ(victim, nullptr);
    EXPECT_TRUE(skipped.seen.empty());  // moved into the asked slot: not offered
    server.Send(3, 3);
    ASSERT_TRUE(PumpUntil([&] { return skipped.seen.size() == 1; }));
    // With the order settled, skipped consumes the third packet before late is asked.
    EXPECT_EQ(late->seen.size(), 2u);
}

TEST_F(NetTest, PacketsFramedBeforeADropWaitForTheNextConnection) {
    RecordingListener recorder;
    Connect();
    server.Send(5, 1);
    server.DropClient();
    // Framed by the receive thread, but the frame that notices the drop dispatches nothing.
    ASSERT_TRUE(WaitSocketUntil([] { return g_packetCenter.Socket().GetState() <= 0; }));
    EXPECT_EQ(g_packetCenter.Update(), 0);
    EXPECT_EQ(g_packetCenter.Update(), 1);
    EXPECT_TRUE(recorder.seen.empty());

    Connect(2);
    ASSERT_TRUE(PumpUntil([&] { return !recorder.seen.empty(); }));
    // Exactly one: the held packet is neither lost nor delivered twice.
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0], FakeGameServer::Frame(5, 1));
}

TEST_F(NetTest, ReceiveTimesAreStampedByGroup) {
    TestClock clock(500000);
    RecordingListener recorder;
    Connect();
    server.Send(101, 1);
    ASSERT_TRUE(PumpUntil([&] { return recorder.seen.size() == 1; }));
    EXPECT_EQ(g_packetCenter.dwLastMapRecvTick, 500000u);
    // Group 101 stamps only the map tick; group 50 below stamps only the other one.
    EXPECT_EQ(g_packetCenter.dwLastRecvTick, 0u);
    clock.advanceMs(250);
    server.Send(50, 1);
    ASSERT_TRUE(PumpUntil([&] { return recorder.seen.size() == 2; }));
    EXPECT_EQ(g_packetCenter.dwLastRecvTick, 500250u);
    EXPECT_EQ(g_packetCenter.dwLastMapRecvTick, 500000u);
}

TEST(PacketCenterTest, NoDispatchWithoutALinkAndListenersLeaveOnDestruction) {
    RecordingListener recorder;
    // Taken after `recorder` has registered, so it is also the index the next listener gets.
    int before = g_packetCenter.ListenerCount();
    {
        RecordingListener temporary;
        EXPECT_EQ(g_packetCenter.ListenerIndex(&temporary), before);
    }
    EXPECT_EQ(g_packetCenter.ListenerCount(), before);

    ZPacket* packet = ZPacket::Clone(FakeGameServer::Frame(1, 1).data(), 10);
    ASSERT_EQ(g_packetCenter.byLink, 0);
    EXPECT_EQ(g_packetCenter.PacketProcess(packet), 0);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(g_packetCenter.dwLastRecvTick, 0u);  // not stamped either
    g_packetCenter.byLink = 1;
    EXPECT_EQ(g_packetCenter.PacketProcess(packet), 1);
    // No fixture cleans up after this plain TEST, so the global link flag and tick are put back
    // here.
    g_packetCenter.byLink = 0;
    g_packetCenter.dwLastRecvTick = 0;
    ZPacket::Free(packet);
    EXPECT_EQ(recorder.seen.size(), 1u);
}
