/*
 * Drives the boss list, the notice window and the rating window through their forms, and checks
 * both what they show and what they send. Boss answers enter through the player's degree center as
 * packets, and the window shows them after its next Update. Requests are read back with Sent, in
 * the tests that call Connect first.
 */
#include "social/WindowFixture.h"

#include <string>
#include <vector>

#include "data/GameActivityCfg.h"
#include "state/ACDegreeCenter.h"
#include "state/StatePackets.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "ui/SpecialTextCenter.h"
#include "windows/activity/ACBossMenu.h"
#include "windows/activity/AppraiseMenu.h"
#include "windows/activity/NoticeMenu.h"

namespace {

constexpr uint8_t kGroupPlayer = 50, kCmdRateAward = 118, kCmdNotice = 120;

class BossNoticeWindowTest : public WindowFixture {
protected:
    // Builds one answer: the count as i32, then each id as u16. Two ids therefore make a payload
    // of 4 + 2 * 2 = 8 bytes.
    void Bosses(const std::vector<uint16_t>& ids) {
        Bytes b;
        b.i32(int32_t(ids.size()));
        for (uint16_t id : ids) b.u16(id);
        PacketCopy p(ACDegreeCenter::kGroup, ACDegreeCenter::CMD_BOSSES, b);
        EXPECT_EQ(player->degreeCenter->PacketProcess(p.packet), 1);
    }
    std::string RowText(int row, const char* name) {
        DComponent* c = Form("boss")->pFrame->GetFPComp(row, name);
        return c && c->szCaption ? c->szCaption : "";
    }
};

TEST_F(BossNoticeWindowTest, BossesAreDeadUntilAnAnswerNamesThemAndAnswersAddUp) {
    ACBossMenu& bosses = *pMainMenu->pACBossMenu;
    xnList* table = ACBossCfg::GetInstance()->pList;
    ASSERT_GE(table->nCount, 2);
    // The ids come from the loaded table, so the test holds for any table with at least two bosses
    // whose order matches the rows.
    const int first = static_cast<ACBossInfo*>(table->pItems[0])->nID;
    const int second = static_cast<ACBossInfo*>(table->pItems[1])->nID;
    bosses.Open(1);
    ASSERT_NE(Form("boss")->pFrame, nullptr);
    ASSERT_EQ(Form("boss")->pFrame->GetFPCnt(), table->nCount);
    EXPECT_EQ(RowText(0, "name"), static_cast<ACBossInfo*>(table->pItems[0])->strName);
    bosses.Update();
    for (int row = 0; row < table->nCount; row++) EXPECT_EQ(RowText(row, "time"), GbkText("死亡")) << row;
    Bosses({uint16_t(first)});
    // Sent as a separate answer that names only the second boss; the first must stay alive, so an
    // answer adds to the known set and does not replace it.
    Bosses({uint16_t(second)});
    bosses.Update();
    EXPECT_EQ(RowText(0, "time"), GbkText("活跃"));
    EXPECT_EQ(RowText(1, "time"), GbkText("活跃"));
    // The selected row carries the mark and its boss's description.
    bosses.nSelect = 1;
    bosses.Update();
    EXPECT_TRUE(Form("boss")->pFrame->GetFPComp(1, "mb")->bVisible);
    EXPECT_FALSE(Form("boss")->pFrame->GetFPComp(0, "mb")->bVisible);
    EXPECT_EQ(std::string(Comp("boss", "ms")->szCaption), static_cast<ACBossInfo*>(table->pItems[1])->strTxt);
    // Rows run from 0 to nCount - 1, so this is the first index past the end.
    bosses.nSelect = table->nCount;  // outside the list: no description
    bosses.Update();
    EXPECT_EQ(std::string(Comp("boss", "ms")->szCaption), "");
    // Opening again forgets who was alive.
    bosses.pForm->Close();
    // The table is unchanged and no new answer arrives, so the dead text can only come from the
    // state being reset on opening.
    bosses.Open(1);
    bosses.Update();
    EXPECT_EQ(RowText(0, "time"), GbkText("死亡"));
}

TEST_F(BossNoticeWindowTest, EachListsDownButtonMovesItOnByOneRow) {
    // The boss list scrolls as the activity lists beside it do: one row further down.
    pMainMenu->pACBossMenu->Open(1);
    // Only the boss window is opened here; the other two lists must already have their frames.
    for (const char* form : {"boss", "huodong", "huodong2"}) {
        CCtrlFrame* list = Form(form)->pFrame;
        ASSERT_NE(list, nullptr) << form;
        ASSERT_GT(list->nPageSize, 0) << form;
        const int before = list->nMoveY;
        Click(form, "down");
        // The expected step is nPageSize, added to the offset read just before the click, so the
        // check does not depend on where the list starts.
        EXPECT_EQ(list->nMoveY, before + list->nPageSize) << form;
    }
}

TEST_F(BossNoticeWindowTest, TheNoticeKeepsEveryPieceAsALineAndSaysWhenThereIsNone) {
    Connect();
    NoticeMenu& notice = *pMainMenu->pNoticeMenu;
    notice.Open(0);
    // Closing in between makes the second Open a real opening, which gives the two requests
    // counted at the end.
    notice.pForm->Close();
    notice.Open(0);
    SpecialTextCenter* runs = Comp("hdgx", "txt")->pSText;
    ASSERT_NE(runs, nullptr);
    // A "|" byte inside a two-byte character does not split it.
    const std::string tricky = "\xd3\x7c";  // one character whose second byte is "|"
    // The bytes are a, |, |, D3, 7C, |. Splitting by character gives four pieces: "a", an empty
    // one, the two-byte character and an empty one after the last separator. Splitting at every 7C
    // byte would give five and cut the character in half.
    std::string text = "a||" + tricky + "|";
    notice.InitNotice(&text[0]);
    ASSERT_EQ(runs->pListSText->nCount, 4);
    const char* expected[] = {"a", "", tricky.c_str(), ""};
    for (int i = 0; i < 4; i++) {
        const STextObj* run = static_cast<STextObj*>(runs->pListSText->pItems[i]);
        EXPECT_EQ(std::string(run->szText ? run->szText : ""), expected[i]) << i;
    }
    EXPECT_EQ(notice.strNotice, text);
    std::string none;
    // For an empty string this points at the terminating zero, so the window receives a valid text
    // of length 0 and shows one line in place of none.
    notice.InitNotice(&none[0]);
    ASSERT_EQ(runs->pListSText->nCount, 1);
    EXPECT_STREQ(static_cast<STextObj*>(runs->pListSText->pItems[0])->szText, GbkText("暂无更新").c_str());
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);  // asked on every opening
    for (const auto& r : sent) EXPECT_EQ(r.cmd, kCmdNotice);
}

TEST_F(BossNoticeWindowTest, TheRatingButtonAsksForTheRewardWhetherOrNotThePlayerRates) {
    Connect();
    pMainMenu->pAppraiseMenu->Open(1);
    EXPECT_EQ(std::string(Comp("pinglun", "icon1")->szCaption), "300");
    const DComponent* gift = Comp("pinglun", "icon2");  // an item of the client's own table
    EXPECT_STREQ(gift->szSprName, "item/45011.png");
    EXPECT_EQ(std::string(gift->szCaption), "5");
    EXPECT_TRUE(Sent().empty());  // nothing on opening
    // The click alone must produce the request; no rating step comes before it in this test.
    Click("pinglun", "go");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, kGroupPlayer);
    EXPECT_EQ(sent[0].cmd, kCmdRateAward);
}

} // namespace
