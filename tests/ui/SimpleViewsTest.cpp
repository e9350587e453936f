/*
 * Drives the small views through the components they show: a component is given values before or
 * after its view is created, and the view's state is then read back. Values set early have to be
 * replayed by the view's creation, and later ones have to reach the live view through the
 * callbacks it leaves in the component. Cartoon sheets load off the frame thread, so those tests
 * finish the pending loads or step frames before they look. The map guide tests gather what the
 * view sends in one global list, which outlives each test and is therefore cleared before touches
 * are sent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/actions/Animate.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/render/ShaderProgram.h"
#include "support/EngineTest.h"
#include "ui/CBMFCaption.h"
#include "ui/CObjCartoon.h"
#include "ui/CObjProgress.h"
#include "ui/CSpBtnSprite.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/MyDragLayer.h"
#include "ui/ViewTest.h"

namespace {

class SimpleViewsTest : public ViewTest {};

// Holds copies, not pointers, so an event can still be checked after its sender has reused or
// dropped the original.
std::vector<InterfaceEvent> g_events;
void RecordEvent(InterfaceEvent* e, void*) { g_events.push_back(*e); }

}  // namespace

TEST_F(SimpleViewsTest, ProgressShowsValueMaximumAndHead) {
    DComponent& c = Comp("hp", COMPONENT_PROGRESS);
    c.SetViewSpr("BAR_HP.png");
    c.szSelectSpr = strdup("ui/HEAD.png");  // the head is named with its folder
    c.SetProgress(30, 60, nullptr);  // before the view exists
    // Creation has to pick up the 30 of 60 stored above: 30 / 60 gives 50 percent and the label
    // "30/60" without another call.
    CObjProgress* v = Add(CObjProgress::create(&c));
    EXPECT_EQ(c.pView, v);
    EXPECT_EQ(v->getType(), engine::ProgressTimer::Type::Bar);
    EXPECT_EQ(v->getMidpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(v->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(v->getPercentage(), 50.0f);
    EXPECT_EQ(v->pLabel->getString(), "30/60");
    EXPECT_EQ(v->pLabel->getPosition(), engine::Vec2(100, 10));

    c.SetProgress(30, 0, nullptr);  // a maximum of 0 counts as 100
    EXPECT_FLOAT_EQ(v->getPercentage(), 30.0f);
    EXPECT_EQ(v->pLabel->getString(), "30/100");
    c.SetProgress(5, 100, "\xD1\xAA");  // GBK label text
    EXPECT_EQ(v->pLabel->getString(), "\xE8\xA1\x80");
    ASSERT_NE(v->pHead, nullptr);
    // The bar is 200 wide, so 5 of 100 fills 10 pixels. The head is squeezed to the filled part
    // while that is narrower than itself, 10 / 20 = 0.5, and is full size from 20 pixels on.
    EXPECT_FLOAT_EQ(v->pHead->getScaleX(), 0.5f);  // e = 10 of a 20-wide head
    EXPECT_FLOAT_EQ(v->pHead->getPositionX(), 10.0f);
    EXPECT_TRUE(v->pHead->isVisible());
    c.SetProgress(150, 100, nullptr);
    EXPECT_FLOAT_EQ(v->getPercentage(), 100.0f);
    EXPECT_FLOAT_EQ(v->pHead->getScaleX(), 1.0f);
    c.SetProgress(0, 100, nullptr);
    EXPECT_FALSE(v->pHead->isVisible());
    c.SetProgress(-20, 100, nullptr);
    EXPECT_GE(v->pHead->getScaleX(), 0.0f);
    c.SetProgress(2147483647, 1, nullptr);  // a server value far past the maximum
    EXPECT_FLOAT_EQ(v->pHead->getScaleX(), 1.0f);

    DComponent& up = Comp("up", COMPONENT_PROGRESS);
    // Style 8 fills from the bottom upwards: the fixed point is the middle of the lower edge and
    // only the height changes. No head picture was named, so there is no head, and progress code
    // has to cope with a null pHead.
    up.byStyle = 8;
    CObjProgress* u = Add(CObjProgress::create(&up));
    EXPECT_EQ(u->getMidpoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(u->getBarChangeRate(), engine::Vec2(0, 1));
    EXPECT_EQ(u->pHead, nullptr);
    DComponent& round = Comp("cd", COMPONENT_PROGRESS);
    round.byStyle = 9;
    CObjProgress* r = Add(CObjProgress::create(&round));
    EXPECT_EQ(r->getType(), engine::ProgressTimer::Type::Radial);
    EXPECT_TRUE(r->isReverseDirection());
    // This component was never given a progress, so a fresh one reads as full, 100 of 100.
    EXPECT_EQ(r->pLabel->getString(), "100/100");
}

// The head of a bar of server values stays on the bar, 200 wide: between its start and its end.
TEST_F(SimpleViewsTest, ProgressHeadOfAnyServerValueStaysOnTheBar) {
    DComponent& c = Comp("hp", COMPONENT_PROGRESS);
    c.SetViewSpr("BAR_HP.png");
    c.szSelectSpr = strdup("ui/HEAD.png");
    CObjProgress* v = Add(CObjProgress::create(&c));
    ASSERT_NE(v->pHead, nullptr);
    // x is the filled length, value / max of 200, held between 0 and 200: 99 of 100 gives 198 and
    // 1 of 200 gives 1. Two negatives make a positive share, so -5 of -100 gives 10, while 5 of
    // -100 is below zero and gives 0. The extreme ints are there because multiplying them in int
    // arithmetic would overflow. The lowest is written as a subtraction since 2147483648 does not
    // fit an int.
    const struct {
        int value, max;
        float x;
    } cases[] = {{99, 100, 198},      {100, 100, 200},        {101, 100, 200},   {150, 100, 200},
                 {2147483647, 1, 200}, {-20, 100, 0},         {-2147483647 - 1, 1, 0},
                 {5, -100, 0},        {-5, -100, 10},         {1, 200, 1}};
    for (const auto& k : cases) {
        c.SetProgress(k.value, k.max, nullptr);
        EXPECT_FLOAT_EQ(v->pHead->getPositionX(), k.x) << k.value << "/" << k.max;
        EXPECT_GE(v->pHead->getScaleX(), 0.0f) << k.value << "/" << k.max;
        EXPECT_LE(v->pHead->getScaleX(), 1.0f) << k.value << "/" << k.max;
    }
}

TEST_F(SimpleViewsTest, CartoonLoopsByRestartingItsFinishedPass) {
    DComponent& c = Comp("fire", COMPONENT_CARTOON);
    // The 600 is the length of a whole pass in milliseconds, so six frames last 0.1 s each, and
    // the 200 is a scale in percent, giving 2.0.
    c.SetCartoonAction("cartoon/fire.plist", "walk", 600, 200, true);  // the sheet loads on demand
    CObjCartoon* v = Add(CObjCartoon::create(&c));
    // Off the frame thread: nothing shows until the sheet has arrived.
    EXPECT_EQ(v->pAnimate, nullptr);
    EXPECT_EQ(v->getTexture(), nullptr);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSheetLoaded("cartoon/fire.plist"));
    ASSERT_TRUE(finishAsyncLoads());
    ASSERT_NE(v->pAnimate, nullptr);
    EXPECT_EQ(v->pAnimate->getAnimation()->getFrames().size(), 6u);
    EXPECT_FLOAT_EQ(v->pAnimate->getAnimation()->getDelayPerUnit(), 0.1f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 2.0f);
    EXPECT_FALSE(v->isFlippedX());  // the view is built unmirrored
    EXPECT_EQ(v->getContentSize(), engine::Size(8, 8));

    stepFrames(3);  // the pass of 18 frames is under way, held by the engine too
    EXPECT_GT(v->pAnimate->getReferenceCount(), 1u);
    EXPECT_EQ(v->getNumberOfRunningActions(), 1u);
    int seenLast = 0, restarts = 0, previous = -1;
    // Sixty steps span about three passes of 18 frames, enough to see at least two restarts. A
    // restart must take the place of the finished pass and never run beside it, hence the check
    // for at most one action on every step.
    for (int i = 0; i < 60; i++) {
        stepFrames(1);
        int index = v->pAnimate->currentFrameIndex();
        if (index == 5) seenLast++;
        if (previous == 5 && index <= 0) restarts++;
        if (index >= 0) previous = index;
        EXPECT_LE(v->getNumberOfRunningActions(), 1u);
    }
    EXPECT_GE(restarts, 2);  // it keeps cycling
    EXPECT_GT(seenLast, 0);

    // A sheet that does not exist changes nothing but the running pass, which restarts.
    engine::Animate* old = v->pAnimate;
    // The 50 percent asked for here must not be applied, so the scale stays 2.0. The old pass is
    // stopped at once, which leaves no action running until a following frame starts the same
    // animation again.
    c.SetCartoonAction("cartoon/nosuch.plist", "run", 600, 50, true);
    EXPECT_EQ(v->pAnimate, old);
    EXPECT_EQ(v->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(v->getScaleX(), 2.0f);
    stepFrames(2);
    EXPECT_EQ(v->getNumberOfRunningActions(), 1u);

    // The sheet is loaded by now, so this takes effect without waiting: 300 ms over six frames is
    // 0.05 s each. The last argument mirrors a live view, though the same value left the view
    // unmirrored when it was created.
    c.SetCartoonAction("cartoon/fire.plist", "walk", 300, 100, true);
    EXPECT_TRUE(v->isFlippedX());
    EXPECT_FLOAT_EQ(v->pAnimate->getAnimation()->getDelayPerUnit(), 0.05f);
    c.SetCartoonAction("", "", 0, 100, false);  // an empty sheet stops it for good
    EXPECT_EQ(v->pAnimate, nullptr);
    EXPECT_EQ(v->getTexture(), nullptr);
    stepFrames(2);
    EXPECT_EQ(v->getNumberOfRunningActions(), 0u);
}

// Asked again while its sheet is on its way, a cartoon plays what it was asked last; one
// asked for another sheet meanwhile plays that; one let go meanwhile is not called.
TEST_F(SimpleViewsTest, CartoonWaitingForItsSheetPlaysWhatItWasAskedLast) {
    DComponent& a = Comp("a", COMPONENT_CARTOON);
    DComponent& b = Comp("b", COMPONENT_CARTOON);
    DComponent& gone = Comp("gone", COMPONENT_CARTOON);
    CObjCartoon* va = Add(CObjCartoon::create(&a));
    CObjCartoon* vb = Add(CObjCartoon::create(&b));
    CObjCartoon* vg = Add(CObjCartoon::create(&gone));
    a.SetCartoonAction("cartoon/fire.plist", "jump", 600, 100, false);
    a.SetCartoonAction("cartoon/fire.plist", "walk", 300, 100, false);
    b.SetCartoonAction("cartoon/fire.plist", "walk", 600, 100, false);
    b.SetCartoonAction("", "", 0, 100, false);  // cleared before the sheet came
    gone.SetCartoonAction("cartoon/fire.plist", "walk", 600, 100, false);
    // The load is still pending when this view leaves the scene, so its completion must not reach
    // the view. The pointer is not used again, since removal can free the object.
    vg->removeFromParent();
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->pendingAsync(), 1u);  // one load serves them all
    ASSERT_TRUE(finishAsyncLoads());
    // The first request would have given 0.1 s a frame, so 0.05 shows that the second one replaced
    // it.
    ASSERT_NE(va->pAnimate, nullptr);
    EXPECT_FLOAT_EQ(va->pAnimate->getAnimation()->getDelayPerUnit(), 0.05f);  // 300 ms over six frames
    EXPECT_EQ(vb->pAnimate, nullptr);
    EXPECT_EQ(vb->getTexture(), nullptr);
    // A sheet already loaded shows at once.
    DComponent& now = Comp("now", COMPONENT_CARTOON);
    CObjCartoon* vn = Add(CObjCartoon::create(&now));
    now.SetCartoonAction("cartoon/fire.plist", "walk", 600, 100, false);
    EXPECT_NE(vn->pAnimate, nullptr);
}

TEST_F(SimpleViewsTest, CartoonTakesTintLockAndShader) {
    DComponent& c = Comp("fire", COMPONENT_CARTOON);
    c.SetSprColor(200, 100, 51);
    c.SetLock(true);
    c.SetEnable(false);
    CObjCartoon* v = Add(CObjCartoon::create(&c));
    // A lock halves each colour channel in whole numbers: 200 becomes 100 and 51 becomes 25. Being
    // disabled shows separately, through the grey shader.
    EXPECT_EQ(v->getColor().r, 100);
    EXPECT_EQ(v->getColor().b, 25);
    EXPECT_EQ(v->getShaderProgram(), engine::ShaderProgram::grey());
    c.SetScale(0.5f, 3.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 3.0f);
    v->removeFromParent();
    stepFrames(1);
    // A component outlives its views, so a pointer or callback left behind would make the next
    // setter call into a view that is gone.
    EXPECT_EQ(c.pfnSetCartoon, nullptr);
    EXPECT_EQ(c.pView, nullptr);
}

TEST_F(SimpleViewsTest, MapGuidePassesEveryTouchRaw) {
    g_nDFScreenPix = 2;
    DInterface ui(nullptr);
    DInterface* saved = pMainInterface;
    pMainInterface = &ui;
    DForm form("minimap");
    form.byZOrder = 5;
    DForm modal("messagebox");
    modal.byZOrder = 100;
    DComponent& c = Comp("map", COMPONENT_MAPGUIDE);
    c.pForm = &form;
    c.SetEvent(RecordEvent, nullptr);
    // Neither being disabled nor being locked may stop the map's touches. The first argument of
    // the calls below is the phase: 0 down, 1 move, 2 up.
    c.SetEnable(false);
    c.SetLock(true);
    CSpBtnSprite* v = Add(CSpBtnSprite::create(&c));
    g_events.clear();
    CSpBtnSprite::EventCallBack(0, 10, 20, v);
    CSpBtnSprite::EventCallBack(1, 11, 21, v);
    CSpBtnSprite::EventCallBack(2, 12, 22, v);
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_EQ(g_events[0].byEvent, INTERFACE_EVENT_DOWN);
    EXPECT_EQ(g_events[1].byEvent, INTERFACE_EVENT_MOVE);
    EXPECT_EQ(g_events[2].byEvent, INTERFACE_EVENT_UP);
    // With two interface pixels to a point, the touch at 10, 20 is reported as 20, 40.
    EXPECT_EQ(g_events[0].nX, 20);  // interface pixels
    EXPECT_EQ(g_events[0].nY, 40);
    EXPECT_EQ(g_events[0].pComponent, &c);

    ui.pModalForm = &modal;  // a modal form above: only the end of a touch gets through
    g_events.clear();
    CSpBtnSprite::EventCallBack(0, 1, 1, v);
    CSpBtnSprite::EventCallBack(1, 1, 1, v);
    CSpBtnSprite::EventCallBack(2, 1, 1, v);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].byEvent, INTERFACE_EVENT_UP);
    modal.byZOrder = form.byZOrder;  // as high as the map's form: still held back
    CSpBtnSprite::EventCallBack(0, 1, 1, v);
    EXPECT_EQ(g_events.size(), 1u);
    // One below the map's form, at 4 against 5, the modal form no longer blocks, so a touch down
    // is reported again.
    modal.byZOrder = form.byZOrder - 1;
    CSpBtnSprite::EventCallBack(0, 1, 1, v);
    EXPECT_EQ(g_events.size(), 2u);
    modal.byZOrder = 100;
    // The map's own form is now the modal one. Its height equals itself, which would block by the
    // rule above, so it must be let through for being the same form.
    ui.pModalForm = &form;
    CSpBtnSprite::EventCallBack(0, 1, 1, v);
    EXPECT_EQ(g_events.size(), 3u);
    // The interface is a local of this test, so the global must stop pointing at it before it goes
    // out of scope.
    pMainInterface = saved;
}

TEST_F(SimpleViewsTest, MapGuideDrawsOnlyInsideItsBox) {
    engine::Renderer renderer(std::unique_ptr<engine::RenderBackend>(new engine::NullRenderBackend()));
    director()->setRenderer(&renderer);
    DComponent& c = Comp("map", COMPONENT_MAPGUIDE);
    c.SetViewSpr("Map/3/minmap.jpg");
    CSpBtnSprite* v = Add(CSpBtnSprite::create(&c));
    v->rcClip = engine::Rect(100.5f, 50, 30, 20);
    v->setPosition(engine::Vec2(110, 60));
    stepFrames(1);
    ASSERT_EQ(renderer.commands().size(), 1u);
    const engine::QuadCommand& q = renderer.commands()[0];
    EXPECT_TRUE(q.clipped);
    // The left edge of 100.5 is cut to the whole pixel 100. The extra parentheses keep the macro
    // from splitting the braces at their commas.
    EXPECT_EQ(q.clip, (engine::ClipRect{100, 50, 30, 20}));
    // The director must let go of the renderer before this local one is destroyed.
    director()->setRenderer(nullptr);
}

TEST_F(SimpleViewsTest, BitmapCaptionIgnoresAlignment) {
    DComponent& c = Comp("num", COMPONENT_SLAB);
    c.SetCaption("12", 0);
    CBMFCaption* v = Add(CBMFCaption::create(&c));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getString(), "12");
    EXPECT_EQ(v->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(v->glyphQuads().size(), 2u);
    float width = v->getContentSize().width;
    // Alignment 2 instead of 0 still leaves the anchor at the centre; only the text and its width
    // change.
    c.SetCaption("345", 2);
    EXPECT_EQ(v->getString(), "345");
    EXPECT_GT(v->getContentSize().width, width);
    EXPECT_EQ(v->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    v->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(c.pfnSetCaption, nullptr);
    c.SetCaption("9", 0);  // kept for the next view
    CBMFCaption* next = Add(CBMFCaption::create(&c));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getString(), "9");
}

TEST_F(SimpleViewsTest, MapGuideTouchesArriveThroughItsLayer) {
    g_bIFLayerClicked = false;
    DComponent& c = Comp("map", COMPONENT_MAPGUIDE);
    c.SetEvent(RecordEvent, nullptr);
    MyDragLayer* layer = Add(MyDragLayer::create());
    CSpBtnSprite* v = CSpBtnSprite::create(&c);
    layer->addChild(v);
    layer->AddRegEvent(engine::Rect(100, 100, 60, 40), v, CSpBtnSprite::EventCallBack, 105);
    g_events.clear();
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    touches->touchBegan(1, engine::Vec2(110, 130));
    touches->touchMoved(1, engine::Vec2(200, 130));  // beyond the box: still relative to it
    touches->touchEnded(1, engine::Vec2(200, 130));
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_EQ(g_events[0].byEvent, INTERFACE_EVENT_DOWN);
    // The grown box starts at 95, 95 and is 70 by 50. The touch at 110, 130 is 110 - 95 = 15 from
    // its left and 145 - 130 = 15 from its top, as y is counted downwards here. The move to 200
    // gives 200 - 95 = 105, past the width of 70 and not clamped.
    EXPECT_EQ(g_events[0].nX, 15);  // from the box grown by 5 on each side
    EXPECT_EQ(g_events[0].nY, 15);
    EXPECT_EQ(g_events[1].nX, 105);
    EXPECT_EQ(g_events[2].byEvent, INTERFACE_EVENT_UP);
    for (const InterfaceEvent& e : g_events) EXPECT_NE(e.byEvent, INTERFACE_EVENT_CLICK);
    EXPECT_FALSE(g_bIFLayerClicked);
}
