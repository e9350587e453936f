/*
 * Drives text fields through the engine's own dispatchers: taps and keyboard events go in, and the
 * tests read back strText of the view, the string its text field shows and the text the component
 * hands out. These can differ, so each check picks one on purpose. Focus is shared through the
 * global g_pEditCaret, which holds the caret of the field being edited. Later tests follow the
 * scene as it rises for a focused field. The screen height must be set before a view is made,
 * because the view's touch area and keyboard line are worked out from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "support/EngineTest.h"
#include "support/GbkText.h"
#include "ui/CObjTextInput.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

namespace {

// The form is a member, so it outlives TearDown, which takes the views out of the scene while
// their components still exist.
class TextInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_nDFScreenPix = 1;
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        ime()->reset();
        ime()->setKeyboardHook([](bool) {});   // no simulated keyboard: the tests announce it
        scene = runScene();
    }
    void TearDown() override {
        if (scene) scene->removeAllChildren();
        ime()->reset();
        g_pEditCaret = nullptr;
        EngineTest::TearDown();
    }
    static engine::IMEDispatcher* ime() { return engine::IMEDispatcher::getInstance(); }

    // A component that already has this name is reused and only given a new style and place, so
    // independent fields need different names.
    DComponent* Edit(const char* name, int x, int y, uint8_t style) {
        DComponent* c = form.GetComponent(name);
        if (!c) {
            c = new DComponent(name);
            form.pListComp->Add(c);
        }
        c->byType = COMPONENT_EDIT;
        c->byStyle = style;
        c->pForm = &form;
        c->nX = x;
        c->nY = y;
        c->nW = 200;
        c->nH = 40;
        return c;
    }
    CObjTextInput* View(DComponent* c) {
        CObjTextInput* v = CObjTextInput::create(c);
        scene->addChild(v);
        return v;
    }
    // Touches count y from the bottom and components from the top, so a field at nY on a screen of
    // height H is hit between H - nY - 40 and H - nY.
    void Tap(float x, float y) {
        touches()->touchBegan(1, engine::Vec2(x, y));
        touches()->touchEnded(1, engine::Vec2(x, y));
    }
    void Type(const std::string& s) { ime()->dispatchInsertText(s.c_str(), s.size()); }
    void Back() { ime()->dispatchDeleteBackward(); }
    engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    static std::string Shown(CObjTextInput* v) { return v->pTextField->getString(); }

    DForm form{"f"};
    engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(TextInputTest, EachInputTypeTakesWhatItShould) {
    // A field at (100, 500) on a 640-high screen: touch area y 100 to 140.
    CObjTextInput* all = View(Edit("all", 100, 500, INPUT_TYPE_ALL));
    EXPECT_EQ(all->rcTouch, engine::Rect(100, 100, 200, 40));
    Tap(150, 120);
    ASSERT_TRUE(all->pTextField->isAttachedWithIME());
    EXPECT_EQ(all->pTextField->getPlaceHolder(), "");
    Type("ab");
    Type(IConvConvert_GBKToUTF8(GbkText("中").c_str()));
    // The keyboard delivers UTF-8 while the component hands out GBK: the character goes in as
    // three bytes and comes out as two. One Back must remove all of it.
    EXPECT_EQ(std::string(form.GetComponent("all")->GetEdit()), "ab" + GbkText("中"));
    Back();
    EXPECT_EQ(Shown(all), "ab");
    Type("\n");   // enter ends the editing
    EXPECT_FALSE(all->pTextField->isAttachedWithIME());

    CObjTextInput* num = View(Edit("num", 100, 300, INPUT_TYPE_NUM));
    num->SetInputText("0");
    Tap(150, 320);
    Type("7");
    EXPECT_EQ(Shown(num), "7");
    // The shown number loses its leading zero but strText keeps it, so 7 typed after 0 is 07
    // inside and 7 on the screen.
    EXPECT_EQ(num->strText, "07");
    Type("0");
    EXPECT_EQ(Shown(num), "70");
    num->SetInputText("0");
    Type("0");
    Type("x");
    EXPECT_EQ(num->strText, "0");   // a leading zero and letters are refused
    num->SetInputText("");
    Type("5");
    Back();
    EXPECT_EQ(Shown(num), "0");
    EXPECT_STREQ(num->GetInputText(), "");

    CObjTextInput* pswd = View(Edit("pswd", 100, 200, INPUT_TYPE_PSWD));
    Tap(150, 420);
    Type("abc");
    pswd->onDraw(pswd->pTextField);
    EXPECT_EQ(Shown(pswd), "***");
    Type("defghijklmnopqrst");
    pswd->onDraw(pswd->pTextField);
    // The mask stops at 12 stars while the text goes on: all 3 + 17 = 20 letters are stored.
    EXPECT_EQ(Shown(pswd), "************");
    EXPECT_STREQ(pswd->GetInputText(), "abcdefghijklmnopqrst");
    Back();
    EXPECT_EQ(pswd->strText, "abcdefghijklmnopqrs");

    CObjTextInput* none = View(Edit("none", 100, 100, INPUT_TYPE_NULL));
    none->SetInputText("keep");
    Tap(150, 520);
    EXPECT_EQ(g_pEditCaret, none->pCaret);
    Type("x");
    EXPECT_EQ(none->strText, "keep");
    Back();
    EXPECT_EQ(none->strText, "kee");
}

TEST_F(TextInputTest, WideTextsShowTheirTailOnWholeCharacters) {
    CObjTextInput* v = View(Edit("e", 100, 500, INPUT_TYPE_ALL));
    std::string gbk;
    for (int i = 0; i < 30; i++) gbk += GbkText("字");
    v->SetInputText(("a" + gbk).c_str());
    const std::string shown = Shown(v);
    // The 30 characters would take 60 / 2 * 3 = 90 bytes in UTF-8, so a shorter string proves that
    // at least one of them was cut, besides the leading a.
    EXPECT_LT(shown.size(), gbk.size() / 2 * 3);
    EXPECT_EQ(std::string(IConvConvert_UTF8ToGBK(shown.c_str())),
              gbk.substr(gbk.size() - std::string(IConvConvert_UTF8ToGBK(shown.c_str())).size()));
    EXPECT_EQ(std::string(v->GetInputText()), "a" + gbk);

    // Typing into a too-wide field drops as much from the front as was typed.
    Tap(150, 120);
    Type(IConvConvert_GBKToUTF8(GbkText("字").c_str()));
    ASSERT_GT(v->GetTextWidth(), 200);
    const std::string before = Shown(v);
    Type("z");
    // Removing just the one byte that z adds would split the first character, so its full three
    // UTF-8 bytes go.
    EXPECT_EQ(Shown(v), before.substr(3) + "z");   // one whole character went
    EXPECT_EQ(v->strText.back(), 'z');
}

TEST_F(TextInputTest, FocusMovesBetweenFieldsAndTheSceneClearsTheKeyboard) {
    g_nDFScreenHeight = 320;
    // nKeyboardLine = 320 - 130 - 40 - 50 = 100, below the limit 160.
    CObjTextInput* low = View(Edit("low", 100, 130, INPUT_TYPE_ALL));
    CObjTextInput* high = View(Edit("high", 100, 20, INPUT_TYPE_ALL));
    EXPECT_EQ(low->nKeyboardLine, 100);
    Tap(150, 170);
    ASSERT_EQ(g_pEditCaret, low->pCaret);
    EXPECT_FLOAT_EQ(low->pCaret->getPositionX(), -100);
    stepFrames(8);
    // The limit is 320 / 2 = 160 and the field's line lies at 100, so the scene rises by 60 before
    // a keyboard size is known.
    EXPECT_FLOAT_EQ(scene->getPositionY(), 60);

    engine::KeyboardNotificationInfo info;
    info.end = engine::Rect(0, 0, 960, 230);
    ime()->dispatchKeyboardWillShow(info);
    stepFrames(8);
    // The reported keyboard height of 230 takes the place of that limit: 230 - 100 = 130.
    EXPECT_FLOAT_EQ(scene->getPositionY(), 130);

    // The tap is aimed at the field's place in the unmoved scene, 320 - 20 - 40 = 260 to 300,
    // although the scene now stands 130 higher.
    Tap(150, 280);   // the second field takes the caret
    EXPECT_EQ(g_pEditCaret, high->pCaret);
    EXPECT_EQ(low->pCaret->getPositionX(), 30000);

    Tap(900, 10);   // outside every field
    EXPECT_EQ(g_pEditCaret, nullptr);
    EXPECT_EQ(low->pCaret->getPositionX(), 30000);
    EXPECT_EQ(high->pCaret->getPositionX(), 30000);
    EXPECT_EQ(ime()->attachedDelegate(), nullptr);
    stepFrames(8);
    EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
}

// Focusing keeps the field's line below a limit of 300 points on screens higher than 599
// and of half the height on lower ones.
TEST_F(TextInputTest, TheSceneMovesUpToALimitThatChangesAbove599) {
    // Both fields have their line at 20: 600 - 490 - 40 - 50 and 599 - 489 - 40 - 50. The limit is
    // 300 for the first, which leaves 280, and 599 / 2 = 299 in whole numbers for the second,
    // which leaves 279.
    const struct {
        int height, y;
        float moved;
    } cases[] = {{600, 490, 280}, {599, 489, 279}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        g_nDFScreenHeight = c.height;
        CObjTextInput* v = View(Edit(c.height == 600 ? "a" : "b", 100, c.y, INPUT_TYPE_ALL));
        EXPECT_EQ(v->nKeyboardLine, 20);
        Tap(150, 90);
        ASSERT_EQ(g_pEditCaret, v->pCaret);
        stepFrames(8);
        EXPECT_FLOAT_EQ(scene->getPositionY(), c.moved);
        Tap(900, 600);  // outside: the keyboard goes and the scene comes back
        stepFrames(8);
        EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
        // Both cases put their field on the same spot, y 70 to 110, so the first view has to leave
        // before the second is tapped.
        v->removeFromParentAndCleanup(true);
    }
}

TEST_F(TextInputTest, WithoutAnOnScreenKeyboardTheSceneStaysWhereItIs) {
    // A field whose line is 100 points up a 320-high screen, on a platform that types on a
    // keyboard of its own.
    g_nDFScreenHeight = 320;
    ime()->setOnScreenKeyboard(false);
    CObjTextInput* low = View(Edit("low", 100, 130, INPUT_TYPE_ALL));
    Tap(150, 170);
    ASSERT_TRUE(low->pTextField->isAttachedWithIME());
    Type("ab");
    stepFrames(8);
    EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
    EXPECT_EQ(low->strText, "ab");
    Type("\n");
    stepFrames(8);
    EXPECT_FALSE(low->pTextField->isAttachedWithIME());
    EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
}

TEST_F(TextInputTest, TheComponentKeepsTheTextAcrossViews) {
    DComponent* c = Edit("e", 100, 500, INPUT_TYPE_ALL);
    CObjTextInput* v = View(c);
    Tap(150, 120);
    Type("hello");
    v->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(c->pView, nullptr);
    EXPECT_STREQ(c->GetEdit(), "hello");
    CObjTextInput* again = View(c);
    EXPECT_EQ(Shown(again), "hello");
    c->SetCaption("new", 0);
    EXPECT_EQ(again->strText, "new");
}

// A form's two fields read one after the other (a mail's recipient, then its text) each keep
// their own text, also once the player types on.
TEST_F(TextInputTest, TwoFieldsReadInARowKeepTheirOwnTexts) {
    DComponent* name = Edit("name", 100, 500, INPUT_TYPE_ALL);
    DComponent* text = Edit("text", 100, 300, INPUT_TYPE_ALL);
    View(name);
    View(text);
    Tap(150, 120);
    Type("Mira07");
    Tap(150, 320);
    Type("a gift");
    // Both pointers are taken before either is compared: if the two calls shared a buffer, the
    // first would now read as the second field's text.
    const char* to = name->GetEdit();
    const char* body = text->GetEdit();
    EXPECT_STREQ(to, "Mira07");
    EXPECT_STREQ(body, "a gift");
    Type("s");
    EXPECT_STREQ(text->GetEdit(), "a gifts");
    EXPECT_STREQ(name->GetEdit(), "Mira07");
}
