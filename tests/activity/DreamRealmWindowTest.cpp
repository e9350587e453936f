/*
 * Plays the dream realm's stage strip, its entry form and the badges that announce it. Progress is
 * written directly into the player's flag center as a cleared count and per-stage counters, and
 * the windows take it up when updated, touched or asked whether to shine. Touches go through the
 * list's own callback, and what follows is read from the entry form, the question box, the tip
 * line and the packets sent. The strip needs two updates after its progress changes: one to set
 * its pages and one to bring in the newly reached stage.
 */
#include "activity/FortFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/GreenAwardMenu.h"
#include "windows/activity/GreenModeMenu.h"

namespace {

using GM = GreenModeMenu;

class DreamRealmWindowTest : public FortFixture {
protected:
    void SetUp() override {
        FortFixture::SetUp();
        realm = pMainMenu->pGreenModeMenu;
        ASSERT_TRUE(realm && realm->pForm && realm->pFormStage && realm->pForm->pFrame);
        list = realm->pForm->pFrame;
        // High enough for stages to open and for the realm to shine; the tests drop to 35, where
        // both stop.
        player->level = 40;
    }
    // Takes the number of stages cleared, so the stage after it is the next one to enter: 5
    // cleared makes stage 6 reachable.
    void Cleared(int stages) { SetFlag(GM::kStageFlag, stages); }
    // A value of 100 marks the stage as done. Lower values leave it open and feed the entry price,
    // as with 1 and 2 in the price test.
    void Counter(int stage, uint8_t value) { player->flagCenter->mapCPLimit[uint16_t(GM::kStageBase + stage)] = value; }
    // The format carries the slot number, so "t%d1" with slot 3 finds "t31".
    DComponent* Slot(int page, const char* format, int slot) {
        char name[16];
        std::snprintf(name, sizeof name, format, slot);
        return list->GetFPComp(page, name);
    }
    // A touch on a stage of the strip, as the list delivers it.
    void Touch(int stage) {
        // Stages count from 1 but pages from 0, hence the subtraction before dividing. With six
        // stages to a page, stage 7 becomes "x1" on page 1.
        const std::string name = "x" + std::to_string((stage - 1) % GM::kPerPage + 1);
        list->pfnEventEx((stage - 1) / GM::kPerPage, const_cast<char*>(name.c_str()), list->pParam);
    }
    GM* realm = nullptr;
    CCtrlFrame* list = nullptr;
};

TEST_F(DreamRealmWindowTest, NoStageClearedShowsTheFirstStageAloneAndEntersItForFree) {
    Connect();
    Cleared(0);
    realm->OpenForm(2);
    realm->Update();
    realm->Update();
    ASSERT_EQ(list->GetFPCnt(), 1);
    EXPECT_EQ(std::string(Slot(0, "gk%d", 1)->szCaption), GbkText("第1关"));
    EXPECT_TRUE(Slot(0, "q%d", 1)->bVisible);
    // The page holds its further slots from the start, so an unreachable stage has to be hidden
    // piece by piece.
    for (const char* f : {"q%d", "taizi%d", "gk%d", "x%d"}) EXPECT_FALSE(Slot(0, f, 2)->bVisible) << f;
    EXPECT_FALSE(Slot(0, "t%d1", 3)->bVisible);
    EXPECT_FALSE(Comp("meng", "left")->bVisible);
    EXPECT_FALSE(Comp("meng", "right")->bVisible);
    EXPECT_EQ(realm->nShowProgress, 1);
    Touch(1);
    ASSERT_TRUE(Form("meng2")->bOpened);
    EXPECT_EQ(Caption("meng2", "ci"), GbkText("免费"));
    EXPECT_EQ(Caption("meng2", "name"), GbkText("梦境一层"));
    EXPECT_EQ(Caption("meng2", "money"), "1000");
    EXPECT_EQ(Caption("meng2", "exp"), "5000");
    EXPECT_FALSE(Comp("meng2", "sdC0")->bVisible);  // the next stage offers enter alone
    Click("meng2", "jr");
    EXPECT_FALSE(Form("meng2")->bOpened);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 50);
    EXPECT_EQ(sent[0].cmd, GM::kCmdEnter);
    // The dungeon id goes out low byte first: 0x03e9 is 1001, which is 1000 plus the stage.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xe9, 0x03}));
}

