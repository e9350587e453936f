/*
 * Sends touches through the dispatcher to drag layers and checks which registered rectangle is
 * called, with what relative point, and whether the touch falls through to the world below. Record
 * appends each callback to g_hits, and the world delegate counts the touches no layer kept. The
 * shared latch g_bIFLayerClicked is set while a touch holds a registered rectangle and must be
 * released on end, cancel or removal of the layer. SetUp resets the latch, the screen scale and
 * the fit factors, since all of them are globals that affect the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/input/TouchDispatcher.h"
#include "support/EngineTest.h"
#include "ui/DComponent.h"
#include "ui/MyDragLayer.h"
#include "ui/SpecialTextCenter.h"

namespace {

struct Hit {
    std::string who;
    int event;
    int x;
    int y;
};
// Callbacks in order of delivery. A tap on a rectangle adds two entries, event 0 for the press and
// event 2 for the release; a move adds event 1.
std::vector<Hit> g_hits;

// The user value is read as a C string, so rectangles registered with this callback must pass a
// string.
void Record(int event, int x, int y, void* user) {
    g_hits.push_back({static_cast<const char*>(user), event, x, y});
}

// Stands for the world map below the UI: takes every touch it is offered.
class WorldDelegate : public engine::TouchDelegate {
public:
    bool onTouchBegan(engine::Touch*) override {
        began++;
        return true;
    }
    int began = 0;
};

class MyDragLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_hits.clear();
        g_bIFLayerClicked = false;
        g_nDFScreenPix = 1;
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        scene = runScene();
        // The world is asked after the layers, so its counter rises just for touches they refuse.
        director()->getTouchDispatcher()->addTargetedDelegate(&world, 1000, true);
    }
    void TearDown() override {
        // The delegate is a member of the fixture, so the dispatcher has to forget it before the
        // fixture goes away.
        director()->getTouchDispatcher()->removeDelegate(&world);
        EngineTest::TearDown();
    }

    MyDragLayer* AddLayer(int base, int z = 0) {
        MyDragLayer* l = MyDragLayer::create();
        l->nPriorityBase = base;
        scene->addChild(l, z);
        return l;
    }
    engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    void Tap(int id, float x, float y) {
        touches()->touchBegan(id, engine::Vec2(x, y));
        touches()->touchEnded(id, engine::Vec2(x, y));
    }

    engine::Scene* scene = nullptr;
    WorldDelegate world;
};

}  // namespace

TEST_F(MyDragLayerTest, HighestPriorityWinsAndLaterRegistrationBreaksTies) {
    MyDragLayer* l = AddLayer(3);
    l->AddRegEvent(engine::Rect(0, 0, 100, 100), (void*)"305", Record, 305);
    l->AddRegEvent(engine::Rect(50, 50, 100, 100), (void*)"301", Record, 301);
    l->AddRegEvent(engine::Rect(300, 0, 50, 50), (void*)"first", Record, 7);
    l->AddRegEvent(engine::Rect(300, 0, 50, 50), (void*)"second", Record, 7);
    // The point (75, 75) lies in both of the first two rectangles and goes to priority 305. The
    // point (140, 140) lies in the 301 one alone, and (320, 20) hits two equal rectangles of
    // priority 7, where the later one wins.
    Tap(1, 75, 75);
    Tap(1, 140, 140);
    Tap(1, 320, 20);
    // Three taps give two hits each, so indices 0, 2 and 4 are the presses.
    ASSERT_EQ(g_hits.size(), 6u);
    EXPECT_EQ(g_hits[0].who, "305");
    EXPECT_EQ(g_hits[2].who, "301");
    EXPECT_EQ(g_hits[4].who, "second");
    EXPECT_EQ(g_hits[0].event, 0);
    EXPECT_EQ(g_hits[1].event, 2);
    EXPECT_EQ(world.began, 0);
    EXPECT_FALSE(g_bIFLayerClicked);
}

TEST_F(MyDragLayerTest, RegistrationMarginAndChangedRectangle) {
    MyDragLayer* l = AddLayer(1);
    l->AddRegEvent(engine::Rect(100, 100, 40, 40), (void*)"btn", Record, 100);
    struct Case {
        float x, y;
        bool hit;
    };
    // At scale 1 registration grows the box by 5 on each side, from 100..140 to 95..145. Both ends
    // count as inside, so 94 and 146 miss.
    const Case grown[] = {{95, 95, true}, {145, 145, true}, {94, 120, false}, {120, 146, false}};
    for (const Case& c : grown) {
        g_hits.clear();
        Tap(1, c.x, c.y);
        EXPECT_EQ(!g_hits.empty(), c.hit) << c.x << "," << c.y;
    }
    // Relative point: from the grown rectangle's left and top edges, y downwards.
    g_hits.clear();
    // The offsets are 95.5 - 95 = 0.5 and 145 - 144.9 = 0.1, and both become 0 because the
    // fraction is dropped.
    Tap(1, 95.5f, 144.9f);
    ASSERT_EQ(g_hits.size(), 2u);
    EXPECT_EQ(g_hits[0].x, 0);
    EXPECT_EQ(g_hits[0].y, 0);

    // The entry is found by its user value; the result is 0 when none matches and 1 when the
    // rectangle was changed.
    EXPECT_EQ(l->ChgRegERect((void*)"nobody", engine::Rect(0, 0, 1, 1)), 0);
    EXPECT_EQ(l->ChgRegERect((void*)"btn", engine::Rect(200, 200, 40, 40)), 1);
    // A changed rectangle gets no margin: it spans exactly 200..240, so 199 and 241 miss.
    const Case exact[] = {{200, 200, true}, {240, 240, true}, {199, 220, false}, {220, 241, false}};
    for (const Case& c : exact) {
        g_hits.clear();
        Tap(1, c.x, c.y);
        EXPECT_EQ(!g_hits.empty(), c.hit) << c.x << "," << c.y;
    }
    // The margin shrinks with the interface scale: 5 / 2 = 2 points before, 10 / 2 = 5 more
    // in size, so the box reaches 143.
    g_nDFScreenPix = 2;
    // The margin is added at registration, so the new scale takes effect only when the rectangle
    // is registered again.
    l->ClearRegERect();
    l->AddRegEvent(engine::Rect(100, 100, 40, 40), (void*)"btn", Record, 100);
    const Case scaled[] = {{98, 98, true}, {97, 120, false}, {143, 143, true}, {143.5f, 120, false}};
    for (const Case& c : scaled) {
        g_hits.clear();
        Tap(1, c.x, c.y);
        EXPECT_EQ(!g_hits.empty(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(MyDragLayerTest, OneTouchAtATimeAcrossLayers) {
    MyDragLayer* top = AddLayer(10);
    MyDragLayer* below = AddLayer(2);
    top->AddRegEvent(engine::Rect(0, 0, 100, 100), (void*)"top", Record, 1000);
    below->AddRegEvent(engine::Rect(200, 0, 100, 100), (void*)"below", Record, 200);
    touches()->touchBegan(1, engine::Vec2(50, 50));
    EXPECT_TRUE(g_bIFLayerClicked);
    touches()->touchBegan(2, engine::Vec2(250, 50));  // second finger: refused by the UI
    touches()->touchBegan(3, engine::Vec2(60, 60));
    // Finger 3 is refused too, although it lies inside the top layer's own rectangle, because
    // finger 1 still holds the latch.
    EXPECT_EQ(world.began, 2);  // falls through to the world
    touches()->touchMoved(1, engine::Vec2(150, 20));
    touches()->touchEnded(1, engine::Vec2(150, 20));
    ASSERT_EQ(g_hits.size(), 3u);
    for (const Hit& h : g_hits) EXPECT_EQ(h.who, "top");
    // Moves stay relative to the active rectangle after the finger has left it.
    EXPECT_EQ(g_hits[1].event, 1);
    EXPECT_EQ(g_hits[1].x, 155);  // 150 - (0 - 5)
    EXPECT_EQ(g_hits[1].y, 85);   // (100 + 5) - 20
    EXPECT_FALSE(g_bIFLayerClicked);
    // With the latch released, the other layer can take a touch again.
    Tap(4, 250, 50);
    EXPECT_EQ(g_hits.back().who, "below");
}

TEST_F(MyDragLayerTest, LockedAndClickedLayersTakeBodyTouches) {
    MyDragLayer* clicked = AddLayer(5);
    clicked->bClicked = true;
    clicked->SetRealRect(engine::Rect(100, 100, 200, 100));
    clicked->AddRegEvent(engine::Rect(110, 110, 20, 20), (void*)"btn", Record, 500);
    // The point is inside the real rectangle (100..300 by 100..200) but outside the button's grown
    // box (105..135). The layer swallows it without any callback, so the world is not reached.
    Tap(1, 250, 150);  // background of the clicked form
    EXPECT_EQ(world.began, 0);
    EXPECT_TRUE(g_hits.empty());
    Tap(1, 400, 400);  // outside it: passes on
    EXPECT_EQ(world.began, 1);

    MyDragLayer* locked = AddLayer(7);
    locked->bLock = true;
    touches()->touchBegan(1, engine::Vec2(900, 600));  // anywhere at all
    EXPECT_FALSE(g_bIFLayerClicked);  // a body touch of a locked layer does not latch
    touches()->touchEnded(1, engine::Vec2(900, 600));
    // The count is still the 1 from the earlier outside tap, so the locked layer kept this touch
    // from the world.
    EXPECT_EQ(world.began, 1);
    EXPECT_TRUE(g_hits.empty());
}

TEST_F(MyDragLayerTest, RectanglesAreInTheLayersNodeSpace) {
    MyDragLayer* l = AddLayer(1);
    l->setPosition(engine::Vec2(300, 200));
    l->AddRegEvent(engine::Rect(10, -50, 40, 40), (void*)"btn", Record, 1);
    // The layer stands at (300, 200), so this point is (20, -30) in its space. The grown box
    // starts at x = 5, which gives 20 - 5 = 15.
    Tap(1, 320, 170);
    ASSERT_EQ(g_hits.size(), 2u);
    EXPECT_EQ(g_hits[0].x, 15);
    EXPECT_EQ(g_hits[0].y, 25);  // top edge -50 + 40 + 5, minus -30
    g_hits.clear();
    Tap(1, 20, -30);  // the same numbers as world points miss
    EXPECT_TRUE(g_hits.empty());
}

TEST_F(MyDragLayerTest, CancelAndExitReleaseTheLatch) {
    MyDragLayer* l = AddLayer(1);
    l->AddRegEvent(engine::Rect(0, 0, 100, 100), (void*)"btn", Record, 1);
    touches()->touchBegan(1, engine::Vec2(50, 50));
    // Cancel has to clear both the latch and the active rectangle; a latch left set would make the
    // layers refuse later touches.
    touches()->touchCancelled(1);
    EXPECT_FALSE(g_bIFLayerClicked);
    EXPECT_EQ(l->pActiveRect, nullptr);
    touches()->touchBegan(2, engine::Vec2(50, 50));
    EXPECT_TRUE(g_bIFLayerClicked);
    // The layer leaves the scene with a finger still down, so leaving must release the latch
    // itself instead of waiting for the touch to end.
    l->removeFromParent();
    EXPECT_FALSE(g_bIFLayerClicked);
}

TEST_F(MyDragLayerTest, RealRectFollowsTheScreenFit) {
    MyDragLayer* l = AddLayer(1);
    EXPECT_EQ(l->rcReal, engine::Rect(0, 0, 320, 320));
    nowRateW = 0.5f;
    l->SetRealRect(engine::Rect(100, 100, 200, 200));
    EXPECT_EQ(l->rcReal, engine::Rect(100, 100, 200, 200));  // only with both factors
    // With both factors nonzero, x and width are multiplied by nowRateW and y and height by
    // nowRateH: 100 * 0.5 = 50 and 200 * 2 = 400.
    nowRateH = 2.0f;
    l->SetRealRect(engine::Rect(100, 100, 200, 200));
    EXPECT_EQ(l->rcReal, engine::Rect(50, 200, 100, 400));
    nowRateW = nowRateH = 0;
}

TEST_F(MyDragLayerTest, MovePositionKeepsRichTextTouchAreasWithTheContent) {
    g_nDFScreenPix = 2;
    MyDragLayer* frame = AddLayer(1);
    DComponent link("txt");
    link.byType = COMPONENT_LINK;
    link.pSText = new SpecialTextCenter();
    link.nX = 41;
    link.nY = 21;
    link.nW = 100;
    link.nH = 60;
    DComponent plain("pic");
    MyDragLayer* text = MyDragLayer::create();
    MyDragLayer* other = MyDragLayer::create();
    // The child's tag carries the address of its component. MovePosition uses it to find the link
    // text whose touch area must move along, while the plain component's layer keeps its
    // rectangle.
    frame->addChild(text, 0, reinterpret_cast<intptr_t>(&link));
    frame->addChild(other, 0, reinterpret_cast<intptr_t>(&plain));
    engine::Node* foreign = engine::Node::create();
    frame->addChild(foreign, 0, 12345);  // a window's own node: its tag is no component
    engine::Rect before = other->rcReal;
    frame->MovePosition(engine::Vec2(10, 300));
    EXPECT_EQ(frame->getPosition(), engine::Vec2(10, 300));
    // At scale 2 integer division turns 41 into 20, 21 into 10 and 100 x 60 into 50 x 30. The
    // bottom edge is 300 - 10 - 30 = 260, since component y runs down and node y runs up.
    EXPECT_EQ(text->rcReal, engine::Rect(20 + 10, 300 - 10 - 30, 50, 30));
    EXPECT_EQ(other->rcReal, before);
}
