#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiLayerFixture.h"
#include "core/DisplayGlobals.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlFrame.h"
#include "ui/CCtrlRadio.h"
#include "ui/CCtrlSlide.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/FormLayer.h"
#include "ui/InterfaceLayer.h"

namespace {

int g_rowIndex = -1;
std::string g_rowName;
void OnRow(int index, char* name) {
    g_rowIndex = index;
    g_rowName = name;
}

// The demo window as a window object builds it: page buttons as a radio group, a check
// box, a slider and a list of five rows made from the form's row template.
struct DemoMenu {
    explicit DemoMenu(DForm* f) : form(f) {
        DComponent* pages[2] = {f->GetComponent("page1"), f->GetComponent("page2")};
        radio.reset(new CCtrlRadio(pages, 2));
        check.reset(new CCtrlCheck(f->GetComponent("chk"), 0));
        slide.reset(new CCtrlSlide(f->GetComponent("bar"), f->GetComponent("btn")));
        frame = new CCtrlFrame(10, 100, 280, 90);
        f->pFrame = frame;
        DComponent* name = f->GetComponent("name");
        frame->InitFParts(f->GetComponent("row"), &name, 1);
        frame->SetFPCnt(5, false, false);
        for (int i = 0; i < 5; i++) frame->SetFPCompCaption(i, "name", "row", 0);
        frame->SetEvent(OnRow);
    }
    DForm* form;
    std::unique_ptr<CCtrlRadio> radio;
    std::unique_ptr<CCtrlCheck> check;
    std::unique_ptr<CCtrlSlide> slide;
    CCtrlFrame* frame;  // owned by the form
};

class DemoWindowTest : public UiLayerTest {
protected:
    DInterface* MakeInterface() override {
        engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_FIXTURES "/res");
        DInterface* ui = new DInterface("ui/Interface.IFP");
        engine::FileUtils::getInstance()->setResourceRoot(UI_FIXTURES);  // the pictures
        return ui;
    }
    void SetUp() override {
        UiLayerTest::SetUp();
        AddInterfaceLayer();
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        UiLayerTest::TearDown();
    }
    void Tap(int x, int y) {
        touches()->touchBegan(1, At(x, y));
        clock.advanceMs(80);
        touches()->touchEnded(1, At(x, y));
        clock.advanceMs(600);  // no double click with the next tap
        stepFrames(1);
    }
    // World point of an interface pixel of the demo form (corner at 100, 40).
    static engine::Vec2 At(int x, int y) { return engine::Vec2(float(100 + x), float(640 - 40 - y)); }
};

}  // namespace

