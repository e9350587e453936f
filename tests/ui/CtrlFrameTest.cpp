/*
 * Checks a frame that copies a template, one base component and its children, into numbered parts.
 * SetFPCnt builds and lays out the parts, or leaves them alone when the request is unchanged;
 * clicks on a part's components come back as part index and component name. Replaced parts go to
 * the global cache g_pListFPartCache, and DInterface::Update frees them from there once they are
 * old enough and no view points at them. The tests call component callbacks directly and set layer
 * and view pointers by hand, so nothing is drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/nodes/Node.h"
#include "support/TestClock.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

struct Tap {
    int index;
    std::string name;
};
std::vector<Tap> g_taps;
std::vector<Tap> g_tapsEx;
std::vector<int> g_advKinds;

// The name is copied into a string, so the record does not depend on the part that sent it.
void OnTap(int i, char* name) { g_taps.push_back({i, name}); }
void OnTapEx(int i, char* name, void*) { g_tapsEx.push_back({i, name}); }
void OnAdv(InterfaceEvent* ev, int, char*, void*) { g_advKinds.push_back(ev->byEvent); }

DComponent* Comp(const char* name, uint8_t type, int x, int y, int w, int h) {
    DComponent* c = new DComponent(name);
    c->byType = type;
    c->nX = x;
    c->nY = y;
    c->nW = w;
    c->nH = h;
    return c;
}

class CtrlFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_taps.clear();
        g_tapsEx.clear();
        g_advKinds.clear();
        g_nDFScreenPix = 1;
        ui = new DInterface(nullptr);
        base = Comp("cell", COMPONENT_SSPR, 300, 200, 80, 60);
        // Relative to the base at (300, 200) the icon sits at (10, 5) and the name at (50, 10);
        // these offsets are what the parts inherit.
        kids[0] = Comp("icon", COMPONENT_BUTTON, 310, 205, 40, 40);
        kids[1] = Comp("name", COMPONENT_SLAB, 350, 210, 30, 20);
        frame = new CCtrlFrame(0, 0, 500, 100);
        frame->nSpace = 10;
        frame->InitFParts(base, kids, 2);
    }
    void TearDown() override {
        // The frame goes before the interface and the template it was built from. The template
        // components are deleted here because the frame does not own them.
        delete frame;
        delete ui;
        delete base;
        delete kids[0];
        delete kids[1];
    }

    void Click(int part, const char* name, uint8_t kind = INTERFACE_EVENT_CLICK) {
        DComponent* c = frame->GetFPComp(part, name);
        ASSERT_TRUE(c);
        InterfaceEvent ev{0, 0, kind, c};
        // Labels carry no callback, so a click on one passes silently.
        if (c->pfnEvent) c->pfnEvent(&ev, c->pEventParam);
    }

    TestClock clock;
    DInterface* ui = nullptr;
    DComponent* base = nullptr;
    DComponent* kids[2] = {nullptr, nullptr};
    CCtrlFrame* frame = nullptr;
};

}  // namespace

TEST_F(CtrlFrameTest, PartsAreLaidOutFromTheTemplateAndTheCountIsKeptWhenUnchanged) {
    EXPECT_FALSE(base->bVisible);
    EXPECT_FALSE(kids[0]->bVisible);
    ASSERT_EQ(frame->SetFPCnt(5, true, false), 1);
    ASSERT_EQ(frame->GetFPCnt(), 5);
    for (int i = 0; i < 5; i++) {
        // Each part advances by its width plus the spacing, 80 + 10, after a lead of 5. Across the
        // axis it is centred: (100 - 60) / 2 = 20.
        EXPECT_EQ(frame->GetFPCompBase(i)->nX, 5 + 90 * i) << i;
        EXPECT_EQ(frame->GetFPCompBase(i)->nY, 20);
        EXPECT_TRUE(frame->GetFPComp(i, "icon")->bVisible);
    }
    EXPECT_EQ(frame->GetFPComp(2, "icon")->nX, 5 + 180 + 10);   // child keeps its offset
    EXPECT_EQ(frame->GetFPComp(2, "name")->nY, 30);
    EXPECT_EQ(frame->GetFPComp(2, "cell"), frame->GetFPCompBase(2));

    int tag = 42;
    EXPECT_EQ(frame->SetFPTag(3, &tag), 1);
    // Cleared by hand so that the check below shows the unchanged request did not raise it again.
    frame->bRebuild = false;
    EXPECT_EQ(frame->SetFPCnt(5, true, false), 0);
    EXPECT_EQ(frame->GetFPTag(3), &tag);
    EXPECT_FALSE(frame->bRebuild);

    // Looped: twice the parts; a change of direction rebuilds.
    EXPECT_EQ(frame->SetFPCnt(5, true, true), 1);
    EXPECT_EQ(frame->GetFPCnt(), 10);
    // The rebuild made new parts, so the tag set on the old part 3 is gone.
    EXPECT_EQ(frame->GetFPTag(3), nullptr);
    // The comparison is with the count asked for, 5, not with the ten parts that exist.
    EXPECT_EQ(frame->SetFPCnt(5, true, true), 0);
    EXPECT_EQ(frame->SetFPCnt(5, false, true), 1);
    EXPECT_EQ(frame->GetFPCompBase(1)->nY, 5 + 60 + 10);
    EXPECT_EQ(frame->GetFPCompBase(1)->nX, (500 - 80) / 2);

    // A longer part pushes the ones after it.
    frame->SetFPCnt(3, true, false);
    // Part 1 now takes 120 along the axis instead of 80, so part 2 moves from 185 to 225 once
    // ResetParts has run.
    frame->SetFPNewSpace(1, 120);
    frame->ResetParts();
    EXPECT_EQ(frame->GetFPCompBase(2)->nX, 5 + 80 + 10 + 120 + 10);

    // Invalid indexes do nothing.
    EXPECT_EQ(frame->GetFPComp(3, "icon"), nullptr);
    EXPECT_EQ(frame->GetFPComp(-1, "icon"), nullptr);
    EXPECT_EQ(frame->SetFPTag(3, &tag), 0);
    EXPECT_EQ(frame->GetFPComp(0, "nothing"), nullptr);
    frame->SetFPCompCaption(9, "name", "x", 0);
}

TEST_F(CtrlFrameTest, TapsArriveAsPartIndexAndComponentName) {
    frame->SetFPCnt(4, false, false);
    frame->SetEvent(OnTap);
    frame->SetEventEx(OnTapEx, nullptr);   // without a user value it is never called
    Click(2, "icon");
    ASSERT_EQ(g_taps.size(), 1u);
    EXPECT_EQ(g_taps[0].index, 2);
    EXPECT_EQ(g_taps[0].name, "icon");
    EXPECT_TRUE(g_tapsEx.empty());
    EXPECT_EQ(frame->GetFPComp(2, "name")->pfnEvent, nullptr);   // labels take no taps

    int user = 0;
    frame->SetEventEx(OnTapEx, &user);
    frame->SetEventAdv(OnAdv, &user);
    Click(1, "icon", INTERFACE_EVENT_DOWN);
    Click(1, "cell");
    // The advanced callback gets the press as well as the click; the other two hear of clicks
    // alone, which is why one tap is added below.
    EXPECT_EQ(g_advKinds, (std::vector<int>{INTERFACE_EVENT_DOWN, INTERFACE_EVENT_CLICK}));
    ASSERT_EQ(g_taps.size(), 2u);
    EXPECT_EQ(g_taps[1].name, "cell");
    ASSERT_EQ(g_tapsEx.size(), 1u);
    EXPECT_EQ(g_tapsEx[0].index, 1);

    // Page buttons queue a scroll of one page along the axis.
    frame->nPageSize = 300;
    InterfaceEvent click{0, 0, INTERFACE_EVENT_CLICK, nullptr};
    InterfaceEvent down{0, 0, INTERFACE_EVENT_DOWN, nullptr};
    MoveFrmLeft(&down, frame);
    // A press on a page button queues nothing.
    EXPECT_EQ(frame->nMoveY, 0);
    MoveFrmLeft(&click, frame);
    EXPECT_EQ(frame->nMoveY, 300);
    EXPECT_EQ(frame->byMoveMode, 200);
    MoveFrmRight(&click, frame);
    // The new request replaces the pending one; adding them would have given 0.
    EXPECT_EQ(frame->nMoveY, -300);
    // A refill drops pending scrolls.
    frame->SetFPCnt(6, false, false);
    EXPECT_EQ(frame->nMoveY, 0);
    EXPECT_EQ(frame->byMoveMode, 0);
}

TEST_F(CtrlFrameTest, ReleasedPartsLiveWhileAViewCanReachThem) {
    frame->SetFPCnt(2, true, false);
    DComponent* shown = frame->GetFPComp(0, "icon");
    int view = 0;
    // The address of a local int serves as a non-null marker for a view that still exists.
    shown->pView = &view;   // a view of the old frame layer still shows it
    frame->SetFPCnt(3, true, false);
    ASSERT_EQ(g_pListFPartCache->nCount, 2);

    clock.advanceMs(3000);
    ui->Update();
    // At exactly 3000 ms both parts are kept; release needs more than that, so one further
    // millisecond frees the part that has no view.
    EXPECT_EQ(g_pListFPartCache->nCount, 2);
    clock.advanceMs(1);
    ui->Update();
    ASSERT_EQ(g_pListFPartCache->nCount, 1);   // the part without a view is gone
    EXPECT_EQ(static_cast<CCtrlFPart*>(g_pListFPartCache->pItems[0])->GetDComp("icon"), shown);

    // A tap through the stale view reaches no frame.
    frame->SetEvent(OnTap);
    InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, shown};
    // The component outlives its part's link to the frame, so its callback can still be called and
    // must find no frame to report to.
    shown->pfnEvent(&ev, shown->pEventParam);
    EXPECT_TRUE(g_taps.empty());

    shown->pView = nullptr;   // the layer was rebuilt
    // A short step is enough: the part is already past the age limit, and the view was the last
    // thing holding it.
    clock.advanceMs(16);
    ui->Update();
    EXPECT_EQ(g_pListFPartCache->nCount, 0);
}

TEST_F(CtrlFrameTest, StepPositionNeedsALayerAndASize) {
    EXPECT_EQ(frame->GetStepPos(), 0);
    engine::Node layer;
    layer.setPositionX(-450);
    frame->pLayer = &layer;
    frame->bHorizontal = true;
    // Whole-number division: 450 / 500 is 0, so this is page 1, and 1000 / 500 + 1 makes page 3.
    EXPECT_EQ(frame->GetStepPos(), 450 / 500 + 1);
    layer.setPositionX(-1000);
    EXPECT_EQ(frame->GetStepPos(), 3);
    frame->nW = 0;   // a frame of no size has no pages
    EXPECT_EQ(frame->GetStepPos(), 0);
    // The layer is a local of this test, while the frame lives until TearDown and must not keep a
    // pointer to it.
    frame->pLayer = nullptr;
}