TEST_F(DreamRealmWindowTest, ASeventhStageGrowsASecondPageScrollsToItAndPopsIn) {
    Cleared(5);
    realm->OpenForm(2);
    realm->Update();
    realm->Update();
    ASSERT_EQ(list->GetFPCnt(), 1);
    EXPECT_EQ(realm->nShowProgress, 6);
    Cleared(6);
    realm->Update();  // the strip grows
    ASSERT_EQ(list->GetFPCnt(), 2);
    EXPECT_EQ(realm->byPendingScroll, 1);
    EXPECT_TRUE(Slot(1, "q%d", 1)->bVisible);
    EXPECT_FALSE(Slot(1, "q%d", 2)->bVisible);
    realm->Update();  // the frame after: stage 7 pops in, decorations first
    EXPECT_EQ(realm->nShowProgress, 7);
    EXPECT_EQ(Slot(1, "t%d1", 1)->byAction, 40);
    EXPECT_EQ(Slot(1, "t%d2", 1)->byAction, 41);
    for (const char* f : {"taizi%d", "gk%d", "x%d"}) EXPECT_EQ(Slot(1, f, 1)->byAction, 42) << f;
    EXPECT_EQ(list->nMoveX, 0);
    // The delay must be exceeded, not just reached: at exactly kScrollDelayMs the strip stays put,
    // and one millisecond later it moves.
    clock.advanceMs(GM::kScrollDelayMs);
    realm->Update();
    EXPECT_EQ(list->nMoveX, 0);
    clock.advanceMs(1);
    realm->Update();
    EXPECT_EQ(list->nMoveX, -2 * GM::kPageStep);
    EXPECT_EQ(realm->byPendingScroll, 0);
    // Page 1 in view: the arrow back hides, the arrow forward shows.
    EXPECT_FALSE(Comp("meng", "left")->bVisible);
    EXPECT_TRUE(Comp("meng", "right")->bVisible);
    // The arrows follow nScrollPos, not the move requested in nMoveX, so the test sets the
    // position by hand to put the second page in view.
    list->nScrollPos = -GM::kPageStep;
    realm->Update();
    EXPECT_TRUE(Comp("meng", "left")->bVisible);
    EXPECT_FALSE(Comp("meng", "right")->bVisible);
}

TEST_F(DreamRealmWindowTest, ThePriceFollowsTheCounterAndTheVipLevel) {
    Connect();
    Cleared(3);
    realm->OpenForm(2);
    realm->Update();
    realm->Update();
    // One entry already used: VIP 2 pays 20 for the next, while VIP 3 still gets it free. At a
    // counter of 2 VIP 3 pays as well.
    Counter(2, 1);
    player->vipLvl = 2;
    Touch(2);
    EXPECT_EQ(Caption("meng2", "ci"), "20");
    EXPECT_TRUE(Comp("meng2", "sdC0")->bVisible);
    Click("meng2", "jr");
    // Asked closes the question without an answer, so nothing may be sent. The stage is then
    // touched again to reach the path where the player agrees.
    EXPECT_EQ(Asked(), GbkText("是否花费20钻石挑战?"));
    EXPECT_TRUE(Sent().empty());
    Touch(2);
    Click("meng2", "jr");
    Answer(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xea, 0x03}));
    player->vipLvl = 3;
    Touch(2);
    EXPECT_EQ(Caption("meng2", "ci"), GbkText("VIP免费"));
    Click("meng2", "jr");
    EXPECT_EQ(Asked(), "");
    // Sent hands over just what went out since its last call, so this single packet is the free
    // entry.
    EXPECT_EQ(Sent().size(), 1u);
    Counter(2, 2);
    Touch(2);
    EXPECT_EQ(Caption("meng2", "ci"), "20");
    // Sweeping a cleared stage goes out at once; the next stage has none.
    Click("meng2", "sdC0");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, GM::kCmdSweep);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xea, 0x03}));
    // With three stages cleared, stage 4 is the next one and its sweep button is hidden. Calling
    // the method directly shows that it refuses by itself.
    realm->OverMCopy(4);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DreamRealmWindowTest, DoneStagesTeamsMissingDungeonsAndLowLevelsOpenNothing) {
    Connect();
    Cleared(7);
    realm->OpenForm(2);
    realm->Update();
    realm->Update();
    Counter(1, 100);
    Touch(1);
    EXPECT_EQ(TakeLastTip(), GbkText("该关卡已挑战成功"));
    EXPECT_FALSE(Form("meng2")->bOpened);
    Touch(6);
    EXPECT_TRUE(Comp("meng2", "icon3")->bVisible);
    Form("meng2")->Close();
    Touch(7);
    // Stage 6 has just shown this icon, so the check also proves that opening another stage hides
    // it again.
    EXPECT_FALSE(Comp("meng2", "icon3")->bVisible);
    Form("meng2")->Close();
    realm->OpenStart(12);  // no dungeon 1012
    EXPECT_FALSE(Form("meng2")->bOpened);
    player->team.slots[0].dwUin = kMe;
    player->team.slots[0].byState = 2;
    Touch(2);
    EXPECT_EQ(TakeLastTip(), GbkText("组队状态下不可挑战"));
    EXPECT_FALSE(Form("meng2")->bOpened);
    // Emptying the slot's uin is enough to leave the team, so the refusal that follows comes from
    // the level alone, and it gives no tip.
    player->team.slots[0].dwUin = 0;
    player->level = 35;
    Touch(2);
    EXPECT_EQ(TakeLastTip(), "");
    EXPECT_FALSE(Form("meng2")->bOpened);
    // These calls bypass the entry form: the send methods must themselves turn down a low level
    // and a stage that is done.
    realm->StartMCopy(2);
    player->level = 40;
    Counter(3, 100);
    realm->StartMCopy(3);
    realm->OverMCopy(3);
    EXPECT_TRUE(Sent().empty());
    Click("meng", "jl");
    EXPECT_TRUE(Form("meng5")->bOpened);
}

