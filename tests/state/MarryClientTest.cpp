/*
 * Feeds hand-built packets of group 207 to a marriage client, then checks the lists, fields and
 * tips they leave, the questions put to the player and the packets that go out in reply. SetUp()
 * takes the client from the fixture's player and makes that player number 7, so a record with 7 as
 * husband or wife is the player's own. Within a test the steps build on one another: packets fill
 * the client, requests read what those packets left, and what was sent is compared at the end in
 * the order it went out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CenterFixture.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "windows/social/MarryAskMenu.h"
#include "data/MentoringCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/MarryClient.h"

namespace {

using MA = MarryClient;

// The wire's own numbers and sizes, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t CMD_ASK_SEEKERS = 26;
constexpr uint8_t CMD_BREAK = 28;
constexpr uint8_t CMD_CANCEL = 47;
constexpr uint8_t CMD_INSTRUCT = 27;
constexpr uint8_t CMD_MESSAGE = 40;
constexpr uint8_t CMD_PROPOSAL = 34;
constexpr uint8_t CMD_PROPOSAL_ANSWER = 35;
constexpr uint8_t CMD_RELATIONS = 21;
constexpr uint8_t CMD_RELATION_ADD = 23;
constexpr uint8_t CMD_RELATION_DEL = 25;
constexpr uint8_t CMD_RELATION_SET = 24;
constexpr uint8_t CMD_RING = 33;
constexpr uint8_t CMD_SEEKERS = 20;
constexpr uint8_t CMD_SEEKING = 22;
constexpr uint8_t CMD_TITLE_SHOWN = 41;
constexpr uint8_t CMD_UP_SKILL = 29;
constexpr uint8_t CMD_VOW = 37;
constexpr uint8_t CMD_VOW_ANSWER = 38;
// The mentoring client listens to this same group, so the 1 or 0 that Feed() returns tells whether
// a client took the command as its own.
constexpr uint8_t kGroup = 207;
// 4 for the id, 1 for the stage, 16 for four numbers, 8 for the two players, 80 for four texts, 4
// single bytes and 40 for ten numbers make 153. The short-packet checks use one byte less.
constexpr size_t kRelationSize = 153;
}  // namespace wire

// Appends one record to b and returns b, so records can be put behind a count or cut short in the
// same expression. The numbers differ within each run of equal-sized fields, so reading a
// neighbour by mistake gives a wrong value.
Bytes& marriage(Bytes& b, int32_t id, uint8_t stage, uint32_t husband, uint32_t wife, const std::string& wifeName = "Wife") {
    b.i32(id).u8(stage).i32(100).i32(200).i32(300).i32(400).u32(husband).u32(wife).text("Hub", 20).text(wifeName, 20)
        .text("HomeA", 20).text(std::string(20, 'g'), 20).u8(1).u8(2).u8(50).u8(51);
    // The first five are the husband's and the next five the wife's, which is why nHusbandSkill[4]
    // must read 4 and nWifeSkill[4] must read 9.
    for (int i = 0; i < 10; i++) b.i32(i);
    return b;
}

class MarryTest : public CenterFixture {
protected:
    void SetUp() override {
        // The base goes first, because the next lines already read and change player.
        CenterFixture::SetUp();
        center = player->marryClient;
        player->uin = 7;
    }
    // This Feed() hides the base's four-argument one, so the call has to name CenterFixture.
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) { return CenterFixture::Feed(center, wire::kGroup, cmd, payload); }
    void Add(int32_t id, uint8_t stage, uint32_t husband, uint32_t wife) {
        Bytes b;
        Feed(wire::CMD_RELATION_ADD, marriage(b, id, stage, husband, wife));
    }
    MA* center = nullptr;
};

// GetRelation() is expected to give the first record whose stage is not 0. Record 1 starts at
// stage 0, so record 2 is the bond. When CMD_RELATION_SET moves record 1 to stage 2 it takes over,
// standing earlier in the list, and deleting it hands the place back to record 2.
TEST_F(MarryTest, RelationsLayOutAsOnTheWireAndTheFirstBondCounts) {
    Bytes b;
    b.i32(2);
    marriage(b, 1, 0, 7, 8);
    marriage(b, 2, 1, 7, 9, std::string(25, 'w'));
    EXPECT_EQ(Feed(wire::CMD_RELATIONS, b), 1);
    ASSERT_EQ(center->pListMarry->nCount, 2);
    ClientMarryData* bond = center->GetRelation();
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->nID, 2);
    EXPECT_EQ(bond->nWifeBond, 400);
    EXPECT_EQ(bond->dwWife, 9u);
    // 25 letters were given for a 20-byte field; 19 remain, with the last byte kept for the
    // terminator.
    EXPECT_EQ(std::string(bond->szWife), std::string(19, 'w'));
    EXPECT_EQ(std::string(bond->szWifeHome), std::string(19, 'g'));
    EXPECT_EQ(bond->byWifeLv, 51);
    EXPECT_EQ(bond->nHusbandSkill[4], 4);
    EXPECT_EQ(bond->nWifeSkill[4], 9);
    // Lowered by hand so that the 1 expected below can come only from CMD_RELATION_SET.
    center->byMarryChanged = 0;
    Bytes set;
    Feed(wire::CMD_RELATION_SET, marriage(set, 1, 2, 7, 8, "Set"));
    EXPECT_EQ(center->GetRelation()->nID, 1);
    EXPECT_EQ(center->byMarryChanged, 1);
    Feed(wire::CMD_RELATION_DEL, Bytes().i32(1));
    EXPECT_EQ(center->GetRelation()->nID, 2);
    Bytes cut;
    b.cut(0);
    // The count says 5 but 152 bytes follow, not one whole record, so the list still holds just
    // record 2.
    Feed(wire::CMD_RELATIONS, Bytes().i32(5).raw(std::string(wire::kRelationSize - 1, '\0')));
    EXPECT_EQ(center->pListMarry->nCount, 1);
    Feed(wire::CMD_RELATION_ADD, marriage(cut, 3, 1, 1, 2).cut(wire::kRelationSize - 1));
    EXPECT_EQ(center->pListMarry->nCount, 1);
    // The mentoring commands are not the marriage client's.
    EXPECT_EQ(Feed(12, Bytes().u8(0).i32(0).i32(0)), 0);
}

TEST_F(MarryTest, SeekersMessageAndSwitches) {
    Bytes s;
    // The replace byte, stamp 55 and a count of 3 are followed by only two whole seekers. Two are
    // expected: the end of the payload limits the list, not the count.
    s.u8(1).i32(55).i32(3).u32(20).u8(1).u8(33).u8(1).text("Al", 20).u32(21).u8(2).u8(34).u8(0).text("Bea", 20);
    EXPECT_EQ(Feed(wire::CMD_SEEKERS, s), 1);
    EXPECT_EQ(center->pListRequest->nCount, 2);
    EXPECT_EQ(center->nListStamp, 55);
    // Replace 0 appends to the old seekers.
    Bytes more;
    more.u8(0).i32(56).i32(1).u32(22).u8(1).u8(35).u8(1).text("Cy", 20);
    Feed(wire::CMD_SEEKERS, more);
    EXPECT_EQ(center->pListRequest->nCount, 3);
    EXPECT_STREQ(static_cast<MarryRequest*>(center->pListRequest->pItems[2])->szName, "Cy");
    Feed(wire::CMD_SEEKING, Bytes().u8(1));
    Feed(wire::CMD_TITLE_SHOWN, Bytes().u8(1));
    EXPECT_EQ(center->bySeeking, 1);
    EXPECT_EQ(center->byTitleShown, 1);
    // The message is cut to its fields and terminated.
    Bytes msg;
    // Both fields, 22 and 128 bytes, arrive full and without a terminator. The last byte of each
    // is given up for one, leaving 21 and 127 letters.
    msg.raw(std::string(22, 'T')).raw(std::string(128, 'x'));
    EXPECT_EQ(Feed(wire::CMD_MESSAGE, msg), 1);
    EXPECT_EQ(std::string(center->szMsgTitle), std::string(21, 'T'));
    EXPECT_EQ(std::string(center->szMsgText), std::string(127, 'x'));
    EXPECT_EQ(center->byMsgWaiting, 1);
    center->byMsgWaiting = 0;
    // 149 of the 150 bytes: the message is dropped, so the flag lowered above stays down.
    Feed(wire::CMD_MESSAGE, Bytes(msg).cut(149));
    EXPECT_EQ(center->byMsgWaiting, 0);
    // A return to login: relations and seekers go, the message and the title switch stay.
    Add(4, 1, 7, 8);
    player->InitData();
    EXPECT_EQ(center->pListMarry->nCount, 0);
    EXPECT_EQ(center->pListRequest->nCount, 0);
    EXPECT_EQ(center->bySeeking, 0);
    EXPECT_EQ(center->nListStamp, 0);
    EXPECT_EQ(center->byTitleShown, 1);
    EXPECT_EQ(std::string(center->szMsgTitle), std::string(21, 'T'));
}

TEST_F(MarryTest, RingsAreCheckedInOrder) {
    // The literals with a number are split before it because a hex escape swallows every hex digit
    // that follows: "\xaa" and "52" joined would be read as one escape.
    const std::string need52 = "\xd0\xe8\xd2\xaa" "52\xd7\xea\xca\xaf";
    const std::string need520 = "\xd0\xe8\xd2\xaa" "520\xd7\xea\xca\xaf";
    const std::string needGold = "\xd0\xe8\xd2\xaa" "50000\xbd\xf0\xb1\xd2";
    const std::string noneLeft = "\xbd\xf1\xc8\xd5\xb5\xc4\xd4\xf9\xcb\xcd\xb4\xce\xca\xfd\xd2\xd1\xd3\xc3\xcd\xea";
    // Kind 1 needs 52 rmb, kind 2 needs 520, kind 0 needs 50000 money and fewer than 5 rings given
    // today, and kind 3 passes with nothing. The rows stand on both sides of each limit: 51 and
    // 52, 519 and 520, 49999 and 50000, 4 and 5.
    const struct { uint8_t kind; uint32_t rmb, money; int given; int sent; std::string tip; } cases[] = {
        {1, 51, 0, 0, 0, need52},
        {1, 52, 0, 0, 1, ""},
        {2, 519, 0, 0, 0, need520},
        {2, 520, 0, 0, 1, ""},
        {0, 0, 49999, 0, 0, needGold},
        {0, 0, 49999, 9, 0, needGold},  // gold is asked first
        {0, 0, 50000, 4, 1, ""},
        {0, 0, 50000, 5, 0, noneLeft},
        {3, 0, 0, 9, 1, ""},
    };
    int sentCount = 0;
    for (const auto& c : cases) {
        player->rmb = c.rmb;
        player->money = c.money;
        player->flagCenter->mapFlag[MA::kRingsTodayFlag] = c.given;
        EXPECT_EQ(center->SendRing(c.kind), c.sent) << int(c.kind) << " " << c.rmb << " " << c.money;
        // A row that sends expects an empty tip even right after a refused one, so the test
        // depends on LastTip() not repeating the tip of the row before.
        EXPECT_EQ(LastTip(), c.tip);
        sentCount += c.sent;
    }
    const auto sent = Sent(wire::kGroup);
    // Refused rows must put nothing on the wire: four rows send, so four packets are expected, the
    // last from kind 3.
    ASSERT_EQ(int(sent.size()), sentCount);
    EXPECT_EQ(sent.back().cmd, wire::CMD_RING);
    EXPECT_EQ(sent.back().payload, std::vector<uint8_t>{3});
}

TEST_F(MarryTest, RequestsAndTheQuestionsAnswers) {
    player->level = 29;
    EXPECT_EQ(center->RequestInstruct(), 0);
    EXPECT_EQ(LastTip(), "\xc4\xfa\xbb\xb9\xce\xb4\xb3\xc9\xc4\xea\xa3\xac" "30\xbc\xb6\xb2\xc5\xc4\xdc\xd1\xb0\xd5\xd2\xd3"
                         "\xd0\xd4\xb5\xc8\xcb\xa1\xa3");
    player->level = 30;
    EXPECT_EQ(center->RequestInstruct(), 1);
    const int skills = MarrySkillCfg::GetInstance()->pSkillList->nCount;
    // With an empty table, skills - 1 would wrap to 255 as a uint8_t. The argument is an index, so
    // the count itself is refused and the count less one is the last to pass.
    ASSERT_GT(skills, 0);
    EXPECT_EQ(center->RequestUpSkill(uint8_t(skills)), 0);
    EXPECT_EQ(center->RequestUpSkill(uint8_t(skills - 1)), 1);
    // Divorce: nothing without a record or when the first is someone else's.
    EXPECT_EQ(center->RequestBreakRelation(), 0);
    Add(1, 0, 40, 41);
    Add(2, 1, 7, 8);
    EXPECT_EQ(center->RequestBreakRelation(), 0);
    player->InitData();
    // The player is the wife this time, so the question names the husband, "Hub". The 1 returned
    // means the question was put; the packet belongs to the answer.
    Add(2, 1, 8, 7);
    EXPECT_EQ(center->RequestBreakRelation(), 1);
    EXPECT_EQ(Asked(), "\xca\xc7\xb7\xf1\xd3\xeb[Hub]\xcd\xd1\xc0\xeb\xb7\xf2\xc6\xde\xb9\xd8\xcf\xb5\xa3\xbf\xd0\xe8"
                       "\xd6\xa7\xb8\xb6" "1000000\xbd\xf0\xb1\xd2");
    EXPECT_TRUE(Answer(1));
    // The proposal and the vow ask in the marriage box titled "求婚" and answer yes or no
    // with the proposer's id.
    MarryAskMenu* box = pMainMenu->pMarryAskMenu;
    ASSERT_TRUE(box && box->pForm && box->pTitle && box->pText);
    // Answers as a click would, and gives false when the box is closed or has no callback, so a
    // question that never came can be checked for.
    auto answerBox = [box](bool yes) {
        if (!box->pForm->bOpened || !box->pfnCallback) return false;
        box->ClickAnswer(yes);
        return true;
    };
    // A name of 40 letters with no terminator, and further down one of just three bytes, must both
    // still raise the question.
    EXPECT_EQ(Feed(wire::CMD_PROPOSAL, Bytes().u32(0x0A0B0C0D).raw(std::string(40, 'p'))), 1);
    EXPECT_FALSE(Answer(1));  // not the common question box
    EXPECT_STREQ(box->pTitle->szCaption, "\xc7\xf3\xbb\xe9");
    EXPECT_TRUE(answerBox(true));
    EXPECT_FALSE(box->pForm->bOpened);
    Feed(wire::CMD_PROPOSAL, Bytes().u32(5).raw("Ann"));
    EXPECT_NE(std::string(box->pText->szCaption).find("Ann"), std::string::npos);
    EXPECT_TRUE(answerBox(false));
    Feed(wire::CMD_PROPOSAL, Bytes().u16(5));  // short: no question
    EXPECT_FALSE(answerBox(true));
    // A vow carries no id, so its answer is the choice byte alone.
    EXPECT_EQ(Feed(wire::CMD_VOW, Bytes().raw(std::string(300, 'v'))), 1);
    EXPECT_STREQ(box->pTitle->szCaption, "\xc7\xf3\xbb\xe9");
    EXPECT_TRUE(answerBox(false));
    center->GetRequestList();
    center->CancelInstruct();
    center->ShowMarryTitle(true);
    center->SendActionEvent(6);
    const auto sent = Sent(wire::kGroup);
    // Instruct, skill and divorce give one packet each, the proposals two, the vow one, and the
    // four calls just above one each. The refused requests and the short proposal add none.
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent[0].cmd, wire::CMD_INSTRUCT);
    EXPECT_EQ(sent[1].cmd, wire::CMD_UP_SKILL);
    EXPECT_EQ(sent[1].payload, std::vector<uint8_t>{uint8_t(skills - 1)});
    EXPECT_EQ(sent[2].cmd, wire::CMD_BREAK);
    EXPECT_EQ(sent[3].cmd, wire::CMD_PROPOSAL_ANSWER);
    // The choice comes first, then the id with its low byte in front, so 0x0A0B0C0D ends in 0x0A.
    EXPECT_EQ(sent[3].payload, (std::vector<uint8_t>{1, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(sent[4].payload, (std::vector<uint8_t>{0, 5, 0, 0, 0}));
    EXPECT_EQ(sent[5].cmd, wire::CMD_VOW_ANSWER);
    EXPECT_EQ(sent[5].payload, std::vector<uint8_t>{0});
    EXPECT_EQ(sent[6].cmd, wire::CMD_ASK_SEEKERS);
    EXPECT_EQ(sent[6].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(sent[7].cmd, wire::CMD_CANCEL);
    EXPECT_EQ(sent[8].payload, std::vector<uint8_t>{1});
    EXPECT_EQ(sent[9].payload, std::vector<uint8_t>{6});
}

} // namespace
