/*
 * Translates desktop events into calls on the engine's touch and text input dispatchers and on the
 * application object. feedEngine() handles one event at a time and keeps no state between events;
 * the only thing shared is the application pointer set by useApplication(). useDesktopKeyboard()
 * works the other way round: it installs a hook through which the engine switches the window's
 * text input.
 */
#include "DesktopFeed.h"

#include "core/AppDelegate.h"
#include "engine/base/Director.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace host {

namespace {
// Not owned: whoever sets it must reset it to null before the application is destroyed.
AppDelegate* s_app = nullptr;
} // namespace

void useApplication(AppDelegate* app) { s_app = app; }

void feedEngine(const DesktopEvent& e) {
    using Kind = DesktopEvent::Kind;
    engine::Director* director = engine::Director::getInstance();
    engine::TouchDispatcher* touches = director->getTouchDispatcher();
    engine::IMEDispatcher* ime = engine::IMEDispatcher::getInstance();
    switch (e.kind) {
    case Kind::TouchBegan: touches->handleViewTouch(engine::TouchPhase::Began, 0, e.x, e.y); break;
    case Kind::TouchMoved: touches->handleViewTouch(engine::TouchPhase::Moved, 0, e.x, e.y); break;
    case Kind::TouchEnded: touches->handleViewTouch(engine::TouchPhase::Ended, 0, e.x, e.y); break;
    case Kind::Text:
        // The length is in bytes, not characters: a two-byte UTF-8 letter is passed with size 2.
        if (!e.text.empty()) ime->dispatchInsertText(e.text.data(), e.text.size());
        break;
    case Kind::Backspace: ime->dispatchDeleteBackward(); break;
    case Kind::Enter: ime->dispatchInsertText("\n", 1); break;  // a text field's "done"
    case Kind::Escape:
        // With no field attached, Escape does nothing.
        if (engine::IMEDelegate* field = ime->attachedDelegate()) field->detachWithIME();
        break;
    case Kind::Background:
        touches->cancelAllTouches();
        if (s_app) s_app->applicationDidEnterBackground();
        break;
    case Kind::Foreground:
        if (s_app) s_app->applicationWillEnterForeground();
        break;
    }
}

void useDesktopKeyboard(std::function<void(bool on)> switchTextInput) {
    engine::IMEDispatcher::getInstance()->setOnScreenKeyboard(false);
    // The hook holds its own copy of switchTextInput, so whatever that function refers to must
    // live as long as the hook can be called.
    engine::IMEDispatcher::getInstance()->setKeyboardHook([switchTextInput](bool show) {
        engine::IMEDispatcher* ime = engine::IMEDispatcher::getInstance();
        // Nothing is switched or announced when the dispatcher already reports the wanted state.
        if (show == ime->isKeyboardShown()) return;
        if (switchTextInput) switchTextInput(show);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        engine::KeyboardNotificationInfo info;
        // Equal start and end frames with zero duration describe a keyboard that does not move, so
        // a listener has nothing to animate.
        info.begin = info.end = engine::Rect(0, 0, win.width, 0);
        info.duration = 0;
        if (show) {
            ime->dispatchKeyboardWillShow(info);
            ime->dispatchKeyboardDidShow(info);
        } else {
            ime->dispatchKeyboardWillHide(info);
            ime->dispatchKeyboardDidHide(info);
        }
    });
}

} // namespace host
