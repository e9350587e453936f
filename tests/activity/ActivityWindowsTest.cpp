/*
 * Checks rules of single activity windows: level limits, board registration, stage counters, the
 * wheel's range and the dragging of reward pictures. Most tests construct their own window on the
 * stack, set the player's level or counters and call the window directly; the fortress test also
 * looks at the windows of the main menu that its buttons open. Leaderboards need the global rank
 * center in place while they are constructed.
 */
#include "social/WindowFixture.h"

#include "state/ClientFlagCenter.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/GreenAwardMenu.h"
#include "windows/activity/GreenModeMenu.h"
#include "windows/activity/InviteAwardMenu.h"
#include "windows/activity/ManorAwardMenu.h"
#include "windows/activity/RankDamageAwardMenu.h"
#include "windows/activity/RankMenuCenter.h"
#include "windows/activity/RankMenuObj.h"
#include "windows/activity/TurntableMenu.h"
#include "windows/activity/WarRankMenu.h"

namespace {

using ActivityWindowsTest = WindowFixture;

TEST_F(ActivityWindowsTest, LeaderboardOpensFromLevelTwentyAndTintsItsOwnPages) {
    Connect();
    RankMenuCenter ranks;
    g_pRankMenuCenter = &ranks;
    char form[] = "bang3";
    RankMenuObj board(form, 2);
    // Needed only while the board registers itself; cleared so that no pointer to the local center
    // is left behind.
    g_pRankMenuCenter = nullptr;
    EXPECT_EQ(ranks.pObjs[2], &board);
    player->level = 19;
    EXPECT_FALSE(board.CheckCanOpen());
    player->level = 20;
    // The check also sends a request when it passes. Just one packet below shows that the refusal
    // at level 19 sent nothing.
    EXPECT_TRUE(board.CheckCanOpen());
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 204);
    EXPECT_EQ(sent[0].cmd, 3);
    EXPECT_TRUE(board.CheckColor(11));
    for (int k = 1; k <= 11; k++) {
        char name[8];
        std::snprintf(name, sizeof name, "page%d", k);
        // The board of type 2 keeps pages 3 and 7 at full red; the other nine are dimmed to 127.
        const int v = (k == 3 || k == 7) ? 255 : 127;
        EXPECT_EQ(Comp("bang3", name)->nColorR, v) << name;
    }
}

TEST_F(ActivityWindowsTest, RankCenterStoresBoardsByTypeAndIgnoresOthers) {
    RankMenuCenter ranks;
    g_pRankMenuCenter = &ranks;
    char form[] = "bang1";
    // Type 7 lies just past the types 0 to 6 that the leaderboards use.
    RankMenuObj board(form, 0), stray(form, 7);
    g_pRankMenuCenter = nullptr;
    EXPECT_EQ(ranks.pObjs[0], &board);
    for (RankMenuObj* obj : ranks.pObjs) EXPECT_NE(obj, &stray);
}

TEST_F(ActivityWindowsTest, DreamRealmShinesWhileAClearedStageCanBeTakenAgain) {
    GreenModeMenu dream;
    player->level = 36;
    EXPECT_FALSE(dream.CheckShine());  // no stage cleared
    // Stages are counted by flag 23; stage i's counter is dungeon 1000 + i.
    player->flagCenter->mapFlag[GreenModeMenu::kStageFlag] = 2;
    player->flagCenter->mapCPLimit[1001] = 100;
    // One below the limit of 100, which is enough to shine; at 100 both stages are used up.
    player->flagCenter->mapCPLimit[1002] = 99;
    EXPECT_TRUE(dream.CheckShine());
    player->flagCenter->mapCPLimit[1002] = 100;
    EXPECT_FALSE(dream.CheckShine());
    // Opens a stage again, so that only the level can explain the refusal that follows.
    player->flagCenter->mapCPLimit[1002] = 0;
    player->level = 35;
    EXPECT_FALSE(dream.CheckShine());
}

TEST_F(ActivityWindowsTest, FortressButtonsCheckLevelBeforeOpening) {
    FortMenu fort;
    // Too low for both buttons; 36 further down is enough for both.
    player->level = 29;
    Click("yaosai", "jjc");
    EXPECT_FALSE(menu->pWarRankMenu->pForm->bOpened);
    Click("yaosai", "jjc2");
    EXPECT_FALSE(menu->pGreenModeMenu->pForm->bOpened);
    player->level = 36;
    fort.Open();
    Click("yaosai", "jjc2");
    EXPECT_TRUE(menu->pGreenModeMenu->pForm->bOpened);
    EXPECT_FALSE(fort.pForm->bOpened);  // the dream realm replaces the hub
    Connect();
    Click("yaosai", "jjc");
    EXPECT_TRUE(menu->pWarRankMenu->pForm->bOpened);
}

