#pragma once

class DForm;
class DComponent;

// The marriage question box "junhunmes".
class MarryAskMenu {
public:
    typedef void (*AnswerFn)(void* pParam, int nAnswer);

    MarryAskMenu();
    MarryAskMenu(const MarryAskMenu&) = delete;
    MarryAskMenu& operator=(const MarryAskMenu&) = delete;

    // Fills and opens the box (effect 2); with bOneButton set only "ok" shows, else "yes"
    // and "no".
    void PopMsgbox(char* szTitle, char* szText, AnswerFn pfnCallback, void* pParam, int bOneButton);
    // The stored callback (if any) gets the user value and 1 or 0; then the box closes.
    void ClickAnswer(bool bYes);

    DForm* pForm;  // "junhunmes"
    AnswerFn pfnCallback;
    void* pParam;
    DComponent* pTitle;
    DComponent* pText;
    DComponent* pOk;
    DComponent* pNo;
    DComponent* pYes;
};
