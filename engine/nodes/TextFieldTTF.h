#pragma once
#include <string>

#include "engine/input/IMEDispatcher.h"
#include "engine/nodes/LabelTTF.h"

namespace engine {

class TextFieldTTF;

// Lets an owner vet or take over what a text field does. Returning true refuses the
// step (or says the owner did it itself).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) { (void)sender; return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) { (void)sender; return false; }
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t len) {
        (void)sender; (void)text; (void)len;
        return false;
    }
    // delText points at the last character (len bytes) about to go.
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t len) {
        (void)sender; (void)delText; (void)len;
        return false;
    }
    virtual bool onDraw(TextFieldTTF* sender) { (void)sender; return false; }
};

// A one-line (or boxed) text label that takes typed UTF-8 text while attached to the
// keyboard. Empty, it shows its placeholder in the placeholder colour.
class TextFieldTTF : public LabelTTF, public IMEDelegate {
public:
    static TextFieldTTF* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    static TextFieldTTF* create(const std::string& placeholder, const Size& dimensions, HAlign h,
                                const std::string& fontName, float fontSize);
    TextFieldTTF() = default;
    ~TextFieldTTF() override;
    bool init(const std::string& placeholder, const Size& dimensions, HAlign h, const std::string& fontName,
              float fontSize);

    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return m_delegate; }

    // The field's text (the placeholder is not part of it).
    void setString(const std::string& text);
    const std::string& getString() const { return m_inputText; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setColorSpaceHolder(const Color3B& color);
    void setTextColor(const Color3B& color);
    // Characters (not bytes) of the text.
    size_t getCharCount() const { return m_charCount; }

    bool attachWithIME() override;
    bool detachWithIME() override;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return m_inputText; }

private:
    void refresh();

    TextFieldDelegate* m_delegate = nullptr;
    std::string m_inputText;
    std::string m_placeholder;
    Color3B m_placeholderColor{127, 127, 127};
    Color3B m_textColor{255, 255, 255};
    size_t m_charCount = 0;
};

} // namespace engine
