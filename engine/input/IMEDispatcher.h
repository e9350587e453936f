#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// What the keyboard notifications carry: the keyboard's rectangle in world points
// (before and after its move) and the move's length.
struct KeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.25f;
};

// Notification names posted through the NotificationCenter with a KeyboardNotificationInfo*.
extern const char* const kKeyboardWillShowNotification;  // "keyboard_will_show"
extern const char* const kKeyboardDidShowNotification;   // "keyboard_did_show"
extern const char* const kKeyboardWillHideNotification;  // "keyboard_will_hide"
extern const char* const kKeyboardDidHideNotification;   // "keyboard_did_hide"

// Something that can take typed text while it is attached to the keyboard.
class IMEDelegate {
public:
    virtual ~IMEDelegate();
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

protected:
    friend class IMEDispatcher;
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* text, size_t len) { (void)text; (void)len; }
    virtual void deleteBackward() {}
    virtual const std::string& getContentText();
    virtual void keyboardWillShow(const KeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(const KeyboardNotificationInfo& info) { (void)info; }
};

// Routes the host's typed text and keyboard events to the one attached delegate. The host
// (or a test) reports typing with dispatchInsertText / dispatchDeleteBackward. Showing
// the keyboard goes through the keyboard hook when the host set one (it answers later
// with dispatchKeyboardWillShow); without a hook an on-screen keyboard is simulated: it
// covers the bottom of the window and announces itself at once.
class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    IMEDelegate* attachedDelegate() const { return m_attached; }

    void dispatchInsertText(const char* text, size_t len);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(const KeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(const KeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(const KeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(const KeyboardNotificationInfo& info);
    bool isKeyboardShown() const { return m_shown; }

    using KeyboardHook = std::function<void(bool show)>;
    void setKeyboardHook(KeyboardHook hook) { m_hook = std::move(hook); }
    // Height of the simulated keyboard as a share of the window height.
    void setSimulatedKeyboardShare(float share) { m_share = share; }
    // Whether a keyboard appears over the window while a field takes text: a phone's does,
    // a desktop types on a keyboard of its own and covers nothing.
    void setOnScreenKeyboard(bool onScreen) { m_onScreen = onScreen; }
    bool hasOnScreenKeyboard() const { return m_onScreen; }
    // Back to the start state (tests).
    void reset();

private:
    void showKeyboard(bool show);

    std::vector<IMEDelegate*> m_delegates;
    IMEDelegate* m_attached = nullptr;
    KeyboardHook m_hook;
    float m_share = 0.4f;
    bool m_shown = false;
    bool m_onScreen = true;
};

} // namespace engine