TEST_F(DreamRealmWindowTest, TheRealmShinesWhileAClearedStageIsNotDone) {
    Cleared(2);
    Counter(1, 100);
    Counter(2, 7);
    player->level = 35;
    EXPECT_FALSE(realm->CheckShine());
    player->level = 36;
    EXPECT_TRUE(realm->CheckShine());
    Counter(2, 100);
    EXPECT_FALSE(realm->CheckShine());
    Counter(3, 0);  // stage 3 is not cleared yet
    EXPECT_FALSE(realm->CheckShine());
}

TEST_F(DreamRealmWindowTest, ClearedCountsAtTheExtremesDrawTheStagesADungeonIdCanName) {
    const int lastPages = (GM::kLastStage - 1) / GM::kPerPage + 1;
    // The stage reached is the cleared count plus one, held between 1 and kLastStage. INT32_MAX
    // must be limited before the addition, which would otherwise overflow. The cases run on one
    // open window, so the strip also has to grow from one page to its full length.
    struct Case {
        int32_t cleared;
        int pages, reached;
    } cases[] = {{INT32_MIN, 1, 1}, {-1, 1, 1},
                 {GM::kLastStage - 2, lastPages, GM::kLastStage - 1}, {GM::kLastStage - 1, lastPages, GM::kLastStage},
                 {GM::kLastStage, lastPages, GM::kLastStage}, {INT32_MAX, lastPages, GM::kLastStage}};
    realm->OpenForm(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        Cleared(c.cleared);
        realm->Update();
        realm->Update();
        EXPECT_EQ(list->GetFPCnt(), c.pages);
        EXPECT_EQ(realm->nShowProgress, c.reached);
        // No counter is set here, so any cleared stage counts as not done and the realm shines as
        // soon as the count is positive.
        EXPECT_TRUE(realm->CheckShine() == (c.cleared > 0));
    }
}

// The fortress badge on the HUD button "zy" follows the star level and the dream realm.
TEST_F(DreamRealmWindowTest, TheHudFortressBadgeShowsAndHidesWithTheFortressState) {
    DComponent* zy = Comp("main5", "zy");
    DComponent* jjc2 = Comp("yaosai", "jjc2");
    // Returns the effect id held in slot 1, or 0 when that slot is empty.
    auto effect = [](DComponent* c) {
        for (int i = 0; i < c->pListEffect->nCount; i++) {
            auto* e = static_cast<DCompEffect*>(c->pListEffect->pItems[i]);
            if (e->nSlot == 1) return e->nEffectID;
        }
        return 0;
    };
    player->starLv = 50;  // the star system has nothing to raise
    Cleared(1);
    Counter(1, 100);
    pMainMenu->Update();
    EXPECT_EQ(effect(zy), 0);
    EXPECT_EQ(effect(jjc2), 0);
    Counter(1, 99);
    pMainMenu->Update();
    EXPECT_EQ(effect(zy), 140);
    EXPECT_EQ(effect(jjc2), 271);
    player->level = 35;
    pMainMenu->Update();
    EXPECT_EQ(effect(zy), 0);
    player->starLv = 20;  // level 35 above stars 20: the star badge lights the button
    pMainMenu->Update();
    EXPECT_EQ(effect(zy), 140);
    // The star badge lights "zy" alone; "jjc2" answers to the dream realm, which level 35 keeps
    // dark.
    EXPECT_EQ(effect(jjc2), 0);
}

}  // namespace
