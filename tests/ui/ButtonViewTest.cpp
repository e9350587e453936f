#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ResManager.h"
#include "core/xnList.h"
#include "engine/nodes/ProgressTimer.h"
#include "ui/CObjButton.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "ui/ViewTest.h"
#include "world/CCEffectSprite.h"
#include "world/CCNumberSprite.h"
#include "world/EffectCenter.h"
#include "world/HandSignCmd.h"

namespace {

// Global because the event callback is a plain function; SetUp empties it, so no test sees
// another's events.
std::vector<int> g_events;
void Record(InterfaceEvent* ev, void*) { g_events.push_back(ev->byEvent); }

enum { DOWN = INTERFACE_EVENT_DOWN, UP = INTERFACE_EVENT_UP, CLICK = INTERFACE_EVENT_CLICK,
       DBL = INTERFACE_EVENT_DOUBLECLICK, MOVE = INTERFACE_EVENT_MOVE };

class ButtonViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        g_events.clear();
        g_pHandSign = &sign;
        form.byZOrder = 1;
        DComponent& c = Comp("btn", COMPONENT_BUTTON);
        c.pForm = &form;
        c.nW = 100;
        c.nH = 40;
        c.SetEvent(Record, nullptr);
        comp = &c;
        btn = Add(CObjButton::create(comp));
    }
    void TearDown() override {
        g_pHandSign = nullptr;
        // Tests point this at a DInterface on their own stack, which is gone by now.
        pMainInterface = nullptr;
        ViewTest::TearDown();
    }
    // The kinds used here are 0 for down, 1 for move, 2 for up and 3 for a cancelled touch.
    void Touch(int kind, int x = 10, int y = 10) { CObjButton::EventCallBack(kind, x, y, btn); }
    // The offsets move only the release, without a move event in between.
    void Tap(uint32_t holdMs = 50, int dx = 0, int dy = 0) {
        Touch(0);
        clock.advanceMs(holdMs);
        Touch(2, 10 + dx, 10 + dy);
    }

    HandSignCmd sign;
    DForm form{"f"};
    DComponent* comp = nullptr;
    CObjButton* btn = nullptr;
};

bool Same(const engine::Color3B& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

// An effect of the fixtures' sheet effect/5: passes of 200 ms, looptm of them (0 endless).
void AddEffect(EffectCenter& effects, int id, int looptm) {
    EffectObj* e = new EffectObj;
    e->id = id;
    e->plist = 5;
    e->looptm = looptm;
    e->costtime = 200;
    effects.pList->Add(e);
}

}  // namespace

TEST_F(ButtonViewTest, ClickNeedsAShortAndSmallTouch) {
    struct Case {
        uint32_t hold;
        int dx, dy;
        bool click;
    };
    // Both limits are exclusive: 999 ms clicks and 1000 does not, 29 points click and 30 do not.
    // Each axis counts alone, for 29 and -29 together are about 41 points apart and still click.
    const Case cases[] = {{999, 0, 0, true}, {1000, 0, 0, false}, {50, 29, -29, true},
                          {50, 30, 0, false}, {50, 0, 30, false}};
    for (const Case& c : cases) {
        g_events.clear();
        clock.advanceMs(2000);   // no double clicks between cases
        Tap(c.hold, c.dx, c.dy);
        // Down and up are raised however long or far the touch goes; only the click depends on the
        // limits.
        std::vector<int> want = {DOWN, UP};
        if (c.click) want.push_back(CLICK);
        EXPECT_EQ(g_events, want) << c.hold << " " << c.dx << " " << c.dy;
    }
}

TEST_F(ButtonViewTest, DoubleClickComesWithin499MsOfTheLastClick) {
    Tap(50);
    // The second tap's own hold counts too: 449 + 50 = 499 ms between the two releases.
    clock.advanceMs(449);   // 499 ms click to click
    Tap(50);
    // The double click comes before the second click and does not replace it.
    EXPECT_EQ(g_events, (std::vector<int>{DOWN, UP, CLICK, DOWN, UP, DBL, CLICK}));
    g_events.clear();
    clock.advanceMs(100);
    Tap(50);   // a third quick tap doubles again
    EXPECT_EQ(g_events, (std::vector<int>{DOWN, UP, DBL, CLICK}));
    g_events.clear();
    // With the hold of 50 ms this is the first gap that no longer doubles.
    clock.advanceMs(450);   // 500 ms
    Tap(50);
    EXPECT_EQ(g_events, (std::vector<int>{DOWN, UP, CLICK}));
}

