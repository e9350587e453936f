/*
 * Feeds hand-made desktop events to the engine through host::feedEngine and checks what they turn
 * into: touches, a paused or resumed application, and text in the attached field. The tests share
 * the engine's singletons, so the fixture resets the director and the input dispatcher around each
 * one. Whatever a test registers with a pointer to one of its locals, such as a delegate, an
 * application or an observer, it takes back before it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopFeed.h"
#include "core/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextFieldTTF.h"
#include "core/DisplayGlobals.h"
#include "support/TestClock.h"
#include "ui/CObjTextInput.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

namespace {

using Kind = host::DesktopEvent::Kind;

// Position and text default to zero and empty, so events such as Background or Enter need only
// their kind.
host::DesktopEvent event(Kind kind, float x = 0, float y = 0, std::string text = "") {
    host::DesktopEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.text = std::move(text);
    return e;
}

// Writes each touch callback down as one string, such as "began 0 10,180": the phase, the touch
// id, then the location cut to whole numbers. A single vector comparison then checks order, id and
// position together.
struct Recorder : engine::TouchDelegate {
    std::vector<std::string> seen;
    // The comma expression notes the touch first and then returns true, which claims it, so that
    // its later phases come to this delegate too.
    bool onTouchBegan(engine::Touch* t) override { return note("began", t), true; }
    void onTouchMoved(engine::Touch* t) override { note("moved", t); }
    void onTouchEnded(engine::Touch* t) override { note("ended", t); }
    void onTouchCancelled(engine::Touch* t) override { note("cancelled", t); }
    void note(const char* what, engine::Touch* t) {
        seen.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                       std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
    }
};

class DesktopFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // The height of 200 is what the expected Y values of the mouse test are worked out from.
        engine::Director::getInstance()->setFrameSize(engine::Size(320, 200));
        engine::IMEDispatcher::getInstance()->reset();
    }
    void TearDown() override {
        // The hook goes before the reset: a keyboard callback given by a test may refer to locals
        // of its body, which are gone by now.
        engine::IMEDispatcher::getInstance()->setKeyboardHook(nullptr);
        engine::IMEDispatcher::getInstance()->reset();
        engine::Director::getInstance()->reset();
    }
};

TEST_F(DesktopFeedTest, MouseIsOneTouchInViewCoordinates) {
    Recorder r;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&r, 0, true);
    host::feedEngine(event(Kind::TouchBegan, 10, 20));
    host::feedEngine(event(Kind::TouchMoved, 15, 30));
    host::feedEngine(event(Kind::TouchEnded, 15, 30));
    host::feedEngine(event(Kind::TouchBegan, 1, 1));
    host::feedEngine(event(Kind::Background));  // a touch down when the window goes away is cancelled
    // Window Y runs down and view Y runs up, so 20 becomes 200 - 20 = 180 and 1 becomes 199. The
    // second press has id 0 again, as there is one mouse, and its cancel reports the last place it
    // was at.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"began 0 10,180", "moved 0 15,170", "ended 0 15,170", "began 0 1,199",
                                                "cancelled 0 1,199"}));
    // The recorder lives on the stack, so the dispatcher must let go of it before the test
    // returns.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(&r);
}

TEST_F(DesktopFeedTest, AMinimisedWindowSendsTheApplicationToTheBackgroundUntilRestored) {
    engine::Director* d = engine::Director::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Null still leaves a backend to play on: the next line uses backend() at once.
    audio->setBackend(nullptr);
    audio->backend()->playMusic("entry.mp3", true);  // the recording backend plays any name
    AppDelegate app;
    host::useApplication(&app);
    // Both must hold beforehand, or the false results after Background would prove nothing.
    ASSERT_TRUE(d->isAnimating());
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    host::feedEngine(event(Kind::Background));
    EXPECT_FALSE(d->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    host::feedEngine(event(Kind::Foreground));
    EXPECT_TRUE(d->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The application is a local, so the host must forget it before it is destroyed.
    host::useApplication(nullptr);
    // Told to no application, a minimised window only lets go of its touch.
    host::feedEngine(event(Kind::Background));
    EXPECT_TRUE(d->isAnimating());
}

TEST_F(DesktopFeedTest, KeyboardTypesIntoTheAttachedFieldAndNothingCoversTheWindow) {
    std::vector<bool> textInput;
    host::useDesktopKeyboard([&](bool on) { textInput.push_back(on); });
    std::vector<float> keyboardHeights;
    int observer = 0;
    // The address of the observer serves only as the key under which removeAllObservers finds this
    // callback again.
    engine::NotificationCenter::getInstance()->addObserver(&observer, engine::kKeyboardWillShowNotification, [&](void* o) {
        keyboardHeights.push_back(static_cast<engine::KeyboardNotificationInfo*>(o)->end.size.height);
    });

    engine::TextFieldTTF* field = engine::TextFieldTTF::create("", "STHeitiSC-Medium", 18);
    ASSERT_NE(field, nullptr);
    // Keeps the field alive across the events, as no scene holds it; the release at the end pairs
    // with this.
    field->retain();
    host::feedEngine(event(Kind::Text, 0, 0, "lost"));  // no field attached: nowhere to go
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(engine::IMEDispatcher::getInstance()->isKeyboardShown());
    host::feedEngine(event(Kind::Text, 0, 0, "ab"));
    host::feedEngine(event(Kind::Text, 0, 0, "\xE4\xB8\xAD\xE6\x96\x87"));
    // Removes one whole character, not one byte: the last three bytes go and the first Chinese
    // character stays.
    host::feedEngine(event(Kind::Backspace));
    EXPECT_EQ(field->getString(), "ab\xE4\xB8\xAD");
    host::feedEngine(event(Kind::Enter));  // done: the field lets the keyboard go
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(engine::IMEDispatcher::getInstance()->isKeyboardShown());
    host::feedEngine(event(Kind::Text, 0, 0, "x"));
    EXPECT_EQ(field->getString(), "ab\xE4\xB8\xAD");

    ASSERT_TRUE(field->attachWithIME());
    host::feedEngine(event(Kind::Escape));
    EXPECT_FALSE(field->isAttachedWithIME());
    // Attach, Enter, attach, Escape: each attach turns text input on once and each way of
    // finishing turns it off once.
    EXPECT_EQ(textInput, (std::vector<bool>{true, false, true, false}));
    // The keyboard notification is still sent at both attaches, but with a height of zero.
    EXPECT_EQ(keyboardHeights, (std::vector<float>{0.f, 0.f}));
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
    field->release();
}

TEST_F(DesktopFeedTest, TypingIntoALowFieldLeavesTheSceneWhereItIs) {
    // A login-sized field low on the design screen: on a phone it would lift the scene by
    // 300 - 202 = 98 points to clear the keyboard; the desktop covers nothing.
    host::useDesktopKeyboard(nullptr);
    EXPECT_FALSE(engine::IMEDispatcher::getInstance()->hasOnScreenKeyboard());
    TestClock clock;
    // The design screen and the frame are both 960 by 640, so event positions and component
    // positions are the same numbers.
    g_nDFScreenPix = 1;
    g_nDFScreenWidth = 960;
    g_nDFScreenHeight = 640;
    nowRateW = nowRateH = 0;
    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(engine::Size(960, 640));
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    d->stepFrame();
    DForm form("f");
    DComponent* c = new DComponent("account");
    form.pListComp->Add(c);
    c->byType = COMPONENT_EDIT;
    c->byStyle = INPUT_TYPE_ALL;
    c->pForm = &form;
    c->nX = 100;
    c->nY = 348;
    c->nW = 240;
    c->nH = 40;
    CObjTextInput* field = CObjTextInput::create(c);
    scene->addChild(field);
    // Guards the set-up: a line above 300 would not lift the scene on a phone either, and the
    // checks below would pass for nothing.
    ASSERT_EQ(field->nKeyboardLine, 202);

    // A tap inside the component, which spans 100 to 340 across and 348 to 388 down.
    host::feedEngine(event(Kind::TouchBegan, 150, 370));
    host::feedEngine(event(Kind::TouchEnded, 150, 370));
    ASSERT_TRUE(field->pTextField->isAttachedWithIME());
    host::feedEngine(event(Kind::Text, 0, 0, "walker"));
    // Several frames, so that a scene that did move would have time to show it.
    d->stepFrames(8);
    EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
    EXPECT_EQ(field->strText, "walker");
    host::feedEngine(event(Kind::Enter));
    d->stepFrames(8);
    EXPECT_FALSE(field->pTextField->isAttachedWithIME());
    EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
    // The director keeps the scene beyond this body, but the form is a local, so the field made
    // from its component leaves first.
    scene->removeAllChildren();
    g_pEditCaret = nullptr;
}

} // namespace
