/*
 * Keeps the typed text apart from what the label shows: refresh puts either the text or the
 * placeholder into the inherited label, in the matching colour. The setters store their value and
 * then call refresh. Typed input arrives from the keyboard dispatcher in insertText and
 * deleteBackward, which ask the delegate first and then go through setString, where text and
 * character count change together.
 */
#include "engine/nodes/TextFieldTTF.h"

namespace engine {
namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "aé" is 61 C3 A9, three bytes
// but two characters.
size_t countChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return createAutoreleased<TextFieldTTF>(placeholder, Size(), HAlign::Left, fontName, fontSize);
}

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const Size& dimensions, HAlign h,
                                   const std::string& fontName, float fontSize) {
    return createAutoreleased<TextFieldTTF>(placeholder, dimensions, h, fontName, fontSize);
}

TextFieldTTF::~TextFieldTTF() { IMEDispatcher::getInstance()->removeDelegate(this); }

bool TextFieldTTF::init(const std::string& placeholder, const Size& dimensions, HAlign h, const std::string& fontName,
                        float fontSize) {
    m_placeholder = placeholder;
    if (!LabelTTF::init(placeholder, fontName, fontSize, dimensions, h, VAlign::Top)) return false;
    IMEDispatcher::getInstance()->addDelegate(this);
    // The label already holds the placeholder; this gives it the placeholder colour.
    refresh();
    return true;
}

// The base calls are qualified because this class's own setString would store the placeholder as
// input and call refresh again without end.
void TextFieldTTF::refresh() {
    if (m_inputText.empty()) {
        Sprite::setColor(m_placeholderColor);
        LabelTTF::setString(m_placeholder);
    } else {
        Sprite::setColor(m_textColor);
        LabelTTF::setString(m_inputText);
    }
}

void TextFieldTTF::setString(const std::string& text) {
    m_inputText = text;
    m_charCount = countChars(text);
    refresh();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refresh();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    m_placeholderColor = color;
    refresh();
}

void TextFieldTTF::setTextColor(const Color3B& color) {
    m_textColor = color;
    refresh();
}

bool TextFieldTTF::attachWithIME() { return IMEDelegate::attachWithIME(); }
bool TextFieldTTF::detachWithIME() { return IMEDelegate::detachWithIME(); }

// A delegate's true means refusal, hence the negation; without a delegate the step is allowed.
bool TextFieldTTF::canAttachWithIME() { return !(m_delegate && m_delegate->onTextFieldAttachWithIME(this)); }
bool TextFieldTTF::canDetachWithIME() { return !(m_delegate && m_delegate->onTextFieldDetachWithIME(this)); }

void TextFieldTTF::insertText(const char* text, size_t len) {
    std::string insert(text, len);
    // Text after the first newline is dropped: "ab\ncd" inserts "ab", then counts as one enter
    // key.
    size_t newline = insert.find('\n');
    if (newline != std::string::npos) insert.resize(newline);
    if (!insert.empty()) {
        if (m_delegate && m_delegate->onTextFieldInsertText(this, insert.c_str(), insert.size())) return;
        setString(m_inputText + insert);
    }
    if (newline == std::string::npos) return;
    // The enter key: offered to the delegate, else it ends the editing.
    if (m_delegate && m_delegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (m_inputText.empty()) return;
    // Steps back to the character's lead byte, so no half character stays behind: for "aé" start
    // goes from 2 to 1 and len is 2.
    size_t start = m_inputText.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(m_inputText[start]) & 0xC0) == 0x80) --start;
    const size_t len = m_inputText.size() - start;
    if (m_delegate && m_delegate->onTextFieldDeleteBackward(this, m_inputText.c_str() + start, len)) return;
    setString(m_inputText.substr(0, start));
}

void TextFieldTTF::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (m_delegate && m_delegate->onDraw(this)) return;
    LabelTTF::draw(renderer, nodeToWorld);
}

} // namespace engine
