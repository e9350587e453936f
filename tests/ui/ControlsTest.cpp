/*
 * Drives the radio, check box, slider, progress and list controls without a renderer, by calling
 * the callbacks they install on their components. A test makes plain components, hands them to a
 * control, fires events or moves the test clock, and then reads the results back from the
 * component: sprite name, position, caption or text runs. The fixture owns the components and
 * outlives the controls, which are locals of the test bodies. Progress moves on only when Update
 * is called after the clock has been advanced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestClock.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlList.h"
#include "ui/CCtrlProgress.h"
#include "ui/CCtrlRadio.h"
#include "ui/CCtrlSlide.h"
#include "ui/DComponent.h"
#include "ui/SpecialTextCenter.h"

namespace {

// Delivers an event to a component's callback as its view does.
void Fire(DComponent* c, uint8_t event, int x = 0, int y = 0) {
    // Static, so the pointer given to the callback stays valid after Fire returns; the next Fire
    // overwrites the same event.
    static InterfaceEvent e;
    e = InterfaceEvent{x, y, event, c};
    // A failed ASSERT leaves Fire alone, not the calling test, but it does keep the null callback
    // from being called.
    ASSERT_NE(c->pfnEvent, nullptr);
    c->pfnEvent(&e, c->pEventParam);
}

class ControlsTest : public ::testing::Test {
protected:
    // The vector holds pointers, so the returned address stays good when later calls make the
    // vector grow.
    DComponent* Comp(const char* name, int x = 0, int y = 0, int w = 0, int h = 0) {
        comps.emplace_back(new DComponent(name));
        DComponent* c = comps.back().get();
        c->nX = x;
        c->nY = y;
        c->nW = w;
        c->nH = h;
        return c;
    }
    // Folds a null name into "", so a component that has no sprite compares the same either way.
    static std::string Spr(DComponent* c) { return c->szSprName ? c->szSprName : ""; }

    std::vector<std::unique_ptr<DComponent>> comps;
    TestClock clock;
};

}  // namespace

TEST_F(ControlsTest, RadioGroupMovesItsMarkOnAClick) {
    DComponent* items[3] = {Comp("r0"), Comp("r1"), Comp("r2")};
    CCtrlRadio radio(items, 3);
    EXPECT_EQ(Spr(items[0]), "BT_GOU.png");
    EXPECT_EQ(Spr(items[2]), "");
    // A press must not move the mark; the click that follows does.
    Fire(items[2], INTERFACE_EVENT_DOWN);
    EXPECT_EQ(radio.GetSel(), 0);
    Fire(items[2], INTERFACE_EVENT_CLICK);
    EXPECT_EQ(radio.GetSel(), 2);
    EXPECT_EQ(Spr(items[0]), "");
    EXPECT_EQ(Spr(items[2]), "BT_GOU.png");
    radio.SetSel(-1);
    for (DComponent* c : items) EXPECT_EQ(Spr(c), "");
}

TEST_F(ControlsTest, CheckBoxTogglesWhileEnabledInItsStyle) {
    DComponent* tick = Comp("tick");
    DComponent* sw = Comp("switch");
    CCtrlCheck a(tick, 0);
    CCtrlCheck b(sw, 1);
    EXPECT_EQ(Spr(tick), "");
    EXPECT_EQ(Spr(sw), "BT_KG2.png");
    Fire(tick, INTERFACE_EVENT_CLICK);
    Fire(sw, INTERFACE_EVENT_CLICK);
    EXPECT_TRUE(a.GetCheck());
    EXPECT_EQ(Spr(tick), "BT_CW_GOU.png");
    EXPECT_EQ(Spr(sw), "BT_KG.png");
    b.SetEnable(false);
    EXPECT_FALSE(sw->bEnable);
    // Fire bypasses any check a view might make, so it is the control itself that ignores the
    // click while disabled.
    Fire(sw, INTERFACE_EVENT_CLICK);
    EXPECT_TRUE(b.GetCheck());
    EXPECT_EQ(Spr(sw), "BT_KG.png");
    Fire(tick, INTERFACE_EVENT_UP);
    EXPECT_TRUE(a.GetCheck());
}

TEST_F(ControlsTest, SliderThumbFollowsTheFingerWithinTheTrack) {
    DComponent* bar = Comp("bar", 100, 50, 200, 10);
    DComponent* btn = Comp("btn", 0, 45, 20, 20);
    CCtrlSlide slide(bar, btn);
    // Starts at half: the thumb's centre is at 100 + 200 / 2 = 200, and its left edge half its
    // width less, 190.
    EXPECT_EQ(btn->nX, 190);
    EXPECT_EQ(slide.GetSlide(), 50);
    // Event x counts from the bar's left edge. -30 is held at 0, which puts the thumb at 100 - 10
    // = 90; 150 of 200 gives 75; 500 is held at 200.
    Fire(bar, INTERFACE_EVENT_DOWN, -30);
    EXPECT_EQ(btn->nX, 90);
    EXPECT_EQ(slide.GetSlide(), 0);
    Fire(bar, INTERFACE_EVENT_MOVE, 150);
    EXPECT_EQ(slide.GetSlide(), 75);
    Fire(bar, INTERFACE_EVENT_MOVE, 500);
    EXPECT_EQ(btn->nX, 290);
    EXPECT_EQ(slide.GetSlide(), 100);
    EXPECT_EQ(btn->nY, 45);
    // Values outside 0 to 100 are dropped, not clamped: clamping -1 would have left 0 here instead
    // of 100.
    slide.SetSlide(101);
    slide.SetSlide(-1);
    EXPECT_EQ(slide.GetSlide(), 100);

    DComponent* flat = Comp("flat", 100, 0, 0, 10);
    CCtrlSlide empty(flat, Comp("thumb", 0, 0, 20, 20));
    EXPECT_EQ(empty.GetSlide(), 0);  // a track without width
}

TEST_F(ControlsTest, ProgressCountsUpAndRollsOverToTheNewMaximum) {
    DComponent* bar = Comp("exp");
    CCtrlProgress p(bar);
    p.SetProgress(80, 100, 0);  // stored only
    EXPECT_EQ(bar->nProgress, 100);
    // The rise is 100 - 80 to fill the old bar plus 30 in the new one. At 300 of 1000 ms 15 is
    // added, giving 95; at 600 ms 30 is added, giving 110, which rolls over to 10 of 200.
    p.SetProgress(30, 200, 1000);  // a rise of 50 through the old maximum
    clock.advanceMs(300);
    p.Update();
    EXPECT_EQ(bar->nProgress, 95);
    EXPECT_EQ(bar->nProgressMax, 100);
    EXPECT_STREQ(bar->szCaption, "95/100");
    clock.advanceMs(300);
    p.Update();
    EXPECT_EQ(bar->nProgress, 10);
    EXPECT_EQ(bar->nProgressMax, 200);
    p.SetProgress(30, 200, 1000);  // the same target while it runs: no restart
    // Completes the original 1000 ms. A restart would be only 400 ms in and still short of 30.
    clock.advanceMs(400);
    p.Update();
    EXPECT_EQ(bar->nProgress, 30);
    EXPECT_EQ(p.nStart, 0u);
    EXPECT_STREQ(bar->szCaption, "30/200");
    p.bNoLabel = true;
    p.SetProgress(40, 200, 500);
    clock.advanceMs(500);
    p.Update();
    EXPECT_STREQ(bar->szCaption, " ");
    EXPECT_EQ(p.nValue, 40);

    struct Case {
        int rise;
        int ms;
    };
    for (Case c : {Case{100, 500}, Case{101, 1000}, Case{1001, 2000}}) {
        CCtrlProgress q(Comp("q"));
        // A time of -1 lets the control choose the duration from the size of the rise: 100 still
        // takes 500 ms, 101 already 1000.
        q.SetProgress(c.rise, 1, -1);
        EXPECT_EQ(q.nTime, c.ms) << c.rise;
    }
}

// The control panel hands the server's experience over as it came: the rise between any two
// values, and the rise plus the old maximum, are taken without overflow, and the bar draws
// between empty and full.
TEST_F(ControlsTest, ProgressOfExtremeServerValuesDrawsWithinTheBar) {
    DComponent* bar = Comp("exp");
    CCtrlProgress p(bar);
    // INT_MIN is written as a subtraction because 2147483648 does not fit an int before the minus
    // is applied.
    p.SetProgress(-2147483647 - 1, 100, 0);
    p.SetProgress(13, 100, 1000);  // 13 - INT_MIN
    // The true rise is 2147483661, past the int range, so it is held at the largest int.
    EXPECT_EQ(p.nAdd, 2147483647);
    // Four steps make 1200 ms, so the last check falls after the 1000 ms run has ended.
    for (int step = 0; step < 4; step++) {
        clock.advanceMs(300);
        p.Update();
        EXPECT_GE(bar->nProgress, 0) << step;
        EXPECT_LE(bar->nProgress, bar->nProgressMax) << step;
    }
    CCtrlProgress q(Comp("q"));
    q.SetProgress(2147483647, 2147483647, 0);
    // The difference alone is -4294967295, too wide for an int even though adding the old maximum
    // brings it back to INT_MIN.
    q.SetProgress(-2147483647 - 1, 5, 500);  // a fall, with the old maximum added
    clock.advanceMs(600);
    q.Update();
    EXPECT_GE(q.pComp->nProgress, 0);
    EXPECT_LE(q.pComp->nProgress, q.pComp->nProgressMax);
}

TEST_F(ControlsTest, ListDrawsCellsAtTheirColumnsAndIgnoresCellsOutside) {
    DComponent* link = Comp("list");
    link->byType = COMPONENT_LINK;
    link->pSText = new SpecialTextCenter();
    DComponent* heads[3] = {Comp("h0", 20), Comp("h1", 120), Comp("h2", 250)};
    CCtrlList list(link);
    list.SetRowCnt(heads, 3);
    // Index -1 goes into an empty list, 0 goes before it and 9 goes last, so the rows read a, b,
    // c.
    list.InsertItem("b", -1);
    list.InsertItem("a", 0);
    list.InsertItem("c", 9);  // past the rows: appended
    list.SetItemText(0, 2, "a2");
    list.SetItemText(1, 1, "b1");
    list.SetItemText(-1, 0, "x");
    list.SetItemText(0, -1, "x");
    list.SetItemText(3, 0, "x");
    list.SetItemText(0, 3, "x");
    // The list's address is just a handy non-null value to look for; of these four calls, the one
    // for row 2 alone may store it.
    list.SetItemData(-1, &list);
    list.SetItemData(5, &list);
    list.SetItemData(3, &list);  // the row count itself
    list.SetItemData(2, &list);
    ASSERT_EQ(list.pListRow->nCount, 3);
    for (int r = 0; r < 3; r++)
        EXPECT_EQ(static_cast<_CtrlListItem*>(list.pListRow->pItems[r])->pData, r == 2 ? &list : nullptr) << r;

    struct Run {
        std::string text;
        bool newLine;
        int x;
    };
    // Empty cells produce no run, so nine cells give five. Offsets count from the first head: 250
    // - 20 = 230 on top of 100000. A row's first cell opens a new line.
    const std::vector<Run> want = {{"a", true, 100000},  {"a2", false, 100230}, {"b", true, 100000},
                                   {"b1", false, 100100}, {"c", true, 100000}};
    xnList* runs = link->pSText->pListSText;
    ASSERT_EQ(runs->nCount, int(want.size()));
    for (int i = 0; i < runs->nCount; i++) {
        STextObj* o = static_cast<STextObj*>(runs->pItems[i]);
        EXPECT_EQ(o->nID, i);
        EXPECT_EQ(o->szText, want[i].text);
        EXPECT_EQ(o->bNewLine, want[i].newLine);
        EXPECT_EQ(o->nOffsetX, want[i].x);
        // With channels of at most 255, this sum is reached only when all three are full, which
        // means white.
        EXPECT_EQ(o->byR + o->byG + o->byB, 3 * 255);
    }
    EXPECT_TRUE(link->pSText->bChanged);
}
