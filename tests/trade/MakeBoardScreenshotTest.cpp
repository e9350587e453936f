#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "core/DisplayGlobals.h"
#include "data/MakeSkillConfig.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/Image.h"
#include "state/UserData.h"
#include "support/ClientResTree.h"
#include "support/HeadlessRenderer.h"
#include "support/TestClock.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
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

}  // namespace

// The client's board form with the board attached as the crafting window attaches it, drawn by
// the headless renderer: every cell shows the picture of its kind where the form puts the board.
TEST(MakeBoardScreenshotTest, TheBoardDrawsEveryTileInItsCellOnTheBoardForm) {
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    ClientResTree tree;
    TestClock clock;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(h.renderer.get());
    director->setFrameSize(engine::Size(960, 640));
    g_nDFScreenWidth = 960;
    g_nDFScreenHeight = 640;
    g_nDFScreenPix = 1;
    int (*rnd)() = MakeLayer::pfnRand;
    MakeLayer::pfnRand = &Kinds;
    for (const char* column : kColumns)
        for (int r = 0; column[r]; ++r) g_kinds.push_back(column[r] - '0');
    {
        pMainToopTip = new DToopTipCenter();
        auto ui = std::make_unique<DInterface>("ui/Interface.IFP");
        pMainInterface = ui.get();
        auto player = std::make_unique<UserData>();
        pChar = player.get();
        auto menu = std::make_unique<MainMenu>();
        pMainMenu = menu.get();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->stepFrame();
        g_pLayerIF = InterfaceLayer::create();
        scene->addChild(g_pLayerIF, 10, 2);

        MakeSkillTag forge;
        forge.target1 = 10;
        forge.target2 = 5;
        menu->pMakeSkillMenu->StartMake(&forge);
        for (int i = 0; i < 5; ++i) {
            director->stepFrame();
            menu->pMakeSkillMenu->Update();
        }
        MakeLayer* board = menu->pMakeSkillMenu->pMakeLayer;
        ASSERT_NE(board->getParent(), nullptr);
        EXPECT_EQ(board->getParent(), static_cast<engine::Node*>(g_pLayerIF->GetFormLayer(ui->GetDForm("zhizuo3"))));
        director->stepFrame();
        std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
        ASSERT_TRUE(frame);
        // The form's top left is (80, 20) on the screen; the board's lower left 43 to the right
        // and 585 down from it: world (123, 35).
        const Rgba colour[6] = {rgba(0xD8, 0x40, 0x40, 255), rgba(0x40, 0x80, 0xD8, 255), rgba(0x20, 0x50, 0x20, 255),
                                rgba(0x20, 0x20, 0x60, 255), rgba(0x60, 0x20, 0x20, 255), rgba(0x50, 0x50, 0x50, 255)};
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r) {
                const int kind = kColumns[c][r] - '0';
                EXPECT_EQ(probe(*frame, 123 + 90 * c + 45, 35 + 90 * r + 45), colour[kind]) << c << "," << r;
                EXPECT_EQ(probe(*frame, 123 + 90 * c + 2, 35 + 90 * r + 2), colour[kind]) << c << "," << r;
            }
        menu->pMakeSkillMenu->pCurMake = nullptr;
        director->reset();
        g_pLayerIF = nullptr;
        pMainMenu = nullptr;
        menu.reset();
        pChar = nullptr;
        player.reset();
        pMainInterface = nullptr;
        ui.reset();
        delete pMainToopTip;
        pMainToopTip = nullptr;
    }
    director->setRenderer(nullptr);
    MakeLayer::pfnRand = rnd;
}