TEST_F(DemoWindowTest, OpensDrawsAtItsPlaceAndScrollsItsList) {
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    DForm* form = pMainInterface->GetDForm("demo");
    ASSERT_NE(form, nullptr);
    DemoMenu menu(form);
    form->Open(4);  // slides in from the right
    stepFrames(1);
    FormLayer* layer = g_pLayerIF->GetFormLayer(form);
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->getPositionX(), 800);
    stepFrames(12);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(100, 600));
    EXPECT_EQ(layer->getContentSize(), engine::Size(300, 200));

    std::unique_ptr<engine::Image> frame = h.renderer->readFrame();
    ASSERT_TRUE(frame);
    const Rgba orange = rgba(255, 128, 0, 255), black = rgba(0, 0, 0, 255);
    engine::Vec2 p = At(150, 90);
    EXPECT_EQ(probe(*frame, int(p.x), int(p.y)), orange);  // inside the background
    p = At(2, 2);
    EXPECT_EQ(probe(*frame, int(p.x), int(p.y)), orange);
    p = At(298, 198);
    EXPECT_EQ(probe(*frame, int(p.x), int(p.y)), orange);
    p = At(-3, 100);
    EXPECT_EQ(probe(*frame, int(p.x), int(p.y)), black);  // left of the form
    p = At(100, 203);
    EXPECT_EQ(probe(*frame, int(p.x), int(p.y)), black);  // below it
    p = At(210, 60);
    EXPECT_EQ(probe(*frame, int(p.x), int(p.y)), rgba(255, 255, 0, 255));  // the icon

    // The list: five rows of 30 in a 90-high window; drag it up by 40 points.
    FrameLayer* list = layer->GetFrameLayer();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(menu.frame->pLayer, list);
    p = At(150, 160);
    touches()->touchBegan(1, p);
    for (int i = 1; i <= 4; i++) {
        clock.advanceMs(100);
        touches()->touchMoved(1, p + engine::Vec2(0, float(10 * i)));
    }
    touches()->touchEnded(1, p + engine::Vec2(0, 40));
    stepFrames(20);
    EXPECT_EQ(menu.frame->nScrollPos, 40);

    // Taps through its buttons and its list.
    EXPECT_EQ(menu.radio->GetSel(), 0);
    Tap(110, 25);  // page2
    EXPECT_EQ(menu.radio->GetSel(), 1);
    EXPECT_STREQ(form->GetComponent("page2")->szSprName, "BT_GOU.png");
    EXPECT_FALSE(menu.check->GetCheck());
    Tap(25, 65);  // the check box
    EXPECT_TRUE(menu.check->GetCheck());
    Tap(25, 65);
    EXPECT_FALSE(menu.check->GetCheck());
    Tap(135, 65);  // three quarters along the slider's track
    EXPECT_NEAR(menu.slide->GetSlide(), 75, 6);
    Tap(150, 175 - 40);  // the third row, the list being scrolled by 40
    EXPECT_EQ(g_rowIndex, 2);
    EXPECT_EQ(g_rowName, "row");

    // Closed by its close button with its effect: gone once the effect has run.
    Tap(285, 15);
    EXPECT_FALSE(form->bOpened);
    stepFrames(15);
    EXPECT_EQ(g_pLayerIF->GetFormLayer(form), nullptr);
    EXPECT_FALSE(form->bHasLayer);
    stepFrames(1);
    frame = h.renderer->readFrame();
    p = At(150, 90);
    EXPECT_EQ(probe(*frame, int(p.x), int(p.y)), black);
}

TEST_F(DemoWindowTest, AFrameShowsNothingWhileItsFormMoves) {
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    DForm* form = new DForm("cells");
    pMainInterface->pListForm->Add(form);
    form->nPosX = 100;
    form->nPosY = 40;
    form->nWidth = 300;
    form->nHeight = 200;
    CCtrlFrame* frame = new CCtrlFrame(0, 0, 300, 200);
    form->pFrame = frame;
    CCtrlFPart* part = new CCtrlFPart();
    part->pBase = new DComponent("cell");
    part->pBase->byType = COMPONENT_SSPR;
    part->pBase->pForm = form;
    part->pBase->SetViewSpr("HEAD.png");  // yellow, 20 x 20
    part->pBase->nX = 50;
    part->pBase->nY = 50;
    part->pBase->nW = 20;
    part->pBase->nH = 20;
    part->pFrame = frame;
    frame->pListPart->Add(part);
    form->Open(2);  // zooms in over 0.3 s
    stepFrames(3);
    std::unique_ptr<engine::Image> shot = h.renderer->readFrame();
    ASSERT_TRUE(shot);
    bool anyYellow = false;
    for (int y = 0; y < 640 && !anyYellow; y += 2)
        for (int x = 0; x < 960 && !anyYellow; x += 2) anyYellow = probe(*shot, x, y) == rgba(255, 255, 0, 255);
    EXPECT_FALSE(anyYellow);
    stepFrames(10);
    shot = h.renderer->readFrame();
    engine::Vec2 p = At(60, 60);
    EXPECT_EQ(probe(*shot, int(p.x), int(p.y)), rgba(255, 255, 0, 255));
    p = At(40, 60);
    EXPECT_EQ(probe(*shot, int(p.x), int(p.y)), rgba(0, 0, 0, 255));
}