TEST_F(ButtonViewTest, PressTintLocksModalFormsAndSilentButtons) {
    comp->SetSprColor(200, 100, 50);
    Touch(0);
    // The pressed tint is 60 percent of the component's own colour: 200, 100, 50 become 120, 60,
    // 30.
    EXPECT_TRUE(Same(btn->getColor(), 120, 60, 30));
    Touch(2);
    EXPECT_TRUE(Same(btn->getColor(), 200, 100, 50));

    g_events.clear();
    comp->SetLock(true);
    Tap();
    EXPECT_TRUE(g_events.empty());
    // A locked button shows half its colour, and its tap did not add the pressed tint.
    EXPECT_TRUE(Same(btn->getColor(), 100, 50, 25));
    comp->SetLock(false);

    DInterface ui(nullptr);
    pMainInterface = &ui;
    DForm modal("modal");
    ui.pModalForm = &modal;
    // The modal form lies above the button's form (10 over 1), so the down is held back, and
    // without a down there is no click.
    modal.byZOrder = 10;
    // A second's pause keeps an earlier click from turning this tap into a double click.
    clock.advanceMs(1000);
    Tap();
    EXPECT_EQ(g_events, (std::vector<int>{UP}));   // only the end of the touch gets through
    g_events.clear();
    // Now below the button's form, the modal form no longer holds the touch back.
    modal.byZOrder = 0;
    clock.advanceMs(1000);
    Tap();
    EXPECT_EQ(g_events, (std::vector<int>{DOWN, UP, CLICK}));
    // The touches below run without a modal form, and the pointer does not outlast modal, which is
    // destroyed before ui.
    ui.pModalForm = nullptr;

    // A cancelled touch undoes the tint and raises nothing more.
    g_events.clear();
    Touch(0);
    Touch(3);
    EXPECT_TRUE(Same(btn->getColor(), 200, 100, 50));
    EXPECT_EQ(g_events, (std::vector<int>{DOWN}));
    Touch(2);
    EXPECT_EQ(g_events, (std::vector<int>{DOWN, UP}));   // no click without a down

    // Without a callback: the tint, and nothing else.
    comp->SetEvent(nullptr, nullptr);
    g_events.clear();
    Touch(0);
    EXPECT_TRUE(Same(btn->getColor(), 120, 60, 30));
    Touch(2);
    EXPECT_TRUE(g_events.empty());
}

// Each of the four states that keep a button from its touches does so alone; a modal form
// holds it back from z-orders equal to its own too, but never holds back its own buttons.
TEST_F(ButtonViewTest, EachBlockingStateAndAModalFormOfEqualZOrderIgnoreTheTouch) {
    // In each setter true means blocked, which is why visible and enabled are passed inverted.
    const struct {
        const char* what;
        void (*set)(DComponent*, bool);
    } states[] = {
        {"locked", [](DComponent* c, bool on) { c->SetLock(on); }},
        {"no touch", [](DComponent* c, bool on) { c->bNoTouch = on; }},
        {"hidden", [](DComponent* c, bool on) { c->SetVisible(!on); }},
        {"disabled", [](DComponent* c, bool on) { c->SetEnable(!on); }},
    };
    for (const auto& st : states) {
        g_events.clear();
        clock.advanceMs(1000);
        st.set(comp, true);
        Tap();
        // Not even the up gets through here, unlike under a modal form.
        EXPECT_TRUE(g_events.empty()) << st.what;
        // Clearing the state and tapping again shows that it alone blocked the touch, and leaves
        // the component ready for the next one.
        st.set(comp, false);
        clock.advanceMs(1000);
        Tap();
        EXPECT_EQ(g_events, (std::vector<int>{DOWN, UP, CLICK})) << st.what;
    }

    DInterface ui(nullptr);
    pMainInterface = &ui;
    DForm modal("modal");
    modal.byZOrder = form.byZOrder;
    ui.pModalForm = &modal;
    g_events.clear();
    clock.advanceMs(1000);
    Tap();
    EXPECT_EQ(g_events, (std::vector<int>{UP}));
    ui.pModalForm = &form;  // the button's own form is modal
    g_events.clear();
    clock.advanceMs(1000);
    Tap();
    EXPECT_EQ(g_events, (std::vector<int>{DOWN, UP, CLICK}));
    ui.pModalForm = nullptr;
}

