#include <gtest/gtest.h>

#include "state/AmzDataManager.h"
#include "StatePackets.h"

namespace {

constexpr uint8_t G = 200;  // the wire's own number, not the layout constant the test server shares

int record(AmzDataManager& m, uint8_t kind, int32_t id, std::initializer_list<int32_t> values, int32_t length = -1) {
    Bytes b;
    b.u8(kind).i32(id).i32(length >= 0 ? length : int32_t(values.size() * 4));
    for (int32_t v : values) b.i32(v);
    PacketCopy p(G, 0, b);
    return m.PacketProcess(p.packet);
}

} // namespace

TEST(AmzDataManagerTest, RecordArrivesWaitsForItsOwnerChangesAndLeaves) {
    AmzDataManager m;
    EXPECT_EQ(record(m, 1, 7, {10, 20, 30}), 1);
    EXPECT_EQ(record(m, 1, 7, {11, 21, 31}), 1);  // same frame, same id: one record
    AmzDataBase* r = m.GetAmzData(1, 7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->byState, AmzDataBase::STATE_CHANGED);
    EXPECT_EQ(r->GetVal(0), 11);
    EXPECT_EQ((*r)[2], 31);
    EXPECT_EQ(r->GetVal(3), 0);
    EXPECT_EQ(m.PopAmzData(2), nullptr);
    EXPECT_EQ(m.PopAmzData(1), r);
    EXPECT_EQ(m.PopAmzData(1), nullptr);
    r->byState = AmzDataBase::STATE_SEEN;

    PacketCopy values(G, AmzDataManager::CMD_VALUES, Bytes().u8(1).i32(7).u8(3).u8(1).i32(-5).u8(1).i32(99).u8(40).i32(1));
    EXPECT_EQ(m.PacketProcess(values.packet), 1);
    EXPECT_EQ(r->byState, AmzDataBase::STATE_CHANGED);
    EXPECT_EQ(r->GetVal(1), 99);  // the later pair wins; index 40 is skipped

    PacketCopy removed(G, AmzDataManager::CMD_REMOVED, Bytes().u8(1).i32(7));
    EXPECT_EQ(m.PacketProcess(removed.packet), 1);
    EXPECT_EQ(r->byState, AmzDataBase::STATE_REMOVED);
    EXPECT_EQ(m.GetAmzData(1, 7), nullptr);
    EXPECT_EQ(m.pListRemoved->IndexOf(r), 0);
    EXPECT_FALSE(m.RemoveAmzData(1, 7, true));  // the owner's release finds nothing
    m.Update();
    EXPECT_EQ(m.pListRemoved->nCount, 1);

    // The same id again is a new record for a new owner.
    EXPECT_EQ(record(m, 1, 7, {}), 1);
    AmzDataBase* again = m.GetAmzData(1, 7);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, r);
    EXPECT_EQ(again->byState, AmzDataBase::STATE_NEW);
    EXPECT_EQ(again->GetVal(0), 0);

    EXPECT_TRUE(m.RemoveAmzData(1, 7, true));
    EXPECT_EQ(m.pListRemoved->nCount, 2);
    m.Update();
    EXPECT_EQ(m.pListRemoved->nCount, 1);  // the released one is freed, the removed one stays
    m.ClearData();
    EXPECT_EQ(m.pListRemoved->nCount, 0);
    EXPECT_EQ(m.pListNew->nCount, 0);
}

