#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "data/MakeSkillConfig.h"
#include "engine/nodes/Node.h"
#include "engine/resources/Image.h"
#include "hud/HudFixture.h"
#include "hud/ScreenshotFixture.h"
#include "ui/FormLayer.h"
#include "ui/InterfaceLayer.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/MakeLayer.h"
#include "windows/trade/MakeSkillMenu.h"

namespace {

// Column by column, bottom to top: kinds 0 and 1 (the forging materials) in the first two
// columns, the four fillers in the others, in a pattern without runs.
std::deque<int> g_kinds;
int Kinds() {
    if (g_kinds.empty()) return 0;
    const int v = g_kinds.front();
    g_kinds.pop_front();
    return v;
}
const char* const kColumns[6] = {"010101", "101010", "232323", "323232", "454545", "545454"};

class MakeBoardScreenshotTest : public ScreenshotFixture<HudFixture> {};

}  // namespace

// The client's board form with the board attached as the crafting window attaches it, drawn by
// the headless renderer: every cell shows the picture of its kind where the form puts the board,
// its face in the kind's colour inside a gap that keeps it apart from its neighbours.
TEST_F(MakeBoardScreenshotTest, TheBoardDrawsEveryTileInItsCellOnTheBoardForm) {
    int (*rnd)() = MakeLayer::pfnRand;
    MakeLayer::pfnRand = &Kinds;
    for (const char* column : kColumns)
        for (int r = 0; column[r]; ++r) g_kinds.push_back(column[r] - '0');
    MakeSkillTag forge;
    forge.target1 = 10;
    forge.target2 = 5;
    menu->pMakeSkillMenu->StartMake(&forge);
    for (int i = 0; i < 5; ++i) {
        director()->stepFrame();
        menu->pMakeSkillMenu->Update();
    }
    MakeLayer* board = menu->pMakeSkillMenu->pMakeLayer;
    ASSERT_NE(board->getParent(), nullptr);
    EXPECT_EQ(board->getParent(), static_cast<engine::Node*>(g_pLayerIF->GetFormLayer(ui->GetDForm("zhizuo3"))));
    director()->stepFrame();
    std::unique_ptr<engine::Image> frame = Shot();
    ASSERT_TRUE(frame);
    // The form's top left is (80, 20) on the screen; the board's lower left 43 to the right
    // and 585 down from it: world (123, 35).
    const Rgba colour[6] = {rgba(0xD8, 0x40, 0x40, 255), rgba(0x40, 0x80, 0xD8, 255), rgba(0x20, 0x50, 0x20, 255),
                            rgba(0x20, 0x20, 0x60, 255), rgba(0x60, 0x20, 0x20, 255), rgba(0x50, 0x50, 0x50, 255)};
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            const int kind = kColumns[c][r] - '0';
            EXPECT_EQ(probe(*frame, 123 + 90 * c + 8, 35 + 90 * r + 45), colour[kind]) << c << "," << r;
            EXPECT_EQ(probe(*frame, 123 + 90 * c + 82, 35 + 90 * r + 45), colour[kind]) << c << "," << r;
            EXPECT_NE(probe(*frame, 123 + 90 * c + 1, 35 + 90 * r + 45), colour[kind]) << c << "," << r;
            EXPECT_NE(probe(*frame, 123 + 90 * c + 45, 35 + 90 * r + 45), colour[kind]) << c << "," << r;
        }
    menu->pMakeSkillMenu->pCurMake = nullptr;
    MakeLayer::pfnRand = rnd;
}
