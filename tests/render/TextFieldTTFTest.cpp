/*
 * Drives a text field through the input method dispatcher and checks its string, its keyboard
 * notifications and the questions it puts to its delegate. Text enters through the dispatcher,
 * which passes it to the attached field; the field asks the delegate before it changes. Attaching
 * either announces the keyboard at once or, when a keyboard hook is set, leaves the announcement
 * to the host. The dispatcher and notification center are singletons, so the fixture clears them
 * around each test.
 */
#include <gtest/gtest.h>

#include "engine/base/NotificationCenter.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/nodes/TextFieldTTF.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"

namespace {

// Logs each question in order, so tests can check both what was asked and when. Returning true
// means refusing or taking over: no attach, text kept out, or default drawing skipped. Detach and
// delete answer false and so let the field go on.
struct Recorder : engine::TextFieldDelegate {
    std::vector<std::string> events;
    bool refuseDigits = false;
    bool refuseAttach = false;
    bool skipDraw = false;
    bool onTextFieldAttachWithIME(engine::TextFieldTTF*) override {
        events.push_back("attach");
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(engine::TextFieldTTF*) override {
        events.push_back("detach");
        return false;
    }
    bool onTextFieldInsertText(engine::TextFieldTTF*, const char* text, size_t len) override {
        // The length bounds the text, so the string is built from both and does not rely on a
        // terminator.
        std::string t(text, len);
        // Logged before the answer, so refused text still shows up in events.
        events.push_back("insert:" + t);
        return refuseDigits && t.find_first_of("0123456789") != std::string::npos;
    }
    bool onTextFieldDeleteBackward(engine::TextFieldTTF*, const char* del, size_t len) override {
        events.push_back("delete:" + std::string(del, len));
        return false;
    }
    bool onDraw(engine::TextFieldTTF*) override {
        events.push_back("draw");
        return skipDraw;
    }
};

class TextFieldTTFTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::IMEDispatcher::getInstance()->reset();
    }
    void TearDown() override {
        // The observers capture locals of the test by reference; they are registered under this
        // fixture so that they can be removed together before anything else is posted.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        engine::IMEDispatcher::getInstance()->reset();
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(TextFieldTTFTest, TypingThroughTheKeyboardWithADelegate) {
    std::vector<engine::Rect> shown;
    int hidden = 0;
    auto* nc = engine::NotificationCenter::getInstance();
    nc->addObserver(this, engine::kKeyboardWillShowNotification, [&](void* o) {
        shown.push_back(static_cast<engine::KeyboardNotificationInfo*>(o)->end);
    });
    nc->addObserver(this, engine::kKeyboardWillHideNotification, [&](void*) { ++hidden; });

    engine::TextFieldTTF* field = engine::TextFieldTTF::create("name", "STHeitiSC-Medium", 16);
    ASSERT_TRUE(field);
    Recorder rec;
    field->setDelegate(&rec);
    // The placeholder is drawn and measured but is never part of the string.
    EXPECT_EQ(field->getString(), "");
    const engine::Size placeholderSize = field->getContentSize();
    EXPECT_GT(placeholderSize.width, 0);  // the placeholder shows

    engine::IMEDispatcher* ime = engine::IMEDispatcher::getInstance();
    ime->dispatchInsertText("x", 1);  // not attached: nobody takes it
    EXPECT_EQ(field->getString(), "");
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(field->isAttachedWithIME());
    // With no keyboard hook set, attaching posts the notification itself, with a rectangle as wide
    // as the window.
    ASSERT_EQ(shown.size(), 1u);
    const engine::Size win = director()->getWinSize();
    EXPECT_FLOAT_EQ(shown[0].size.width, win.width);
    EXPECT_GT(shown[0].size.height, 0);

    ime->dispatchInsertText("ab", 2);
    ime->dispatchInsertText("\xE4\xB8\xAD", 3);  // one Chinese character
    EXPECT_EQ(field->getString(), "ab\xE4\xB8\xAD");
    // Characters are counted, not bytes: two letters and one three-byte UTF-8 sequence make 3,
    // though the string holds 5 bytes.
    EXPECT_EQ(field->getCharCount(), 3u);
    rec.refuseDigits = true;
    ime->dispatchInsertText("7", 1);
    EXPECT_EQ(field->getString(), "ab\xE4\xB8\xAD");
    // The refused 7 never entered the string, so the last character is still the three-byte one,
    // and the delegate is told of all three bytes.
    ime->dispatchDeleteBackward();  // the whole character goes
    EXPECT_EQ(field->getString(), "ab");
    // The text is split at the newline: c is inserted, the newline is offered to the delegate by
    // itself, and as it is not refused the field detaches. The d after it is dropped.
    ime->dispatchInsertText("c\nd", 3);  // enter: text before it, then the keyboard goes
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"attach", "insert:ab", "insert:\xE4\xB8\xAD", "insert:7",
                                                     "delete:\xE4\xB8\xAD", "insert:c", "insert:\n", "detach"}));
}

TEST_F(TextFieldTTFTest, RefusedAttachShowsNoKeyboardAndDrawCanBeTakenOver) {
    auto* backend = new engine::NullRenderBackend;
    engine::Renderer renderer{std::unique_ptr<engine::RenderBackend>(backend)};
    director()->setRenderer(&renderer);
    engine::Scene* scene = runScene();
    int shown = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, engine::kKeyboardWillShowNotification,
                                                           [&](void*) { ++shown; });
    engine::TextFieldTTF* field = engine::TextFieldTTF::create("type here", "STHeitiSC-Medium", 16);
    scene->addChild(field);
    Recorder rec;
    rec.refuseAttach = true;
    field->setDelegate(&rec);
    // The delegate is asked before the keyboard, so a refusal leaves nothing to hide again.
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_EQ(shown, 0);
    // A host keyboard: attach asks it, and it answers with the rectangle later.
    rec.refuseAttach = false;
    std::vector<bool> asked;
    // With a hook set, attaching only calls it with true; observers hear nothing until the host
    // reports the keyboard below.
    engine::IMEDispatcher::getInstance()->setKeyboardHook([&](bool show) { asked.push_back(show); });
    EXPECT_TRUE(field->attachWithIME());
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(shown, 0);
    engine::KeyboardNotificationInfo info;
    info.end = engine::Rect(0, 0, 960, 300);
    engine::IMEDispatcher::getInstance()->dispatchKeyboardWillShow(info);
    EXPECT_EQ(shown, 1);

    stepFrames(1);
    EXPECT_EQ(backend->quads().size(), 1u);  // the placeholder
    rec.events.clear();
    rec.skipDraw = true;
    stepFrames(1);
    // Draw is the only question in this frame, and answering true keeps the placeholder's quad
    // from being recorded.
    EXPECT_EQ(rec.events, std::vector<std::string>{"draw"});
    EXPECT_EQ(backend->quads().size(), 0u);
    // The director must drop the renderer before the local object is destroyed.
    director()->setRenderer(nullptr);
}
