/*
 * Implements a text field with its own caret, input filter and scene lift. strText holds the whole
 * input as UTF-8, while the field may show only its tail, or stars for a password, so editing
 * updates the two separately. A touch inside rcTouch attaches the keyboard and one outside
 * detaches it; in between, the field's tag holds nKeyboardLine to mark it as being edited.
 * g_pEditCaret names the caret of the field in use, so that another field or the keyboard's
 * closing can move it out of view.
 */
#include "ui/MyTextInput.h"

#include <cstring>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "ui/DComponent.h"

engine::Sprite* g_pEditCaret = nullptr;

namespace {

// A caret is hidden by moving it far to the right, because its endless Blink action keeps
// switching the visibility on its own.
const float kParked = 30000;

int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

// Byte length of the shortest prefix of UTF-8 text that holds at least n bytes and ends
// on a character boundary.
size_t Utf8AtOrAfter(const std::string& s, size_t n) {
    // Bytes of the form 10xxxxxx continue a character. For one ASCII letter followed by a
    // three-byte character, n = 2 falls inside the second character and moves on to 4.
    if (n >= s.size()) return s.size();
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) n++;
    return n;
}

size_t Utf8LastChar(const std::string& s) {
    // Returning 0 for empty text lets the caller erase that many bytes without a test of its own.
    if (s.empty()) return 0;
    size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) start--;
    return s.size() - start;
}

}  // namespace

KeyboardNotificationLayer::KeyboardNotificationLayer()
    : nKeyboardLine(0), bEntered(false), pTrackNode(nullptr) {
    setTouchEnabled(true);
    setTouchPriority(-20);
    setSwallowsTouches(true);
    engine::IMEDispatcher::getInstance()->addDelegate(this);
}

KeyboardNotificationLayer::~KeyboardNotificationLayer() = default;

void KeyboardNotificationLayer::MoveScene(float y) {
    // The whole running scene moves, not just this field; a y of 0 puts it back.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) scene->runAction(engine::MoveTo::create(0.2f, engine::Vec2(0, y)));
}

void KeyboardNotificationLayer::onEnter() {
    engine::Layer::onEnter();
    bEntered = true;
}

void KeyboardNotificationLayer::onExit() {
    engine::Layer::onExit();
    bEntered = false;
}

bool KeyboardNotificationLayer::onTouchBegan(engine::Touch* touch) {
    if (!bEntered) return false;
    ptTouchBegin = touch->getLocation();
    // A touch outside is reported too, which ends the editing, but the false result leaves that
    // touch unclaimed.
    return onClickTrackNode(rcTouch.containsPoint(ptTouchBegin));
}

void KeyboardNotificationLayer::onTouchEnded(engine::Touch*) {}

void KeyboardNotificationLayer::keyboardWillShow(const engine::KeyboardNotificationInfo& info) {
    // A tag of 0 or kNoTag means this field is not being edited, so a keyboard opened for another
    // field does not move the scene on its behalf.
    if (!pTrackNode || pTrackNode->getTag() == 0 || pTrackNode->getTag() == engine::Node::kNoTag) return;
    int top = int(info.end.getMaxY());
    // With the keyboard's top at 300 and the field's line at 120, the scene rises by 180.
    if (nKeyboardLine < top) MoveScene(float(top - nKeyboardLine));
}

void KeyboardNotificationLayer::keyboardWillHide(const engine::KeyboardNotificationInfo&) {
    if (pTrackNode) pTrackNode->setTag(0);
    MoveScene(0);
    if (g_pEditCaret) g_pEditCaret->setPositionX(kParked);
}

MyTextInput::MyTextInput()
    : byInputType(INPUT_TYPE_ALL), pTextField(nullptr), pCaretTex(nullptr), pCaret(nullptr), nHalfWidth(0) {}

MyTextInput::~MyTextInput() {
    if (g_pEditCaret == pCaret) g_pEditCaret = nullptr;
    if (pTextField) {
        // The delegate goes first, so that detaching cannot call back into an object that is being
        // destroyed.
        pTextField->setDelegate(nullptr);
        pTextField->detachWithIME();
    }
    if (pCaretTex) pCaretTex->release();
}

