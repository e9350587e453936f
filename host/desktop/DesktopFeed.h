#pragma once
#include <functional>
#include <string>

class AppDelegate;

namespace host {

// What a person did at the desktop: touches in view coordinates (pixels, origin top left,
// as on a screen), typed text and editing keys, and the window going out of sight
// (minimised) and back.
struct DesktopEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, Text, Backspace, Enter, Escape, Background, Foreground };
    Kind kind = Kind::TouchBegan;
    float x = 0, y = 0;
    std::string text;  // UTF-8, for Text
};

// Hands an event to the engine: the mouse as touch 0 of the touch dispatcher, typing to
// the text field attached to the keyboard, a minimised window as the application going to
// the background (the touch it held cancelled, then the application told, as a phone's host
// tells it) and a restored one as its coming back.
void feedEngine(const DesktopEvent& event);

// The application that a minimised or restored window is reported to; null reports to none.
void useApplication(AppDelegate* app);

// The desktop's keyboard for the engine's text fields: a real keyboard covers nothing, so
// the engine is told there is no on-screen keyboard, a field attaching announces a keyboard
// of no height (nothing needs to move out of its way) and switches the window's text input
// on; detaching switches it off.
void useDesktopKeyboard(std::function<void(bool on)> switchTextInput);

} // namespace host
