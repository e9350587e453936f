/*
 * Drives forms and their on-screen layers frame by frame and compares the two sides: model objects
 * such as DForm and DComponent, and the nodes built for them. In most tests a form is opened or
 * closed as a request, and stepFrames then lets the interface layer serve it, so nothing may be
 * looked up on screen before a frame has run. Model y runs down from the top and stage y runs up
 * from the bottom of a 960 x 640 stage, so a form at (100, 50) has its corner at (100, 590). Taps
 * are given in stage points, and model changes are expected in the views after the next frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "UiLayerFixture.h"
#include "ui/CCtrlFrame.h"
#include "engine/base/FileUtils.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CBMFCaption.h"
#include "ui/CObjButton.h"
#include "ui/CObjCartoon.h"
#include "ui/CObjProgress.h"
#include "ui/CObjTextInput.h"
#include "ui/CSpBtnSprite.h"
#include "ui/CSpecialText.h"
#include "ui/SpecialTextCenter.h"
#include "ui/FormLayer.h"
#include "ui/TabMenuCtrl.h"

namespace {

using engine::Vec2;

class FormLayerTest : public UiLayerTest {};

// The tolerance absorbs float rounding left by moves and fades. A failure is reported at the lines
// in here, so a caller that loops over cases needs SCOPED_TRACE to tell which one failed.
void ExpectAt(engine::Node* n, float x, float y) {
    EXPECT_NEAR(n->getPositionX(), x, 0.01f);
    EXPECT_NEAR(n->getPositionY(), y, 0.01f);
}

}  // namespace

// The two conversions differ in their origin. With 2 pixels to a point, 101 becomes 50 by
// whole-number division; the interface layer takes y from the screen height, 320 - 50 / 2 = 295,
// while a frame layer counts down from its form's corner, so 51 becomes -25. The height is already
// in points and is not divided.
TEST_F(FormLayerTest, PointsOfTheInterfaceAndOfAForm) {
    g_nDFScreenHeight = 320;
    g_nDFScreenPix = 2;
    EXPECT_EQ(InterfaceLayer::PtIF2Stage(101, 50), Vec2(50, 295));
    EXPECT_EQ(FrameLayer::PtIF2Stage(101, 51), Vec2(50, -25));
    g_nDFScreenPix = 1;
    EXPECT_EQ(InterfaceLayer::PtIF2Stage(101, 50), Vec2(101, 270));
}

// The layer is made directly and added to the scene, without an interface layer or an open
// request, so the start position can be read before a frame has moved it. Off-screen starts follow
// from the form's size: effect 3 begins at -200, one form width left of the screen, and effect 5
// at 640 + 100 = 740, with the form's lower edge on the top of the screen.
TEST_F(FormLayerTest, EachOpenEffectStartsInPlaceAndEndsAtTheFormsCorner) {
    struct Case {
        int effect;
        Vec2 start;
        float startScale;
    };
    // A 200 x 100 form whose corner is at (100, 590) in the interface layer.
    const Case cases[] = {
        {1, Vec2(100, 590), 1},  {2, Vec2(200, 490), 0.1f}, {3, Vec2(-200, 590), 1}, {4, Vec2(960, 590), 1},
        {5, Vec2(100, 740), 1},  {6, Vec2(100, 1), 1},       {7, Vec2(100, 590), 1}, {9, Vec2(100, 590), 1},
    };
    DForm* form = Form("win", 100, 50, 200, 100);
    // Gives the layer a child, which the opacity checks below read as getChildren()[0]; without it
    // they would index an empty list.
    Comp(form, "icon", COMPONENT_SSPR, 10, 10, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // RunOpenEffect is given just the resting place, so the effect number has to be in the
        // form beforehand.
        form->byOpenEffect = uint8_t(c.effect);
        FormLayer* layer = FormLayer::create(form);
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        layer->RunOpenEffect(Vec2(100, 590));
        ExpectAt(layer, c.start.x, c.start.y);
        EXPECT_FLOAT_EQ(layer->getScale(), c.startScale);
        // Effect 7 neither moves nor scales the layer, so the fade shows in the opacity alone. The
        // child is checked as well, because a fade on the layer must also reach the views inside
        // it.
        if (c.effect == 7) {
            stepFrames(1);
            EXPECT_LT(layer->getOpacity(), 255);
            EXPECT_LT(layer->getChildren()[0]->getOpacity(), 255);
        }
        stepFrames(20);
        ExpectAt(layer, 100, 590);
        EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
        EXPECT_EQ(layer->getOpacity(), 255);
        EXPECT_EQ(layer->getChildren()[0]->getOpacity(), 255);
        // Being in place is not enough: an action still running could move or fade the layer
        // later.
        EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
        // Taken out so that the next case starts from a fresh layer for the same form.
        scene->removeChild(layer);
    }
}

// Close takes no effect number, so the layer leaves by the effect its form was opened with. The
// end points mostly mirror the starts of the open effects; effect 5 differs, as it leaves by a
// whole screen height, 590 + 640 = 1230, where opening starts at 740.
TEST_F(FormLayerTest, CloseEffectsEndOffScreenAndTheLayerGoes) {
    struct Case {
        int effect;
        Vec2 end;
        int framesToGo;  // frames after Close until the layer is removed, at most
    };
    const Case cases[] = {{1, Vec2(100, 590), 2}, {2, Vec2(200, 490), 12}, {3, Vec2(-200, 590), 12},
                          {4, Vec2(960, 590), 12}, {5, Vec2(100, 1230), 12}, {6, Vec2(100, 1), 12},
                          {7, Vec2(100, 590), 18}};
    AddInterfaceLayer();
    DForm* form = Form("win", 100, 50, 200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        form->Open(uint8_t(c.effect));
        // Lets the open effect finish first, so that the close effect starts from the resting
        // place.
        stepFrames(20);
        FormLayer* layer = g_pLayerIF->GetFormLayer(form);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(form->bHasLayer);
        EXPECT_EQ(form->pLayer, layer);
        layer->retain();  // kept to look at its end state after it is removed
        form->Close();
        int frames = 0;
        // The cap of 40 frames turns a layer that never goes into a failed check instead of an
        // endless loop.
        while (g_pLayerIF->GetFormLayer(form) && frames < 40) {
            stepFrames(1);
            frames++;
        }
        EXPECT_LE(frames, c.framesToGo);
        // Guards the other side of the limit: a layer dropped at once would also satisfy
        // framesToGo. Effect 1 has nothing to run and may go within 2 frames.
        if (c.effect != 1) EXPECT_GE(frames, 9);  // the effect ran before the layer went
        ExpectAt(layer, c.end.x, c.end.y);
        if (c.effect == 7) EXPECT_EQ(layer->getOpacity(), 0);
        EXPECT_EQ(layer->getParent(), nullptr);
        EXPECT_FALSE(form->bHasLayer);
        EXPECT_EQ(form->pLayer, nullptr);
        // Balances the retain above, once the last check on the removed layer is done.
        layer->release();
    }
}

// The box that is the modal form opens at once, even behind requests that wait for it.
TEST_F(FormLayerTest, AModalFormsOwnOpenRequestIsNotHeldBackByItself) {
    AddInterfaceLayer();
    DForm* bag = Form("bag", 0, 0, 100, 100);
    DForm* box = Form("msg", 300, 200, 100, 50);
    pMainInterface->pModalForm = box;  // a message box marks itself, then opens
    // The bag asks first, so the box's request stands second in the queue. Serving must pass over
    // the waiting bag to reach it, and the bag has to stay queued, not be lost.
    bag->Open(1);
    box->Open(1);
    stepFrames(1);
    EXPECT_TRUE(box->bHasLayer);
    EXPECT_FALSE(bag->bHasLayer);
    ASSERT_EQ(pMainInterface->pListOpenQueue->nCount, 1);
    EXPECT_EQ(pMainInterface->pListOpenQueue->pItems[0], bag);
    pMainInterface->pModalForm = nullptr;
}

TEST_F(FormLayerTest, OpenRequestsWaitBehindAModalFormAndKeepTheirOrder) {
    AddInterfaceLayer();
    DForm* box = Form("msg", 300, 200, 100, 50);
    DForm* bag = Form("bag", 0, 0, 100, 100);
    DForm* role = Form("role", 0, 0, 100, 100);
    box->Open(1);
    stepFrames(1);
    // Set after the box has its layer, so the two requests that follow are the ones that meet a
    // modal form.
    pMainInterface->pModalForm = box;
    bag->Open(4);
    role->Open(1);
    // Several frames, to show that the requests are really held and not merely late by one pass.
    stepFrames(5);
    EXPECT_FALSE(bag->bHasLayer);
    EXPECT_FALSE(role->bHasLayer);
    EXPECT_EQ(pMainInterface->pListOpenQueue->nCount, 2);

    box->Close();
    stepFrames(1);  // the modal mark is dropped and the queue served in order
    EXPECT_EQ(pMainInterface->pModalForm, nullptr);
    ASSERT_TRUE(bag->bHasLayer);
    ASSERT_TRUE(role->bHasLayer);
    EXPECT_EQ(pMainInterface->pListOpenQueue->nCount, 0);
    FormLayer* bagLayer = g_pLayerIF->GetFormLayer(bag);
    // The request kept its effect number while it waited: effect 4 comes in from x = 960 towards
    // 0, and after one frame the layer is still past 800.
    EXPECT_GT(bagLayer->getPositionX(), 800);  // its open effect runs
    // The closing box still has its layer in this frame, at index 0, so the two new ones follow at
    // 1 and 2 in the order they were asked for.
    ASSERT_EQ(g_pLayerIF->pListFormLayer->nCount, 3);
    EXPECT_EQ(g_pLayerIF->pListFormLayer->pItems[1], bagLayer);
    EXPECT_EQ(g_pLayerIF->pListFormLayer->pItems[2], g_pLayerIF->GetFormLayer(role));
}

// Two separate cases: open, close and open again before any frame has run, which must leave one
// layer, and opening while the old layer is still on its way out, which gives the form two layers
// for a while.
TEST_F(FormLayerTest, ReopeningWithinAFrameOrDuringTheCloseEffect) {
    AddInterfaceLayer();
    DForm* form = Form("win", 100, 50, 200, 100);
    form->Open(1);
    form->Close();
    form->Open(1);
    stepFrames(1);
    EXPECT_EQ(g_pLayerIF->pListFormLayer->nCount, 1);  // the second request only placed it

    // The form was opened with effect 1, which closes almost at once. Effect 4 keeps the old layer
    // alive long enough to overlap with the new one.
    form->byOpenEffect = 4;
    form->Close();
    stepFrames(2);  // closing, effect 4 running
    form->Open(4);
    stepFrames(1);
    ASSERT_EQ(g_pLayerIF->pListFormLayer->nCount, 2);
    FormLayer* fresh = static_cast<FormLayer*>(g_pLayerIF->pListFormLayer->pItems[1]);
    EXPECT_EQ(form->pLayer, fresh);
    // Outlasts the old layer's slide. Its removal must not clear pLayer and bHasLayer, which by
    // now describe the new layer.
    stepFrames(15);
    // The old layer went; the form still has the new one.
    EXPECT_EQ(g_pLayerIF->pListFormLayer->nCount, 1);
    EXPECT_EQ(g_pLayerIF->pListFormLayer->pItems[0], fresh);
    EXPECT_TRUE(form->bHasLayer);
    EXPECT_EQ(form->pLayer, fresh);
}

TEST_F(FormLayerTest, LeavingTheSceneClosesEveryFormAndDropsItsLayer) {
    AddInterfaceLayer();
    // Keeps the interface layer alive past its removal, since its list is read afterwards.
    g_pLayerIF->retain();
    DForm* a = Form("a", 0, 0, 50, 50);
    DForm* b = Form("b", 60, 0, 50, 50);
    a->Open(1);
    b->Open(1);
    stepFrames(1);
    ASSERT_TRUE(a->bHasLayer && b->bHasLayer);
    // No frame is stepped after this, so closing the forms and dropping their layers must both
    // happen during the removal itself.
    g_pLayerIF->removeFromParent();
    EXPECT_FALSE(a->bOpened || b->bOpened);
    EXPECT_FALSE(a->bHasLayer || b->bHasLayer);
    EXPECT_EQ(a->pLayer, nullptr);
    EXPECT_EQ(g_pLayerIF->pListFormLayer->nCount, 0);
    g_pLayerIF->release();
}

TEST_F(FormLayerTest, ComponentChangesReachTheViewsOnTheNextFrame) {
    AddInterfaceLayer();
    DForm* form = Form("win", 100, 50, 400, 300);
    DComponent* btn = Comp(form, "ok", COMPONENT_BUTTON, 20, 30, 80, 40);
    DComponent* icon = Comp(form, "icon", COMPONENT_SSPR, 200, 100, 20, 20);
    DComponent* held = Comp(form, "held", COMPONENT_BUTTON, 300, 100, 20, 20);
    held->bHoldPos = true;
    form->Open(1);
    stepFrames(1);
    FormLayer* layer = g_pLayerIF->GetFormLayer(form);
    ASSERT_NE(layer, nullptr);
    // A component's view carries the component's address as its tag, which is how a test gets from
    // model to node. The background picture would have the tag -1.
    engine::Node* btnView = layer->getChildByTag(reinterpret_cast<intptr_t>(btn));
    engine::Node* iconView = layer->getChildByTag(reinterpret_cast<intptr_t>(icon));
    ASSERT_TRUE(btnView && iconView);
    ExpectAt(btnView, 60, -50);  // alignment point: the centre
    EXPECT_EQ(layer->getChildByTag(-1), nullptr);  // no background picture

    btn->SetVisible(false);
    stepFrames(1);
    EXPECT_FALSE(btnView->isVisible());
    MyEventRect* r = static_cast<MyEventRect*>(layer->pListRect->pItems[0]);
    EXPECT_EQ(r->pUser, btnView);
    // A hidden button keeps its rectangle in the list but has it moved ten screen widths away,
    // 9600, so no touch can hit it.
    EXPECT_FLOAT_EQ(r->rect.origin.x, 9600);

    btn->SetVisible(true);
    btn->SetPos(40, 30, 0);
    // The last argument is a duration in milliseconds: 0 places the view on the next frame, 500
    // lets it glide there.
    icon->SetPos(300, 200, 500);
    held->SetPos(0, 0, 0);
    stepFrames(1);
    EXPECT_TRUE(btnView->isVisible());
    ExpectAt(btnView, 80, -50);
    EXPECT_FLOAT_EQ(r->rect.origin.x, 40);
    // Rectangles are kept relative to the form with the origin at the lower left, so the button at
    // y 30 with height 40 gives -(30 + 40) = -70.
    EXPECT_FLOAT_EQ(r->rect.origin.y, -70);
    EXPECT_LT(iconView->getPositionX(), 300);  // gliding over 0.5 s
    stepFrames(16);
    // The view's position is its centre: 300 + 20 / 2 = 310 and -(200 + 20 / 2) = -210.
    ExpectAt(iconView, 310, -210);
    // Held in place by its window; its touch rectangle follows the model.
    engine::Node* heldView = layer->getChildByTag(reinterpret_cast<intptr_t>(held));
    ExpectAt(heldView, 310, -110);
    MyEventRect* hr = static_cast<MyEventRect*>(layer->pListRect->pItems[1]);
    EXPECT_FLOAT_EQ(hr->rect.origin.x, 0);

    icon->byScaleYPer = 50;
    form->SetPos(10, 20, 0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(iconView->getScaleY(), 0.5f);
    // The percentage is a one-time request: the pass applies it as 0.5 and sets it back to 0,
    // while the view keeps its scale.
    EXPECT_EQ(icon->byScaleYPer, 0);
    ExpectAt(layer, 10, 620);

    // A text field's touch area follows its form and goes out of reach when hidden.
    DComponent* edit = Comp(form, "name", COMPONENT_EDIT, 50, 200, 100, 30);
    // The field was added after the layer had been built, so the form is closed and opened again
    // to get a layer that has a view for it.
    form->Close();
    stepFrames(2);
    form->Open(1);
    stepFrames(1);
    // Reopening made new nodes, so the layer and the icon's view are looked up again; the pointers
    // taken before belong to the old layer.
    layer = g_pLayerIF->GetFormLayer(form);
    iconView = layer->getChildByTag(reinterpret_cast<intptr_t>(icon));
    CObjTextInput* input = dynamic_cast<CObjTextInput*>(layer->getChildByTag(reinterpret_cast<intptr_t>(edit)));
    ASSERT_NE(input, nullptr);
    // Unlike a button's rectangle this one is in stage points: x is 10 + 50 = 60, and the lower
    // edge is 640 - 20 - 200 - 30 = 390. That is why moving the form by 10 must shift it to 70
    // further down.
    EXPECT_EQ(input->rcTouch, engine::Rect(60, 390, 100, 30));
    edit->byStyle = INPUT_TYPE_PSWD;
    edit->SetVisible(false);
    stepFrames(1);
    EXPECT_EQ(input->byInputType, INPUT_TYPE_PSWD);
    EXPECT_EQ(input->rcTouch.origin.x, 1920);
    edit->SetVisible(true);
    form->SetPos(20, 20, 0);
    stepFrames(1);
    EXPECT_EQ(input->rcTouch, engine::Rect(70, 390, 100, 30));

    icon->byAction = 24;  // a one-shot fade-out, run by the next pass
    stepFrames(1);
    EXPECT_EQ(icon->byAction, 0);
    stepFrames(20);
    EXPECT_EQ(iconView->getOpacity(), 0);
}

namespace {
// A frame of six 200 x 50 cells in a 200 x 100 window at (10, 20) of the form.
CCtrlFrame* SixCellFrame(DForm* form) {
    // The parts are stacked at y 0, 50, up to 250 in the frame's own coordinates, 300 pixels in
    // all. The window shows 100 of them, which leaves something to scroll.
    CCtrlFrame* frame = new CCtrlFrame(10, 20, 200, 100);
    form->pFrame = frame;
    for (int i = 0; i < 6; i++) {
        CCtrlFPart* part = new CCtrlFPart();
        part->pBase = new DComponent("cell");
        part->pBase->byType = COMPONENT_SSPR;
        part->pBase->pForm = form;
        part->pBase->nY = i * 50;
        part->pBase->nW = 200;
        part->pBase->nH = 50;
        part->pFrame = frame;
        frame->pListPart->Add(part);
    }
    return frame;
}
}  // namespace

TEST_F(FormLayerTest, AScrolledFrameReopensAtTheSameOffset) {
    AddInterfaceLayer();
    DForm* form = Form("list", 0, 0, 400, 400);
    CCtrlFrame* frame = SixCellFrame(form);
    form->Open(1);
    stepFrames(1);
    FrameLayer* fl = g_pLayerIF->GetFormLayer(form)->GetFrameLayer();
    ASSERT_NE(fl, nullptr);
    EXPECT_EQ(frame->pLayer, fl);
    // At rest the layer sits at the frame's place in the form, (10, -20). Scrolling raises its y,
    // so an offset of 120 puts it at -20 + 120 = 100.
    ExpectAt(fl, 10, -20);
    // 300 pixels of parts plus 50 of margin, in the frame's column.
    EXPECT_EQ(fl->rcLimit, engine::Rect(10, -120, 200, 350));
    // The visible window in stage points, with its lower edge at 640 - 20 - 100 = 520.
    EXPECT_EQ(fl->rcReal, engine::Rect(10, 520, 200, 100));
    EXPECT_EQ(fl->getChildrenCount(), 6u);

    frame->nMoveY = 120;  // a window scrolls the list by program
    frame->byMoveMode = 1;
    stepFrames(4);
    ExpectAt(fl, 10, 100);
    EXPECT_EQ(frame->nScrollPos, 120);

    form->Close();
    stepFrames(2);
    EXPECT_EQ(frame->pLayer, nullptr);
    form->Open(1);
    stepFrames(1);
    FrameLayer* again = g_pLayerIF->GetFormLayer(form)->GetFrameLayer();
    ASSERT_NE(again, nullptr);
    // The new layer takes its offset from nScrollPos. The pending move has to be 0 by now, or the
    // same 120 would be added a second time.
    ExpectAt(again, 10, 100);
    EXPECT_EQ(frame->nMoveX, 0);
    EXPECT_EQ(frame->nMoveY, 0);

    // A rebuild replaces the frame layer inside the open form, so pLayer must be that of the new
    // one and the flag must be cleared, or the list would be rebuilt on every pass.
    frame->bRebuild = true;  // the part count changed
    stepFrames(1);
    FrameLayer* rebuilt = g_pLayerIF->GetFormLayer(form)->GetFrameLayer();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(frame->pLayer, rebuilt);
    EXPECT_FALSE(frame->bRebuild);
}

TEST_F(FormLayerTest, APartThatLeftTheTemplatesPictureIsBuiltOutsideTheSharedBatchNode) {
    ScopedResourceRoot at(UI_FIXTURES);
    AddInterfaceLayer();
    DForm* form = Form("cells", 0, 0, 400, 400);
    DComponent* cell = Comp(form, "cell", COMPONENT_BUTTON, 10, 20, 64, 64);
    cell->szSprName = strdup("PLAIN.png");
    CCtrlFrame* frame = new CCtrlFrame(10, 20, 200, 300);
    form->pFrame = frame;
    frame->InitFParts(cell, nullptr, 0);
    frame->SetFPCnt(3, false, false);
    form->Open(1);
    stepFrames(1);
    DComponent* second = frame->GetFPCompBase(1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->pBatchNode, nullptr);  // all three show the template's picture
    // The window gives the second cell another picture, and the form closes and opens again:
    // the cell's layer is the new frame layer, not the batch node that went with the old one.
    second->SetViewSpr("HEAD.png");
    form->Close();
    // Waits until the old layer and its batch node are gone, so a pointer kept in the cell would
    // no longer refer to a live node.
    stepFrames(20);
    ASSERT_EQ(g_pLayerIF->GetFormLayer(form), nullptr);
    form->Open(1);
    stepFrames(1);
    EXPECT_EQ(second->pBatchNode, nullptr);
    ASSERT_NE(frame->GetFPCompBase(0)->pBatchNode, nullptr);
    // The first and third cells still show the template's picture and go on sharing one batch
    // node; the changed cell in between must not split them.
    EXPECT_EQ(frame->GetFPCompBase(0)->pBatchNode, frame->GetFPCompBase(2)->pBatchNode);
    auto* view = static_cast<engine::Node*>(second->pView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), frame->pLayer);
}

namespace {
int g_clicks = 0;
// A tap also produces down and up events; counting clicks alone makes one tap worth one. The
// counter outlives a test, so it is set to 0 before use.
void CountClick(InterfaceEvent* e, void*) {
    if (e->byEvent == INTERFACE_EVENT_CLICK) g_clicks++;
}
}  // namespace

TEST_F(FormLayerTest, AModalFormHoldsBackTheTouchesOfLowerForms) {
    AddInterfaceLayer();
    DForm* bag = Form("bag", 0, 0, 400, 300);
    DComponent* ok = Comp(bag, "ok", COMPONENT_BUTTON, 20, 20, 80, 40);
    ok->SetEvent(CountClick, nullptr);
    DForm* box = Form("msg", 500, 200, 200, 100);
    box->byZOrder = 10;
    DComponent* yes = Comp(box, "yes", COMPONENT_BUTTON, 10, 10, 60, 30);
    yes->SetEvent(CountClick, nullptr);
    bag->Open(1);
    box->Open(1);
    stepFrames(1);
    // Marked after both forms are on screen, since the bag's open request would otherwise wait
    // behind the box.
    pMainInterface->pModalForm = box;
    g_clicks = 0;
    // The bag's button spans x 20 to 100 and, from the top, y 20 to 60, so its centre on stage is
    // (60, 640 - 40 = 600).
    Tap(60, 600);  // the bag's button, under the modal box
    EXPECT_EQ(g_clicks, 0);
    Tap(540, 415);  // the box's own button
    EXPECT_EQ(g_clicks, 1);
    // Lets the double-click time pass, so that the next tap counts as a click of its own.
    clock.advanceMs(600);
    pMainInterface->pModalForm = nullptr;
    Tap(60, 600);
    EXPECT_EQ(g_clicks, 2);
}

namespace {
std::vector<std::string> g_clickedBy;
// The event's user pointer carries a name, so the list records both which button answered and in
// what order.
void NameClick(InterfaceEvent* e, void* user) {
    if (e->byEvent == INTERFACE_EVENT_CLICK) g_clickedBy.push_back(static_cast<const char*>(user));
}
}  // namespace

// The HUD and a window over it share a z-order: the form opened last is drawn on top and
// must take the touch, and the one below gets it back once the upper one is closed.
TEST_F(FormLayerTest, AmongFormsOfOneZOrderTheLastOpenedTakesTheTouch) {
    AddInterfaceLayer();
    DForm* hud = Form("hud", 0, 0, 400, 300);
    Comp(hud, "a", COMPONENT_BUTTON, 20, 20, 80, 40)->SetEvent(NameClick, const_cast<char*>("hud"));
    DForm* win = Form("win", 0, 0, 200, 100);
    Comp(win, "b", COMPONENT_BUTTON, 20, 20, 80, 40)->SetEvent(NameClick, const_cast<char*>("win"));
    // With different z-orders the outcome would follow from those instead, and the order of
    // opening would not be tested.
    ASSERT_EQ(hud->byZOrder, win->byZOrder);
    g_clickedBy.clear();
    hud->Open(1);
    stepFrames(1);
    win->Open(1);
    stepFrames(1);
    Tap(60, 600);
    win->Close();
    stepFrames(2);
    clock.advanceMs(600);
    Tap(60, 600);
    // The second opening must put the window back on top; the third tap tells this from a rule
    // that counts the first opening only.
    win->Open(1);
    stepFrames(1);
    clock.advanceMs(600);
    Tap(60, 600);
    EXPECT_EQ(g_clickedBy, (std::vector<std::string>{"win", "hud", "win"}));
}

namespace {
class PageTab : public TabMenuObj {
public:
    explicit PageTab(DForm* f) { pForm = f; }
};
}  // namespace

// The page buttons get no event here, so it is the tab group that must connect them. Both forms
// lie at the same place, and the tap hits page2 at x 100 + 80 + 30 = 210 and y 640 - (100 + 10 +
// 15) = 515.
TEST_F(FormLayerTest, TappedPageButtonsSwitchTabFormsOnScreen) {
    AddInterfaceLayer();
    DForm* forms[2] = {Form("tab0", 100, 100, 300, 200), Form("tab1", 100, 100, 300, 200)};
    for (DForm* f : forms) {
        Comp(f, "page1", COMPONENT_BUTTON, 10, 10, 60, 30);
        Comp(f, "page2", COMPONENT_BUTTON, 80, 10, 60, 30);
    }
    PageTab t0(forms[0]), t1(forms[1]);
    TabMenuObj* tabs[2] = {&t0, &t1};
    TabMenuCtrl group(tabs, 2);
    group.Open(1, 0);
    stepFrames(1);
    ASSERT_NE(g_pLayerIF->GetFormLayer(forms[0]), nullptr);
    Tap(210, 515);  // "page2" of the first tab
    stepFrames(2);
    EXPECT_EQ(g_pLayerIF->GetFormLayer(forms[0]), nullptr);
    FormLayer* shown = g_pLayerIF->GetFormLayer(forms[1]);
    ASSERT_NE(shown, nullptr);
    engine::Node* page1 = shown->getChildByTag(reinterpret_cast<intptr_t>(forms[1]->GetComponent("page1")));
    engine::Node* page2 = shown->getChildByTag(reinterpret_cast<intptr_t>(forms[1]->GetComponent("page2")));
    ASSERT_TRUE(page1 && page2);
    // Each tab form has its own pair of buttons, so the newly shown form must dim the page that is
    // not open and leave its own at full colour.
    EXPECT_EQ(page1->getColor(), engine::Color3B(127, 127, 127));
    EXPECT_EQ(page2->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(FormLayerTest, ALockedFormHandsADragToItsFrameAndScrollsByProgram) {
    AddInterfaceLayer();
    DForm* form = Form("list", 0, 0, 400, 400);
    form->bLock = true;
    CCtrlFrame* frame = SixCellFrame(form);
    frame->nPriority = -1;
    form->Open(1);
    stepFrames(1);
    FormLayer* layer = g_pLayerIF->GetFormLayer(form);
    ASSERT_NE(layer, nullptr);
    // Stage y 560 is 80 from the top, inside the frame's window of 20 to 120, so the form layer
    // has to pass the touch on to the frame.
    touches()->touchBegan(1, Vec2(100, 560));
    EXPECT_TRUE(layer->bFrameTouch);
    for (int i = 1; i <= 6; i++) {
        clock.advanceMs(70);
        touches()->touchMoved(1, Vec2(100, float(560 + 10 * i)));
    }
    touches()->touchEnded(1, Vec2(100, 620));
    EXPECT_FALSE(layer->bFrameTouch);
    stepFrames(20);
    EXPECT_EQ(frame->nScrollPos, 60);

    // Absolute: a window shows the row at 100 pixels.
    frame->nGoY = 100;
    // Mode 200 goes to an offset counted from the start of the list: -20 + 100 = 80. Added to the
    // 60 already scrolled, the same number would give 140.
    frame->byMoveMode = 200;
    stepFrames(20);
    EXPECT_EQ(frame->nGoY, 0);
    EXPECT_FLOAT_EQ(layer->GetFrameLayer()->getPositionY(), 80);
}

TEST_F(FormLayerTest, ACancelledTouchTakesThePressTintOff) {
    AddInterfaceLayer();
    DForm* bag = Form("bag", 0, 0, 400, 300);
    DComponent* ok = Comp(bag, "ok", COMPONENT_BUTTON, 20, 20, 80, 40);
    ok->SetEvent(CountClick, nullptr);
    bag->Open(1);
    stepFrames(1);
    engine::Node* view = g_pLayerIF->GetFormLayer(bag)->getChildByTag(reinterpret_cast<intptr_t>(ok));
    ASSERT_NE(view, nullptr);
    g_clicks = 0;
    touches()->touchBegan(1, Vec2(60, 600));
    // Makes sure that the press did tint the button; otherwise the colour check after the cancel
    // would pass without anything having been undone.
    EXPECT_NE(view->getColor(), engine::Color3B(255, 255, 255));
    touches()->touchCancelled(1);
    EXPECT_EQ(view->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_FALSE(g_bIFLayerClicked);
    EXPECT_EQ(g_clicks, 0);
}

TEST_F(FormLayerTest, AButtonHiddenWhenItsFormOpensIsOutOfReachUntilShown) {
    AddInterfaceLayer();
    DForm* bag = Form("bag", 0, 0, 400, 300);
    DComponent* ok = Comp(bag, "ok", COMPONENT_BUTTON, 20, 20, 80, 40);
    ok->SetEvent(CountClick, nullptr);
    ok->SetVisible(false);
    // With the change mark cleared the update pass has no reason to move the rectangle, so it must
    // be put out of reach while the layer is being built.
    ok->bChanged = false;  // as a window leaves it before the form first shows
    bag->Open(1);
    stepFrames(1);
    FormLayer* layer = g_pLayerIF->GetFormLayer(bag);
    MyEventRect* r = static_cast<MyEventRect*>(layer->pListRect->pItems[0]);
    EXPECT_GE(r->rect.origin.x, 960.0f * 2000 - 5);
    g_clicks = 0;
    Tap(60, 600);
    EXPECT_EQ(g_clicks, 0);
    // Showing the button has to bring back both the view and the real rectangle, although the
    // layer was built with the far one.
    ok->SetVisible(true);
    stepFrames(1);
    clock.advanceMs(600);
    Tap(60, 600);
    EXPECT_EQ(g_clicks, 1);
}

// A claim button that waits ignores touches and lets them through to what lies under it;
// once it answers a tap reaches it, however it stood when its form first showed.
TEST_F(FormLayerTest, AButtonIgnoringTouchesWhenItsFormOpensAnswersOnceItTakesThem) {
    AddInterfaceLayer();
    DForm* hud = Form("hud", 0, 0, 400, 300);
    Comp(hud, "under", COMPONENT_BUTTON, 20, 20, 80, 40)->SetEvent(NameClick, const_cast<char*>("under"));
    DForm* win = Form("win", 0, 0, 200, 100);
    DComponent* get = Comp(win, "get", COMPONENT_BUTTON, 20, 20, 80, 40);
    get->SetEvent(NameClick, const_cast<char*>("get"));
    // Set before the form opens, so the layer is built with the button already ignoring touches.
    // The rectangle must still come into use later, without the form being reopened.
    get->bNoTouch = true;
    g_clickedBy.clear();
    hud->Open(1);
    stepFrames(1);
    win->Open(1);
    stepFrames(1);
    Tap(60, 600);
    get->bNoTouch = false;
    // The flag is a plain field with no call to announce the change, so a frame is stepped to let
    // the layer pick it up.
    stepFrames(1);
    clock.advanceMs(600);
    Tap(60, 600);
    get->bNoTouch = true;
    stepFrames(1);
    clock.advanceMs(600);
    Tap(60, 600);
    EXPECT_EQ(g_clickedBy, (std::vector<std::string>{"under", "get", "under"}));
}

TEST_F(FormLayerTest, EachComponentTypeGetsItsView) {
    engine::FileUtils::getInstance()->setResourceRoot(UI_FIXTURES);  // the caption font
    AddInterfaceLayer();
    DForm* form = Form("all", 100, 40, 400, 300);
    struct Case {
        const char* name;
        uint8_t type;
    };
    // Two rows stand for components without a view: COMPONENT_DSPR, and the number 9, which must
    // be passed over without upsetting the rest of the form.
    const Case cases[] = {{"edit", COMPONENT_EDIT},   {"btn", COMPONENT_BUTTON}, {"spr", COMPONENT_SSPR},
                          {"bar", COMPONENT_PROGRESS}, {"dspr", COMPONENT_DSPR}, {"num", COMPONENT_SLAB},
                          {"anim", COMPONENT_CARTOON}, {"text", COMPONENT_LINK}, {"map", COMPONENT_MAPGUIDE},
                          {"odd", 9}};
    for (const Case& c : cases) {
        DComponent* comp = Comp(form, c.name, c.type, 10, 20, 120, 60);
        // A link's text lives in a separate object, which is attached before the form opens so
        // that the view has runs to work on.
        if (c.type == COMPONENT_LINK) comp->pSText = new SpecialTextCenter();
    }
    form->Open(1);
    stepFrames(1);
    FormLayer* layer = g_pLayerIF->GetFormLayer(form);
    ASSERT_NE(layer, nullptr);
    auto view = [&](const char* name) { return layer->getChildByTag(reinterpret_cast<intptr_t>(form->GetComponent(name))); };
    EXPECT_NE(dynamic_cast<CObjTextInput*>(view("edit")), nullptr);
    EXPECT_NE(dynamic_cast<CObjButton*>(view("btn")), nullptr);
    EXPECT_NE(dynamic_cast<CObjSSprite*>(view("spr")), nullptr);
    EXPECT_NE(dynamic_cast<CObjProgress*>(view("bar")), nullptr);
    EXPECT_EQ(view("dspr"), nullptr);
    EXPECT_NE(dynamic_cast<CBMFCaption*>(view("num")), nullptr);
    EXPECT_NE(dynamic_cast<CObjCartoon*>(view("anim")), nullptr);
    EXPECT_EQ(view("odd"), nullptr);

    // Rich text and the map guide work on the component's box on screen.
    CSpecialText* text = dynamic_cast<CSpecialText*>(view("text"));
    ASSERT_NE(text, nullptr);
    // The box in stage points: 100 + 10 = 110 across, and 640 - 40 - 20 - 60 = 520 for its lower
    // edge.
    EXPECT_EQ(text->rcReal, engine::Rect(110, 520, 120, 60));
    EXPECT_EQ(text->getContentSize(), engine::Size(120, 60));
    EXPECT_EQ(text->nBaseY, -20);
    CSpBtnSprite* map = dynamic_cast<CSpBtnSprite*>(view("map"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->rcClip, engine::Rect(110, 520, 120, 60));
    // Buttons and map guides take touches through the form layer: two rectangles.
    EXPECT_EQ(layer->pListRect->nCount, 2);

    DComponent* link = form->GetComponent("text");
    link->pSText->AddSText(1, 0, true, "abc", 255, 255, 255);
    EXPECT_TRUE(link->pSText->bChanged);
    stepFrames(1);
    EXPECT_FALSE(link->pSText->bChanged);  // the view rebuilt its runs
}