bool MyTextInput::InitField(const char* placeholder, int w, int h) {
    const int pix = Pix();
    pTextField = engine::TextFieldTTF::create(placeholder ? placeholder : "", "STHeitiSC-Medium", float(24 / pix));
    if (!pTextField) return false;
    pTextField->setAnchorPoint(engine::Vec2(0, 1));
    // The anchor is the text's top left corner and the origin is the middle of the box: 200 by 40
    // puts it at (-105, 15).
    pTextField->setPosition(float(-w / 2 - 5), float(h / 2 - 5));
    pTextField->setTextColor(engine::Color3B(255, 255, 255));
    pTextField->setDelegate(this);
    pTextField->setTag(0);
    pTrackNode = pTextField;
    addChild(pTextField);
    nHalfWidth = w / 2;

    // Rounds the caret height down to a multiple of the scale: 24 at scale 2, 20 at scale 5. A
    // scale above 24 gives 0 and no caret, hence the tests of pCaret elsewhere.
    const int ch = 24 / pix * pix;
    std::vector<uint8_t> white(size_t(2 * ch * 4), 0xFF);
    pCaretTex = new engine::Texture2D();
    if (ch > 0 && pCaretTex->initWithRGBA(white.data(), 2, ch, true)) {
        pCaret = engine::Sprite::createWithTexture(pCaretTex);
        pCaret->setContentSize(engine::Size(2, float(ch)));
        pCaret->setPosition(float(-nHalfWidth), 0);
        addChild(pCaret);
        pCaret->runAction(engine::RepeatForever::create(engine::Blink::create(10, 10)));
        pCaret->setPositionX(10000);
    }
    return true;
}

void MyTextInput::ParkCaret() {
    if (pCaret) pCaret->setPositionX(kParked);
}

void MyTextInput::PlaceCaret() {
    if (!pCaret) return;
    // The width counts from the left edge and the caret from the middle: a width of 60 with a half
    // width of 100 gives -40. The field must already show its new string, since that is what gets
    // measured.
    pCaret->setPositionX(float(strText.empty() ? -nHalfWidth : GetTextWidth() - nHalfWidth));
}

void MyTextInput::SetInputText(const char* gbk) {
    if (!gbk) gbk = "";
    strText = IConvConvert_GBKToUTF8(gbk);
    pTextField->setString(strText);
    const float W = rcTouch.size.width;
    const float T = float(GetTextWidth());
    if (T > W && T > 0) {
        const int len = int(strlen(gbk));
        // Estimates the bytes to hide from the share of the width that is too much. With 20 bytes,
        // W 100 and T 160, cut is 7; in two-byte characters the shown text then starts at byte 8.
        // strText keeps everything.
        int cut = int(float(len) * (T - W) / T);
        // Start on a whole GBK character.
        int i = 0;
        while (i < cut) i += (static_cast<unsigned char>(gbk[i]) >= 0x81) ? 2 : 1;
        // A lone lead byte at the end can carry i one past the terminator.
        if (i > len) i = len;
        pTextField->setString(IConvConvert_GBKToUTF8(gbk + i));
    }
}

const char* MyTextInput::GetInputText() { return IConvConvert_UTF8ToGBK(strText.c_str()); }

int MyTextInput::GetTextWidth() {
    // With no input the field may be showing its placeholder, whose width must not count as text.
    if (strText.empty() || !pTextField) return 0;
    return int(pTextField->getContentSize().width);
}

void MyTextInput::SetRect(int x, int y, int w, int h) {
    rcTouch = engine::Rect(float(x), float(y), float(w), float(h));
    if (nowRateW != 0 && nowRateH != 0)
        rcTouch = engine::Rect(float(x) * nowRateW, float(y) * nowRateH, float(w) * nowRateW, float(h) * nowRateH);
}

