/*
 * Drives a mentoring client with raw packets of group 207 and checks its four lists (relations,
 * teachers, requests and asked teachers), its change flags and the packets it sends. The player is
 * number 7, and whether 7 stands as teacher or student in a relation decides which requests pass.
 * Requests take a row of a list, so each test first feeds the list and then asks by row, while the
 * packets sent name the entry by its id. Change flags are lowered by hand between steps to show
 * which packet raises them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CenterFixture.h"
#include "state/MentoringClient.h"

namespace {

using MC = MentoringClient;

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ASKED = 8;
constexpr uint8_t CMD_ASKED_ADD = 9;
constexpr uint8_t CMD_ASKED_DEL = 10;
constexpr uint8_t CMD_ASK_TEACHERS = 11;
constexpr uint8_t CMD_BREAK = 17;
constexpr uint8_t CMD_DEAL = 18;
constexpr uint8_t CMD_GET_GIFT = 16;
constexpr uint8_t CMD_INSTRUCT = 13;
constexpr uint8_t CMD_INVITE = 45;
constexpr uint8_t CMD_INVITE_DEAL = 46;
constexpr uint8_t CMD_REGISTERED = 0;
constexpr uint8_t CMD_RELATIONS = 1;
constexpr uint8_t CMD_RELATION_ADD = 2;
constexpr uint8_t CMD_RELATION_DEL = 4;
constexpr uint8_t CMD_RELATION_SET = 3;
constexpr uint8_t CMD_REQUESTS = 5;
constexpr uint8_t CMD_REQUEST_ADD = 6;
constexpr uint8_t CMD_REQUEST_DEL = 7;
constexpr uint8_t CMD_REQUEST_TIP = 19;
constexpr uint8_t CMD_SEND_GIFT = 15;
constexpr uint8_t CMD_STUDY = 14;
constexpr uint8_t CMD_TAKE_ME = 44;
constexpr uint8_t CMD_TEACHERS = 12;
constexpr uint8_t kGroup = 207;
// 4 for the id, 2 gift bytes, 8 for the two players, 40 for two names, 4 single bytes and 4 for
// the closing number make 62.
constexpr size_t kRelationSize = 62;
}  // namespace wire

// Appends one relation to b and returns b. The gift bytes come before the players, and the teacher
// before the student; swapping two arguments still compiles but turns the player's side around.
Bytes& relation(Bytes& b, int32_t id, uint8_t studentGift, uint8_t teacherGift, uint32_t teacher, uint32_t student,
                const std::string& teacherName = "T", const std::string& studentName = "S") {
    return b.i32(id).u8(studentGift).u8(teacherGift).u32(teacher).u32(student).text(teacherName, 20)
        .text(studentName, 20).u8(1).u8(2).u8(60).u8(20).i32(1500);
}

// One 27-byte entry: id, three single bytes and a 20-byte name. The teacher list and the requests
// to the player share this shape.
Bytes& person(Bytes& b, int32_t id, const std::string& name) { return b.i32(id).u8(3).u8(55).u8(0).text(name, 20); }

class MentoringTest : public CenterFixture {
protected:
    void SetUp() override {
        CenterFixture::SetUp();
        center = player->mentoring;
        player->uin = 7;
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) { return CenterFixture::Feed(center, wire::kGroup, cmd, payload); }
    // Adds a relation through the packet rather than the list, so the tests' setup passes the same
    // parsing as the server's data.
    void Relation(int32_t id, uint8_t studentGift, uint8_t teacherGift, uint32_t teacher, uint32_t student) {
        Bytes b;
        Feed(wire::CMD_RELATION_ADD, relation(b, id, studentGift, teacherGift, teacher, student));
    }
    MC* center = nullptr;
};

TEST_F(MentoringTest, RelationsAreAddedOverwrittenAndRemovedById) {
    Bytes b;
    b.i32(3);
    relation(b, 1, 0, 0, 7, 20, std::string(20, 't'));
    relation(b, 2, 0, 0, 30, 7);
    EXPECT_EQ(Feed(wire::CMD_RELATIONS, b), 1);  // count 3, two whole
    ASSERT_EQ(center->pListRelation->nCount, 2);
    auto* first = static_cast<MCData*>(center->pListRelation->pItems[0]);
    // The name filled all 20 bytes; the last is given up for the terminator.
    EXPECT_EQ(std::string(first->szTeacher), std::string(19, 't'));
    EXPECT_EQ(first->byStudentLv, 20);
    EXPECT_EQ(first->nTeacherVal, 1500);
    EXPECT_EQ(center->byRelationChanged, 1);
    center->byRelationChanged = 0;
    Bytes set;
    // No relation has id 9, so the overwrite neither adds one nor raises the flag.
    Feed(wire::CMD_RELATION_SET, relation(set, 9, 1, 1, 1, 1));
    EXPECT_EQ(center->byRelationChanged, 0);
    Bytes set2;
    Feed(wire::CMD_RELATION_SET, relation(set2, 2, 1, 0, 30, 7, "New"));
    // The record is changed in its place: id 2 stays in row 1, so rows already shown keep their
    // meaning.
    EXPECT_STREQ(static_cast<MCData*>(center->pListRelation->pItems[1])->szTeacher, "New");
    EXPECT_EQ(center->byRelationChanged, 1);
    Bytes cut;
    // One byte short of a whole record, so nothing is added and the count stays 2.
    Feed(wire::CMD_RELATION_ADD, relation(cut, 3, 0, 0, 1, 1).cut(wire::kRelationSize - 1));
    EXPECT_EQ(center->pListRelation->nCount, 2);
    Feed(wire::CMD_RELATION_DEL, Bytes().i32(1));
    ASSERT_EQ(center->pListRelation->nCount, 1);
    EXPECT_EQ(static_cast<MCData*>(center->pListRelation->pItems[0])->nID, 2);
    // The marriage commands are for the next listener.
    EXPECT_EQ(Feed(20, Bytes().u8(0).i32(0).i32(0)), 0);
    // 11 is CMD_ASK_TEACHERS, which this client sends; coming in, it is not taken.
    EXPECT_EQ(Feed(11, {}), 0);
}

TEST_F(MentoringTest, ListsOfTeachersRequestsAndAskedTeachers) {
    Bytes t;
    t.u8(1).i32(44).i32(2);
    person(t, 500, "Ma");
    person(t, 501, "Mb");
    EXPECT_EQ(Feed(wire::CMD_TEACHERS, t), 1);
    EXPECT_EQ(center->pListTeacher->nCount, 2);
    EXPECT_EQ(center->nListStamp, 44);
    EXPECT_EQ(center->byTeacherChanged, 1);
    // Replace 0 appends but still takes the stamp; none added leaves the flag down.
    center->byTeacherChanged = 0;
    Feed(wire::CMD_TEACHERS, Bytes().u8(0).i32(45).i32(0));
    EXPECT_EQ(center->nListStamp, 45);
    EXPECT_EQ(center->byTeacherChanged, 0);
    Bytes t2;
    // The count claims 9 but one whole entry follows, so the list grows from 2 to 3.
    t2.u8(0).i32(46).i32(9);
    person(t2, 502, "Mc");
    Feed(wire::CMD_TEACHERS, t2);
    EXPECT_EQ(center->pListTeacher->nCount, 3);
    // Asked teachers: n = 0 leaves the flag down.
    center->byTeacherChanged = 0;
    Feed(wire::CMD_ASKED, Bytes().i32(0));
    EXPECT_EQ(center->byTeacherChanged, 0);
    // A count of 5 is followed by 500, 77 and two stray bytes: two whole ids are kept.
    Feed(wire::CMD_ASKED, Bytes().i32(5).i32(500).i32(77).u16(0));
    EXPECT_EQ(center->pListMyRequest->nCount, 2);
    EXPECT_EQ(center->CheckTeacherUin(500), 1);
    Feed(wire::CMD_ASKED_DEL, Bytes().i32(77));
    EXPECT_EQ(center->CheckTeacherUin(77), 0);
    Feed(wire::CMD_ASKED_ADD, Bytes().i32(501));
    EXPECT_EQ(center->CheckTeacherUin(501), 1);
    // Requests to teach the player.
    Bytes r;
    // Unlike the teacher list, this one starts with its count: no replace byte and no stamp.
    r.i32(1);
    person(r, 900, "Stu");
    Feed(wire::CMD_REQUESTS, r);
    Bytes one;
    Feed(wire::CMD_REQUEST_ADD, person(one, 901, "Stv"));
    EXPECT_EQ(center->pListRequest->nCount, 2);
    Feed(wire::CMD_REQUEST_DEL, Bytes().i32(900));
    ASSERT_EQ(center->pListRequest->nCount, 1);
    EXPECT_STREQ(static_cast<MCRequest*>(center->pListRequest->pItems[0])->szName, "Stv");
    Feed(wire::CMD_REGISTERED, Bytes().u8(1));
    Feed(wire::CMD_REQUEST_TIP, Bytes().u8(0));
    EXPECT_EQ(center->byInstruct, 1);
    EXPECT_EQ(center->byRequestTip, 0);
    // A return to login keeps the teacher list only.
    player->InitData();
    EXPECT_EQ(center->pListTeacher->nCount, 3);
    EXPECT_EQ(center->pListRequest->nCount, 0);
    EXPECT_EQ(center->pListMyRequest->nCount, 0);
    EXPECT_EQ(center->nListStamp, 0);
    EXPECT_EQ(center->byInstruct, 0);
    EXPECT_EQ(center->byRequestChanged, 1);
}

// studentGift marks a gift waiting for the student and teacherGift one for the teacher. A player
// may fetch when their own mark is 1 and send when the other side's is 0. Row 0 has the player as
// student with marks 0 and 1, so both are refused; row 1 has them as teacher with the same marks,
// so both pass. Row 2 is not theirs and row 3 does not exist.
TEST_F(MentoringTest, GiftRulesFollowTheSideThePlayerIsOn) {
    Relation(1, 0, 1, 30, 7);   // the player is the student; the teacher's gift waits
    Relation(2, 0, 1, 7, 40);   // the player is the teacher; a gift waits for them
    Relation(3, 1, 0, 50, 60);  // someone else's
    EXPECT_EQ(center->RequestSendItem(0), 0);
    EXPECT_EQ(center->RequestGetItem(0), 0);
    EXPECT_EQ(center->RequestGetItem(1), 1);
    EXPECT_EQ(center->RequestSendItem(1), 1);
    EXPECT_EQ(center->RequestSendItem(2), 0);
    EXPECT_EQ(center->RequestGetItem(2), 0);
    EXPECT_EQ(center->RequestGetItem(3), 0);
    EXPECT_EQ(center->CheckGift(), 0);  // the first relation of theirs decides
    const auto sent = Sent(wire::kGroup);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_GET_GIFT);
    // The packet carries the relation's id, 2, not its row, 1.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(sent[1].cmd, wire::CMD_SEND_GIFT);
    // A teacher of a second relation only: that one decides.
    player->InitData();
    Relation(5, 1, 0, 50, 60);
    Relation(6, 0, 1, 7, 61);
    EXPECT_EQ(center->CheckGift(), 1);
}

TEST_F(MentoringTest, RequestsCheckTheirRowsAndAskBeforeBreaking) {
    Bytes t;
    t.u8(1).i32(3).i32(2);
    person(t, 500, "Ma");
    person(t, 501, "Mb");
    Feed(wire::CMD_TEACHERS, t);
    // Puts the teacher of row 1 among those already asked, which is what refuses RequestStudy(1)
    // below. Row 2 is refused for lying past the two teachers.
    Feed(wire::CMD_ASKED_ADD, Bytes().i32(501));
    EXPECT_EQ(center->RequestStudy(0), 1);
    EXPECT_EQ(center->RequestStudy(1), 0);  // already asked
    EXPECT_EQ(center->RequestStudy(2), 0);
    Bytes r;
    Feed(wire::CMD_REQUEST_ADD, person(r, 900, "Stu"));
    EXPECT_EQ(center->RequestDealWith(1, true), 0);  // equal to the request count
    EXPECT_EQ(center->RequestDealWith(0, true), 1);
    Relation(11, 0, 0, 30, 7);
    Relation(12, 0, 0, 50, 60);
    EXPECT_EQ(center->RequestBreakRelation(1), 0);  // neither side is the player's
    EXPECT_FALSE(Answer(1));
    EXPECT_EQ(center->RequestBreakRelation(0), 1);
    EXPECT_EQ(Asked(), "\xca\xc7\xb7\xf1\xd3\xeb\xb5\xbc\xca\xa6[T]\xcd\xd1\xc0\xeb\xb9\xd8\xcf\xb5\xa3\xbf\xcd\xd1"
                       "\xc0\xeb\xba\xf3\xbd\xab\xd4\xda" "24\xd0\xa1\xca\xb1\xc4\xda\xce\xde\xb7\xa8\xd1\xb0\xd5\xd2"
                       "\xb5\xbc\xca\xa6");
    // Answer() gives true because a question was there to answer, even though the choice is no.
    EXPECT_TRUE(Answer(0));  // no: nothing sent
    EXPECT_EQ(center->RequestBreakRelation(0), 1);
    EXPECT_TRUE(Answer(1));
    // A teacher's wish to take the player: the answer names the teacher and the choice.
    Bytes ask;
    ask.text("Boss", 20).u32(0x01020304);
    EXPECT_EQ(Feed(wire::CMD_TAKE_ME, ask), 1);
    EXPECT_EQ(Asked(), "Boss\xcf\xeb\xd2\xaa\xca\xd5\xc4\xe3\xce\xaa\xd1\xa7\xc9\xfa\xa3\xac\xc4\xfa\xca\xc7\xb7\xf1"
                       "\xd4\xb8\xd2\xe2\xa3\xbf");
    // Here a no is also sent, unlike the one to breaking a relation: the teacher is told either
    // way.
    EXPECT_TRUE(Answer(0));
    Feed(wire::CMD_TAKE_ME, Bytes(ask).cut(23));  // short: no question
    EXPECT_FALSE(Answer(1));
    center->RequestTeacherList();
    center->RequestInstruct();
    center->RequestMsg(88);
    const auto sent = Sent(wire::kGroup);
    // Seven packets: study, deal, break, the invitation's answer and the three calls just above.
    // Refused rows, the first no and the short invitation leave no trace.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_STUDY);
    // Row 0 is sent as the teacher's id: 500 is 0x01F4, low byte first.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xF4, 1, 0, 0}));
    EXPECT_EQ(sent[1].cmd, wire::CMD_DEAL);
    // 900 is 0x0384; the last byte is the choice, 1 for the true passed in.
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{0x84, 3, 0, 0, 1}));
    EXPECT_EQ(sent[2].cmd, wire::CMD_BREAK);
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{11, 0, 0, 0}));
    EXPECT_EQ(sent[3].cmd, wire::CMD_INVITE_DEAL);
    EXPECT_EQ(sent[3].payload, (std::vector<uint8_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(sent[4].cmd, wire::CMD_ASK_TEACHERS);
    // The stamp of the last teacher list, 3, goes back to the server with the request for more.
    EXPECT_EQ(sent[4].payload, (std::vector<uint8_t>{3, 0, 0, 0}));
    EXPECT_EQ(sent[5].cmd, wire::CMD_INSTRUCT);
    EXPECT_EQ(sent[6].cmd, wire::CMD_INVITE);
}

TEST_F(MentoringTest, ServerFedListsAreCapped) {
    // The <= is deliberate: it adds one entry more than the cap, with ids from 0 to kMaxEntries.
    for (int i = 0; i <= MC::kMaxEntries; i++) Feed(wire::CMD_ASKED_ADD, Bytes().i32(i));
    EXPECT_EQ(center->pListMyRequest->nCount, MC::kMaxEntries);
    // The oldest entry makes room for the newest, so id 0 is gone while id kMaxEntries is in.
    EXPECT_EQ(center->CheckTeacherUin(0), 0);
    EXPECT_EQ(center->CheckTeacherUin(MC::kMaxEntries), 1);
    for (int i = 0; i <= MC::kMaxEntries; i++) Relation(i, 0, 0, 1, 2);
    EXPECT_EQ(center->pListRelation->nCount, MC::kMaxEntries);
    // The same holds for relations: id 0 dropped out and id 1 moved up to row 0.
    EXPECT_EQ(static_cast<MCData*>(center->pListRelation->pItems[0])->nID, 1);
}

} // namespace
