#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/TextFieldTTF.h"

namespace engine {
class Sprite;
class Texture2D;
}

// A layer that claims touches inside its area and moves the running scene up while the
// keyboard would cover the field being edited.
class KeyboardNotificationLayer : public engine::Layer, public engine::IMEDelegate {
public:
    KeyboardNotificationLayer();
    ~KeyboardNotificationLayer() override;

    virtual bool onClickTrackNode(bool bInside) = 0;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;
    void keyboardWillShow(const engine::KeyboardNotificationInfo& info) override;
    void keyboardWillHide(const engine::KeyboardNotificationInfo& info) override;

    engine::Rect rcTouch;      // world points; its width is the room for the shown text
    int32_t nKeyboardLine;     // points from the screen bottom that should stay uncovered
    bool bEntered;
    engine::Node* pTrackNode;  // a nonzero tag marks the field being edited
    engine::Vec2 ptTouchBegin;

protected:
    static void MoveScene(float y);
};

// A one-line field over the engine's text field. It holds the text it really has apart
// from what it shows: stars for passwords, digits only in number fields, the tail of a
// text too wide for the field.
class MyTextInput : public engine::TextFieldDelegate, public KeyboardNotificationLayer {
public:
    MyTextInput();
    ~MyTextInput() override;

    void SetInputText(const char* szGbk);
    // The held text in GBK, in the shared conversion buffer: copy it at once.
    const char* GetInputText();
    int GetTextWidth();
    void SetRect(int x, int y, int w, int h);
    bool onClickTrackNode(bool bInside) override;

    bool onTextFieldAttachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldInsertText(engine::TextFieldTTF* sender, const char* text, size_t len) override;
    bool onTextFieldDeleteBackward(engine::TextFieldTTF* sender, const char* delText, size_t len) override;
    bool onDraw(engine::TextFieldTTF* sender) override;

    uint8_t byInputType;                // INPUT_TYPE_*
    engine::TextFieldTTF* pTextField;
    std::string strText;                // the held text, UTF-8
    engine::Texture2D* pCaretTex;       // owned reference
    engine::Sprite* pCaret;
    int32_t nHalfWidth;

protected:
    bool InitField(const char* szPlaceholderUtf8, int w, int h);
    void ParkCaret();
    void PlaceCaret();
};

// The caret of the field being edited, null when none.
extern engine::Sprite* g_pEditCaret;