bool MyTextInput::onClickTrackNode(bool inside) {
    if (inside) {
        // The tag is set before attaching, because keyboardWillShow relies on it and attaching may
        // bring that notification.
        pTextField->setTag(nKeyboardLine);
        if (g_pEditCaret) g_pEditCaret->setPositionX(kParked);
        pTextField->attachWithIME();
        PlaceCaret();
        g_pEditCaret = pCaret;
    } else {
        pTextField->setTag(0);
        pTextField->detachWithIME();
        ParkCaret();
        if (g_pEditCaret) g_pEditCaret->setPositionX(kParked);
        g_pEditCaret = nullptr;
    }
    return inside;
}

bool MyTextInput::onTextFieldAttachWithIME(engine::TextFieldTTF* sender) {
    sender->setPlaceHolder("");
    // The lift keeps a low field clear of a keyboard drawn over the window; a platform that
    // types on a keyboard of its own has nothing to clear.
    if (!engine::IMEDispatcher::getInstance()->hasOnScreenKeyboard()) return false;
    const int H = g_nDFScreenHeight;
    const int L = H > 599 ? 300 : H / 2;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Only a scene at rest is lifted, so a lift already made is not replaced by this estimate.
    if (nKeyboardLine < L && scene && scene->getPositionY() == 0) MoveScene(float(L - nKeyboardLine));
    return false;
}

bool MyTextInput::onTextFieldDetachWithIME(engine::TextFieldTTF*) {
    MoveScene(0);
    return false;
}

bool MyTextInput::onTextFieldInsertText(engine::TextFieldTTF* sender, const char* text, size_t n) {
    if (n == 0) return true;
    // A line break is not stored; it ends the editing.
    if (n == 1 && text[0] == '\n') {
        sender->detachWithIME();
        ParkCaret();
        g_pEditCaret = nullptr;
        return true;
    }
    std::string shown = sender->getString();
    if (byInputType == INPUT_TYPE_NULL) return true;
    if (byInputType == INPUT_TYPE_NUM) {
        for (size_t i = 0; i < n; i++)
            if (text[i] < '0' || text[i] > '9') return true;
        // The 0 shown by an emptied number field gives way to the first digit: typing 5 shows 5,
        // while typing 0 is dropped.
        if (shown.empty() || shown[0] < '1' || shown[0] > '9') {
            if (text[0] < '1' || text[0] > '9') return true;
            shown.clear();
        }
    }
    // Measured before the insertion, so the text that first crosses the width stays whole and
    // trimming starts with the next one.
    const int before = GetTextWidth();
    shown.append(text, n);
    strText.append(text, n);
    // Too wide already: drop as much from the front as was typed, on whole characters.
    if (float(before) > rcTouch.size.width) shown.erase(0, Utf8AtOrAfter(shown, n));
    sender->setString(shown);
    if (pCaret) pCaret->setPositionX(float(GetTextWidth() - nHalfWidth));
    return true;
}

bool MyTextInput::onTextFieldDeleteBackward(engine::TextFieldTTF* sender, const char*, size_t n) {
    std::string shown = sender->getString();
    if (strText.size() > shown.size()) {
        // Part of the text is hidden, so the visible window slides back instead of shrinking. With
        // 10 ASCII bytes held, 6 shown and n = 1, end is 9 and start 3, which again shows 6.
        size_t end = strText.size() >= n ? strText.size() - n : 0;
        size_t start = end > shown.size() ? end - shown.size() : 0;
        start = Utf8AtOrAfter(strText, start);
        shown = strText.substr(start, end > start ? end - start : 0);
    } else {
        shown.erase(shown.size() >= n ? shown.size() - n : 0);
    }
    // The held text loses its own last character, never part of one.
    strText.erase(strText.size() - Utf8LastChar(strText));
    // Only the display gets the 0; strText stays empty, so GetInputText returns no digit.
    if (byInputType == INPUT_TYPE_NUM && shown.empty()) shown = "0";
    sender->setString(shown);
    PlaceCaret();
    return true;
}

bool MyTextInput::onDraw(engine::TextFieldTTF* sender) {
    if (byInputType == INPUT_TYPE_PSWD) {
        // One star stands for each byte, not each character, up to 12; a three-byte character
        // shows three.
        std::string stars(strText.size() < 12 ? strText.size() : 12, '*');
        if (sender->getString() != stars) sender->setString(stars);
    }
    return false;
}