TEST(AmzDataManagerTest, BadPayloadsStayInsideTheRecordAndThePacket) {
    AmzDataManager m;
    // L claims 8 values; the payload holds 2 and a half.
    PacketCopy longer(G, 0, Bytes().u8(2).i32(1).i32(32).i32(5).i32(6).u16(7));
    EXPECT_EQ(m.PacketProcess(longer.packet), 1);
    AmzDataBase* r = m.GetAmzData(2, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->byValCnt, 8);
    EXPECT_EQ(r->GetVal(0), 5);
    EXPECT_EQ(r->GetVal(1), 6);
    EXPECT_EQ(r->GetVal(2), 0);

    // A later packet with more values than the record holds fills only the record.
    EXPECT_EQ(record(m, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 1);
    EXPECT_EQ(r->GetVal(7), 8);
    EXPECT_EQ(r->GetVal(8), 0);

    // n pairs beyond the payload: a short packet, not even its whole pairs are taken; with
    // the last pair whole it is.
    PacketCopy pairs(G, 1, Bytes().u8(2).i32(1).u8(200).u8(0).i32(-1).u8(1).u16(0));
    EXPECT_EQ(m.PacketProcess(pairs.packet), 1);
    EXPECT_EQ(r->GetVal(0), 1);
    EXPECT_EQ(r->GetVal(1), 2);
    PacketCopy whole(G, 1, Bytes().u8(2).i32(1).u8(2).u8(0).i32(-1).u8(1).i32(-2));
    EXPECT_EQ(m.PacketProcess(whole.packet), 1);
    EXPECT_EQ(r->GetVal(0), -1);
    EXPECT_EQ(r->GetVal(1), -2);

    // Heads cut at every length below the whole head: nothing changes, all taken.
    for (uint8_t cmd : {0, 1, 2}) {
        const size_t head = cmd == 0 ? 9 : cmd == 1 ? 6 : 5;
        for (size_t n = 0; n < head; ++n) {
            PacketCopy cut(G, cmd, Bytes().u8(2).i32(1).i32(4).i32(77).cut(n));
            EXPECT_EQ(m.PacketProcess(cut.packet), 1) << int(cmd) << " " << n;
        }
    }
    EXPECT_EQ(m.GetAmzData(2, 1), r);
    EXPECT_EQ(r->GetVal(0), -1);

    // Kinds above 2 and other commands or groups.
    EXPECT_EQ(record(m, 3, 1, {1}), 1);
    EXPECT_EQ(m.GetAmzData(3, 1), nullptr);
    PacketCopy other(G, 3, Bytes().u8(0));
    EXPECT_EQ(m.PacketProcess(other.packet), 0);
    PacketCopy group(201, 0, Bytes().u8(0).i32(1).i32(0));
    EXPECT_EQ(m.PacketProcess(group.packet), 0);
    // A negative length makes a record without values.
    EXPECT_EQ(record(m, 0, 9, {}, -8), 1);
    ASSERT_NE(m.GetAmzData(0, 9), nullptr);
    EXPECT_EQ(m.GetAmzData(0, 9)->byValCnt, 0);
}

TEST(AmzDataManagerTest, NewIdsAndFreeStandingRecords) {
    AmzDataManager m;
    EXPECT_EQ(m.GetNewMID(1), 1);
    EXPECT_EQ(m.GetNewMID(3), -1);
    m.AddAmzData(2, 1, 5);
    m.AddAmzData(2, 1, -3);
    EXPECT_EQ(m.GetNewMID(1), 6);
    AmzDataBase* waiting = m.AddAmzData(2, 1, 5);
    EXPECT_EQ(waiting->byState, AmzDataBase::STATE_NEW);  // still waiting keeps 4
    waiting->byState = AmzDataBase::STATE_SEEN;
    EXPECT_EQ(m.AddAmzData(2, 1, 5)->byState, AmzDataBase::STATE_CHANGED);
    EXPECT_EQ(m.AddAmzData(1, 3, 1), nullptr);

    const int32_t src[2] = {0x01020304, -2};
    AmzDataBase* loose = AmzDataManager::CreateAmzData(2, 1, reinterpret_cast<const char*>(src));
    EXPECT_EQ(loose->nID, 0);
    EXPECT_EQ(loose->byState, AmzDataBase::STATE_CHANGED);
    EXPECT_EQ(loose->GetVal(0), 0x01020304);
    EXPECT_EQ(loose->GetVal(1), -2);
    loose->SetVal(2, 5);
    EXPECT_EQ(loose->GetVal(2), 0);
    delete loose;
}