TEST_F(ActivityWindowsTest, InvitationGiftsOpenFromLevelThirty) {
    InviteAwardMenu invite;
    player->level = 29;
    EXPECT_FALSE(invite.CheckCanOpen());
    player->level = 30;
    EXPECT_TRUE(invite.CheckCanOpen());
    char code[] = "ABC123";
    invite.SetInvInfo(code, 4, 2);
    EXPECT_STREQ(invite.szCode, "ABC123");
    EXPECT_EQ(invite.nInvited, 4);
}

TEST_F(ActivityWindowsTest, WheelPointerTurnsOnlyTowardsCellsOneToEight) {
    TurntableMenu wheel;
    ASSERT_NE(wheel.pPointer, nullptr);
    // The two neighbours of the valid range and the largest byte. None may start an action.
    for (unsigned char cell : {0, 9, 255}) {
        wheel.ActionStart(cell);
        EXPECT_EQ(wheel.pPointer->byAction, 0) << int(cell);
    }
    wheel.ActionStart(8);
    EXPECT_EQ(wheel.pPointer->byAction, TurntableMenu::kSpinAction);
    // Cell 8 is passed on as index 7, an integer carried in the pointer parameter.
    EXPECT_EQ(reinterpret_cast<intptr_t>(wheel.pPointer->pActionParam), 7);
}

TEST_F(ActivityWindowsTest, RewardPicturesHangFromTheirComponentsTopCentredWhereTheFormPutsThem) {
    ManorAwardMenu manor;
    GreenAwardMenu dream;
    RankDamageAwardMenu damage;
    // A second load of the interface file gives positions that the windows under test have not
    // touched.
    DInterface file("ui/Interface.IFP");
    const struct {
        DragShowMenu* menu;
        const char* form;
        const char* picture;
    } cases[] = {{&manor, "zhuangyuan2", "ui/MB_YS1.png"},
                 {&dream, "meng5", "ui/MB_MENG1.png"},
                 {&damage, "tumo", "ui/MB_TUMOJL.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const DComponent* placed = file.GetComponent(c.form, "z");
        DComponent* pic = c.menu->pPic;
        ASSERT_TRUE(placed && pic);
        EXPECT_EQ(pic->byType, COMPONENT_MAPGUIDE);
        EXPECT_STREQ(pic->szSprName, c.picture);
        EXPECT_EQ(pic->byAlignX, 1);
        EXPECT_EQ(pic->byAlignY, 0);
        // The picture's home is the component's place in the form, not a point moved by it.
        EXPECT_EQ(c.menu->nHomeX, placed->nX);
        EXPECT_EQ(c.menu->nHomeY, placed->nY);
        // Opening must leave the picture at its home.
        c.menu->Open();
        EXPECT_EQ(pic->nX, placed->nX);
        EXPECT_EQ(pic->nY, placed->nY);
    }
}

TEST_F(ActivityWindowsTest, RewardPictureDragsWithinItsFrame) {
    ManorAwardMenu award;
    ASSERT_NE(award.pPic, nullptr);
    // A picture 300 taller than the frame may move up by at most 300, which gives the range from
    // -300 to 0.
    award.nPicHeight = award.pPic->nH + 300;
    award.Open();
    EXPECT_EQ(award.pPic->nY, award.nHomeY);
    // Each move adds the change in y since the last event, then clamps. From 100 to 50 gives -50,
    // to 80 gives -20, to 200 would give 100 and stops at 0, to -400 would give -600 and stops at
    // -300.
    struct Step {
        uint8_t kind;
        int y;
        int expected;
    } steps[] = {
        {INTERFACE_EVENT_DOWN, 100, 0},     {INTERFACE_EVENT_MOVE, 50, -50},  // dragged up by 50
        {INTERFACE_EVENT_MOVE, 80, -20},                                      // down by 30
        {INTERFACE_EVENT_MOVE, 200, 0},                                       // never below its home
        {INTERFACE_EVENT_MOVE, -400, -300},                                   // never above the picture's end
        {INTERFACE_EVENT_UP, -400, -300},
    };
    for (const Step& s : steps) {
        InterfaceEvent ev{0, s.y, s.kind, award.pPic};
        DragShowMenu::DragEvent(&ev, &award);
        EXPECT_EQ(award.pPic->nY - award.nHomeY, s.expected) << int(s.kind) << " " << s.y;
    }
    // The release forgets the last y, so the next drag starts from its own press.
    EXPECT_EQ(award.nLastY, 0);
}

}  // namespace