TEST_F(ButtonViewTest, HandSignsComeBeforeTheirMoveAndTapsCloseTips) {
    DToopTipCenter tips;
    pMainToopTip = &tips;
    tips.ShowInterfaceTip("message");
    ToopTip9Spr menu(0, 0, 100, 100, 0, "9spr2");
    tips.ShowPopMenus(&menu);
    Touch(0, 0, 0);
    // The down only asks the tip and the menu to close; both objects still exist and can be read.
    EXPECT_TRUE(static_cast<ToopTip9Spr*>(tips.pListTip->pItems[0])->bCloseReq);
    EXPECT_TRUE(menu.bCloseReq);
    // A move on the spot raises a plain move. The next one, 40 points to the right, raises the
    // hand sign first and then its move; at 40 points the release is no click.
    Touch(1, 0, 0);
    Touch(1, 40, 0);
    Touch(2, 40, 0);
    EXPECT_EQ(g_events, (std::vector<int>{DOWN, MOVE, INTERFACE_EVENT_HANDSIGN + 1, MOVE, UP}));
    // TearDown does not reset this pointer, and tips ends with the test.
    pMainToopTip = nullptr;
}

TEST_F(ButtonViewTest, CoolDownOverlayUnwindsAndGoes) {
    comp->SetViewSpr("skill1.png");
    comp->SetProgress(30, 60, "");
    ASSERT_TRUE(btn->pCoolDown);
    // The percentage is what remains of the whole: 30 of 60 is 50, and 15 of 60 below is 25.
    EXPECT_FLOAT_EQ(btn->pCoolDown->getPercentage(), 50);
    EXPECT_TRUE(Same(btn->pCoolDown->getSprite()->getColor(), 55, 55, 55));
    EXPECT_EQ(btn->pCoolDown->getZOrder(), 21);
    comp->SetProgress(15, 60, "");
    EXPECT_FLOAT_EQ(btn->pCoolDown->getPercentage(), 25);
    // Exactly 0 removes the overlay, while the next test expects a negative value to keep it at 0
    // percent.
    comp->SetProgress(0, 60, "");
    EXPECT_EQ(btn->pCoolDown, nullptr);
    comp->SetProgress(10, 0, "missing");   // a picture that is not there: no overlay
    EXPECT_EQ(btn->pCoolDown, nullptr);
}

// Cooldowns come from the server: a remaining time far past what 32 bits times 100 hold, or
// past its whole, unwinds a full circle; a negative one shows nothing left.
TEST_F(ButtonViewTest, CoolDownOverlayOfAnyServerValueStaysWithinTheCircle) {
    comp->SetViewSpr("skill1.png");
    // Percentages are whole numbers: 588036136 of 600000000 is 98.006 and must show as 98. The
    // lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const struct {
        int value, max;
        float percent;
    } cases[] = {{588036136, 600000000, 98}, {2147483647, 2147483647, 100}, {2147483647, 3, 100},
                 {-5, 60, 0}, {5, -60, 0}, {-2147483647 - 1, 2147483647, 0}};
    for (const auto& c : cases) {
        comp->SetProgress(c.value, c.max, "");
        ASSERT_TRUE(btn->pCoolDown) << c.value << "/" << c.max;
        EXPECT_FLOAT_EQ(btn->pCoolDown->getPercentage(), c.percent) << c.value << "/" << c.max;
    }
}

TEST_F(ButtonViewTest, SwipePicturesSlideAndReportTheNewSide) {
    comp->SetViewSpr("skill1.png");
    comp->SetTouchMoveSpr("prev.png", "next.png");
    ASSERT_TRUE(btn->pCurSpr && btn->pPrevSpr && btn->pNextSpr);
    EXPECT_FLOAT_EQ(btn->rcClip.size.width, 100);
    // The next picture waits one button width to the right, outside the clip.
    EXPECT_FLOAT_EQ(btn->pNextSpr->getPositionX(), 100);

    // 40 points left: everything slides back, no event.
    Touch(0, 50, 20);
    Touch(1, 10, 20);
    // The picture follows the finger: from 50 to 10 is -40.
    EXPECT_FLOAT_EQ(btn->pCurSpr->getPositionX(), -40);
    Touch(2, 10, 20);
    stepFrames(12);
    // Update clears the swipe pictures away once the slide has ended, so the frames must run
    // first.
    btn->Update();
    EXPECT_EQ(btn->pCurSpr, nullptr);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), int(INTERFACE_EVENT_TOUCHMOVE_NEXT)), 0);

    // The slide back removed the pictures, so they are set anew for the second swipe.
    comp->SetTouchMoveSpr("prev.png", "next.png");
    g_events.clear();
    Touch(0, 70, 20);
    Touch(2, 10, 20);   // 60 points left on a 100-point button
    btn->Update();       // still sliding
    ASSERT_TRUE(btn->pCurSpr);
    stepFrames(12);
    // Read before the Update that removes the picture: it has slid from 100 to 0 and fills the
    // button.
    EXPECT_FLOAT_EQ(btn->pNextSpr->getPositionX(), 0);
    btn->Update();
    // The event waits for the first Update after the slide, not for the release.
    EXPECT_EQ(g_events.back(), INTERFACE_EVENT_TOUCHMOVE_NEXT);
    EXPECT_EQ(btn->pNextSpr, nullptr);
}

