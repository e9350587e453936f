/*
 * Links text fields to the keyboard: at most one delegate is attached, and it receives the typed
 * text and deletions. Attaching and detaching ask the delegates for consent, switch m_attached,
 * tell them, then ask for the keyboard to be shown or hidden. That request goes to a hook if one
 * is set; otherwise the dispatcher itself sends the will and did notifications with computed
 * rectangles. The delegate list and the attached pointer are not owning, so a delegate takes
 * itself out when destroyed.
 */
#include "engine/input/IMEDispatcher.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"

namespace engine {

const char* const kKeyboardWillShowNotification = "keyboard_will_show";
const char* const kKeyboardDidShowNotification = "keyboard_did_show";
const char* const kKeyboardWillHideNotification = "keyboard_will_hide";
const char* const kKeyboardDidHideNotification = "keyboard_did_hide";

IMEDelegate::~IMEDelegate() { IMEDispatcher::getInstance()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return IMEDispatcher::getInstance()->attachDelegateWithIME(this); }
bool IMEDelegate::detachWithIME() { return IMEDispatcher::getInstance()->detachDelegateWithIME(this); }
bool IMEDelegate::isAttachedWithIME() const { return IMEDispatcher::getInstance()->attachedDelegate() == this; }

const std::string& IMEDelegate::getContentText() {
    // Static because the caller gets a reference, which must stay valid after the return.
    static const std::string empty;
    return empty;
}

IMEDispatcher* IMEDispatcher::getInstance() {
    static IMEDispatcher instance;
    return &instance;
}

void IMEDispatcher::addDelegate(IMEDelegate* d) {
    if (d && std::find(m_delegates.begin(), m_delegates.end(), d) == m_delegates.end()) m_delegates.push_back(d);
}

void IMEDispatcher::removeDelegate(IMEDelegate* d) {
    // Taken off the list before the keyboard is hidden: this also runs from ~IMEDelegate, and the
    // hide must not call back into an object being destroyed. For the same reason the delegate is
    // neither asked nor told about the detach.
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), d), m_delegates.end());
    if (m_attached == d) {
        m_attached = nullptr;
        showKeyboard(false);
    }
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* d) {
    if (!d) return false;
    addDelegate(d);
    if (m_attached == d) return true;
    if (m_attached) {
        // The current holder may refuse, and then it keeps the input and the new delegate gets
        // false.
        if (!m_attached->canDetachWithIME()) return false;
        IMEDelegate* old = m_attached;
        // Cleared before the callback, so the old delegate already sees itself as detached. No
        // hide is requested, since the keyboard passes from one field to the next.
        m_attached = nullptr;
        old->didDetachWithIME();
    }
    if (!d->canAttachWithIME()) return false;
    m_attached = d;
    d->didAttachWithIME();
    showKeyboard(true);
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* d) {
    if (!d || m_attached != d || !d->canDetachWithIME()) return false;
    m_attached = nullptr;
    d->didDetachWithIME();
    showKeyboard(false);
    return true;
}

void IMEDispatcher::showKeyboard(bool show) {
    // The hook is called on each request, even a repeated one, and no notification is sent from
    // here.
    if (m_hook) {
        m_hook(show);
        return;
    }
    // Avoids a second round of notifications when the keyboard is already in the wanted state, as
    // when the input moves between fields.
    if (show == m_shown) return;
    Size win = Director::getInstance()->getWinSize();
    KeyboardNotificationInfo info;
    // With a share of 0.4, a 640 x 1000 window gives up = (0, 0, 640, 400) and down = (0, -400,
    // 640, 400), just below the bottom edge.
    Rect up(0, 0, win.width, win.height * m_share), down(0, -win.height * m_share, win.width, win.height * m_share);
    info.begin = show ? down : up;
    info.end = show ? up : down;
    if (show) {
        dispatchKeyboardWillShow(info);
        dispatchKeyboardDidShow(info);
    } else {
        dispatchKeyboardWillHide(info);
        dispatchKeyboardDidHide(info);
    }
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
    if (m_attached && text && len) m_attached->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (m_attached) m_attached->deleteBackward();
}

void IMEDispatcher::dispatchKeyboardWillShow(const KeyboardNotificationInfo& info) {
    m_shown = true;
    // A delegate may add or remove others in its callback, so the loop walks a copy and checks
    // that each one is still listed before calling it.
    std::vector<IMEDelegate*> all = m_delegates;
    for (IMEDelegate* d : all)
        if (std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end()) d->keyboardWillShow(info);
    // The post takes a non-const pointer, so observers get a local copy. It is valid only during
    // the call; an observer that needs it later must copy it.
    KeyboardNotificationInfo copy = info;
    NotificationCenter::getInstance()->postNotification(kKeyboardWillShowNotification, &copy);
}

// Only observers of the notification hear this step; the delegates are called for the will steps.
void IMEDispatcher::dispatchKeyboardDidShow(const KeyboardNotificationInfo& info) {
    KeyboardNotificationInfo copy = info;
    NotificationCenter::getInstance()->postNotification(kKeyboardDidShowNotification, &copy);
}

void IMEDispatcher::dispatchKeyboardWillHide(const KeyboardNotificationInfo& info) {
    // Set before the callbacks, so a hide requested from one of them without a hook returns early
    // instead of starting again.
    m_shown = false;
    std::vector<IMEDelegate*> all = m_delegates;
    for (IMEDelegate* d : all)
        if (std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end()) d->keyboardWillHide(info);
    KeyboardNotificationInfo copy = info;
    NotificationCenter::getInstance()->postNotification(kKeyboardWillHideNotification, &copy);
}

void IMEDispatcher::dispatchKeyboardDidHide(const KeyboardNotificationInfo& info) {
    KeyboardNotificationInfo copy = info;
    NotificationCenter::getInstance()->postNotification(kKeyboardDidHideNotification, &copy);
}

// Drops delegates, attachment and hook without calling any of them, so no detach or hide is
// announced.
void IMEDispatcher::reset() {
    m_delegates.clear();
    m_attached = nullptr;
    m_hook = nullptr;
    m_share = 0.4f;
    m_shown = false;
    m_onScreen = true;
}

} // namespace engine
