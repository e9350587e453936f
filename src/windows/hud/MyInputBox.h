#pragma once

class DForm;
class DComponent;

// The text input box (form "messagebox2"): a title, one edit and the confirm and cancel
// buttons; the answer and the edit text reach a plain callback with a user value.
class MyInputBox {
public:
    typedef void (*AnswerFn)(void* pParam, int nAnswer, char* szText);

    MyInputBox();
    MyInputBox(const MyInputBox&) = delete;
    MyInputBox& operator=(const MyInputBox&) = delete;

    // Opens the box with the title and the edit text; a modal box saves the interface's
    // modal form and takes its place. The third argument is not used.
    void PopMsgbox(const char* szTitle, const char* szText, int nUnused, bool bModal);
    // Gives the saved modal form back, calls the callback (when set) with the edit text and
    // closes the box; the callback stays set.
    void ClickAnswer(bool bOk);

    DForm* pForm;
    DComponent* pEdit;
    DForm* pSaveModalForm;
    AnswerFn pfnCallback;
    void* pParam;
    DComponent* pTitle;
    DComponent* pOk;
    DComponent* pCancel;
};