TEST_F(ButtonViewTest, NumbersRiseAndEffectsPlayTheirLoops) {
    comp->AddNumEffect(-12, 0, 1);
    btn->Update();
    ASSERT_EQ(btn->pListNumSpr->nCount, 1);
    CCNumberSprite* n = static_cast<CCNumberSprite*>(btn->pListNumSpr->pItems[0]);
    EXPECT_EQ(n->getPosition(), engine::Vec2(50, 20));
    stepFrames(16);
    EXPECT_EQ(n->getPosition(), engine::Vec2(50, 100));
    btn->Update();
    EXPECT_EQ(btn->pListNumSpr->nCount, 0);

    ResManager sheets;  // current for this test
    auto refs = [&](int id) {
        xnList* list = sheets.pListRes[0];
        for (int i = 0; i < list->nCount; i++) {
            auto* obj = static_cast<_plistResObj*>(list->pItems[i]);
            if (obj->nID == id && std::string(obj->szPlist) == "effect/5.plist") return int(obj->nRefCnt);
        }
        return -1;
    };
    EffectCenter effects;
    AddEffect(effects, 1, 2);
    AddEffect(effects, 2, 0);

    comp->SetEffect(1, -1);   // one-shot, two passes
    comp->SetEffect(2, 3);    // standing in slot 3
    comp->SetEffect(77, -1);  // unknown: dropped
    btn->Update();
    ASSERT_EQ(btn->pListEffSpr->nCount, 2);
    EXPECT_EQ(comp->pListEffect->nCount, 1);   // only the standing slot entry stays
    EXPECT_EQ(refs(1), 1);  // each shown effect holds its sheet
    EXPECT_EQ(refs(2), 1);
    for (int i = 0; i < 20; i++) {
        stepFrames(1);
        btn->Update();
    }
    ASSERT_EQ(btn->pListEffSpr->nCount, 1);
    EXPECT_EQ(static_cast<CCEffectSprite*>(btn->pListEffSpr->pItems[0])->GetEffID(), 2);
    EXPECT_EQ(refs(1), 0);  // the finished one-shot let its sheet go
    CCEffectSprite* standing = static_cast<CCEffectSprite*>(btn->pListEffSpr->pItems[0]);
    standing->retain();
    comp->ClearEffect();
    btn->Update();
    EXPECT_EQ(btn->pListEffSpr->nCount, 0);
    // Gone with its actions: nothing keeps a detached sprite playing.
    EXPECT_EQ(standing->getParent(), nullptr);
    EXPECT_EQ(standing->getNumberOfRunningActions(), 0u);
    standing->release();
    EXPECT_EQ(refs(2), 0);

    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("effect/5.plist");
}

// End ticks are compared by difference, so a clock about to wrap neither ends an effect early
// nor keeps it for ever; a one-shot's end tick that never comes leaves it to its loops.
TEST_F(ButtonViewTest, EffectsEndAtTheirEndTickAcrossTheClockWrap) {
    ResManager sheets;  // current for this test
    EffectCenter effects;
    AddEffect(effects, 1, 2);
    AddEffect(effects, 2, 0);
    auto clockAt = [&](uint32_t tick) { clock.advanceMs(tick - clock.tickMs()); };
    auto shown = [&] { return btn->pListEffSpr->nCount; };
    for (const uint32_t wrap : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0u}) {
        SCOPED_TRACE(testing::Message() << std::hex << wrap);
        for (const uint32_t later : {999u, 1000u, 1001u}) {
            clockAt(wrap);
            comp->SetEffect(2, 3);
            btn->Update();
            ASSERT_EQ(shown(), 1);
            static_cast<CCEffectSprite*>(btn->pListEffSpr->pItems[0])->endTick = wrap + 1000;
            btn->Update();
            EXPECT_EQ(shown(), 1);
            clock.advanceMs(later);
            btn->Update();
            EXPECT_EQ(shown(), later < 1000 ? 1 : 0) << later;
            comp->ClearEffect();
            btn->Update();
        }
        clockAt(wrap);
        comp->SetEffect(1, -1);
        btn->Update();
        btn->Update();
        EXPECT_EQ(shown(), 1);
        for (int i = 0; i < 20 && shown() > 0; i++) {
            stepFrames(1);
            btn->Update();
        }
        EXPECT_EQ(shown(), 0);  // its two passes ended it
    }
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("effect/5.plist");
}
