#include "social/WindowFixture.h"

#include <string>
#include <vector>

#include "data/GameActivityCfg.h"
#include "state/ACDegreeCenter.h"
#include "state/StatePackets.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "windows/activity/ACDegreeMenu.h"

namespace {

using AC = ACDegreeCenter;

// The activity points over the client's daily-task table, fed through the center the
// player record made.
class DegreeWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        menu = pMainMenu->pACDegreeMenu;
        table = ActiveDegree::GetInstance();
        ASSERT_TRUE(menu && menu->pForm && menu->pFormTip && table);
        ASSERT_EQ(table->pTaskList->nCount, 2);  // 10 and 20 points
    }
    // The day's list: per task (variant, progress, done), and the claimed level.
    void Day(uint8_t claimed, const std::vector<std::vector<uint8_t>>& entries) {
        Bytes b;
        b.i32(int32_t(entries.size())).u8(claimed).u8(0);
        for (const auto& e : entries) b.u8(e[0]).u8(e[1]).u8(e[2]);
        PacketCopy p(AC::kGroup, AC::CMD_DEGREE, b);
        EXPECT_EQ(player->degreeCenter->PacketProcess(p.packet), 1);
        menu->Update();
    }
    std::string Caption(DComponent* c) { return c && c->szCaption ? c->szCaption : ""; }
    std::string Spr(const char* name) {
        DComponent* c = Comp("huoyue", name);
        return c && c->szSprName ? c->szSprName : "";
    }
    ACDegreeMenu* menu = nullptr;
    ActiveDegree* table = nullptr;
};

TEST_F(DegreeWindowTest, TasksBoxesAndTheClaimButtonFollowTheDay) {
    Day(0, {{0, 0, 0}, {0, 0, 0}});
    for (int i = 1; i <= 4; i++) {
        const std::string box = "xz" + std::to_string(i);
        EXPECT_EQ(Spr(box.c_str()), "MB_XIANGZI" + std::to_string(5 - i) + ".png") << box;
        EXPECT_EQ(Comp("huoyue", box.c_str())->nColorR, 127) << box;
    }
    EXPECT_EQ(Spr("lq"), "BT_LINGQU234_H.png");
    // Progress past the count shows the count; a done task shows green and counts its points.
    Day(0, {{0, 12, 0}, {0, 1, 1}});
    CCtrlFrame* list = menu->pForm->pFrame;
    ASSERT_EQ(list->GetFPCnt(), 2);
    EXPECT_EQ(Caption(list->GetFPComp(0, "name")), GbkText("击杀野怪(10/10)"));
    EXPECT_EQ(list->GetFPComp(0, "name")->nColorR, 244);
    EXPECT_EQ(Caption(list->GetFPComp(1, "name")), GbkText("通关地窟(已完成)"));
    EXPECT_EQ(list->GetFPComp(1, "name")->nColorG, 176);
    EXPECT_EQ(Caption(list->GetFPComp(1, "hy")), "+20");
    EXPECT_EQ(Caption(Comp("huoyue", "hyd")), "20");
    EXPECT_EQ(Comp("huoyue", "dt")->nProgress, 20);
    // 20 points reach the first box: ready at full tint, the button lit.
    EXPECT_EQ(Spr("xz1"), "MB_XIANGZI4.png");
    EXPECT_EQ(Comp("huoyue", "xz1")->nColorR, 255);
    EXPECT_EQ(Comp("huoyue", "xz2")->nColorR, 127);
    EXPECT_EQ(Spr("lq"), "BT_LINGQU234.png");
    // Claimed: the opened picture, the button dim again.
    Day(1, {{0, 12, 0}, {0, 1, 1}});
    EXPECT_EQ(Spr("xz1"), "MB_XIANGZI14.png");
    EXPECT_EQ(Spr("lq"), "BT_LINGQU234_H.png");
    // No redraw without new data.
    Comp("huoyue", "hyd")->SetCaption("x", 1);
    menu->Update();
    EXPECT_EQ(Caption(Comp("huoyue", "hyd")), "x");
}

TEST_F(DegreeWindowTest, TipsShowTheTaskOrTheRewardsAndGoFiresTheDestination) {
    Connect();
    Day(0, {{0, 0, 0}, {0, 0, 0}});
    DComponent* go = Comp("huoyuetip", "go");
    DComponent* no = Comp("huoyuetip", "no");
    menu->OpenTip(0);  // no destination
    EXPECT_FALSE(go->bVisible);
    EXPECT_EQ(no->nX, menu->nTipNoX - 100);
    EXPECT_EQ(std::string(no->szSprName), "BT_HY_QUEDING.png");
    EXPECT_EQ(Caption(Comp("huoyuetip", "txt")), GbkText("在野外击杀十只怪物"));
    menu->OpenTip(1);
    EXPECT_TRUE(go->bVisible);
    EXPECT_EQ(no->nX, menu->nTipNoX);
    // "go" taps the destination as the player would: here the team window's leave button.
    auto* task = static_cast<ActiveDegreeTask*>(table->pTaskList->pItems[1]);
    auto* chosen = static_cast<ActiveDegreeEntry*>(task->entries->pItems[0]);
    const std::string form = chosen->strForm, comp = chosen->strComp;
    chosen->strForm = "zudui";
    chosen->strComp = "tui";
    Click("huoyuetip", "go");
    chosen->strForm = form;
    chosen->strComp = comp;
    EXPECT_FALSE(menu->pFormTip->bOpened);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 29);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{3, 0, 0}));
    // The first box: 100 gold scaled by the level squared below 1000, then the item.
    player->level = 20;
    Click("huoyue", "xz1");
    EXPECT_TRUE(menu->pFormTip->bOpened);
    EXPECT_FALSE(go->bVisible);
    EXPECT_EQ(Caption(Comp("huoyuetip", "txt")), GbkText("金币 x 40000，小还丹 x 5"));
}

} // namespace
