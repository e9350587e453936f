#pragma once

class DForm;
class DComponent;

// The one question and message box (form "messagebox"): a title, a text and up to two
// answer buttons laid out by style, plus a close cross; the answer reaches a plain callback
// with a user value.
class MyMessageBox {
public:
    typedef void (*AnswerFn)(void* pParam, int nAnswer);
    static constexpr int kZOrder = 100;
    static constexpr int kButtonY = 247;

    MyMessageBox();
    MyMessageBox(const MyMessageBox&) = delete;
    MyMessageBox& operator=(const MyMessageBox&) = delete;

    // Opens (or rewrites) the box with the title, the text and the button style 0 to 9; a
    // modal box saves the interface's modal form and takes its place.
    void PopMsgbox(const char* szTitle, const char* szText, int nStyle, bool bModal);
    // Gives the saved modal form back, calls the callback (when set) and closes the box.
    void ClickAnswer(bool bOk);
    // Back to the plain pictures: "BT_FANHUI.png" on "close", "BT_QUEDING.png" on "ok".
    void ResetBox();

    DForm* pForm;
    DForm* pSaveModalForm;
    AnswerFn pfnCallback;
    void* pParam;
    DComponent* pTitle;
    DComponent* pText;
    DComponent* pOk;
    DComponent* pClose;
    DComponent* pClose1;

private:
    void _RememberButtons();

    bool m_bRemembered;
    int m_nOkX;
    int m_nCloseX;
    char m_szOkSpr[64];
    char m_szCloseSpr[64];
};
