#pragma once
#include <string>

#include "ui/DComponent.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"

// Answers the main menu's open question box as its buttons would (1 the first, 0 the second):
// the box closes and gives the modal form back, then the asker's answer runs. False when no
// question waits.
inline bool AnswerQuestion(int answer) {
    MyMessageBox* box = pMainMenu ? pMainMenu->pMessageBox : nullptr;
    if (!box || !box->pfnCallback) return false;
    MyMessageBox::AnswerFn fn = box->pfnCallback;
    void* user = box->pParam;
    box->pfnCallback = nullptr;
    box->ClickAnswer(answer == 1);
    fn(user, answer);
    return true;
}

// The text of the main menu's question box as it was last filled, "" when there is none.
inline std::string QuestionText() {
    MyMessageBox* box = pMainMenu ? pMainMenu->pMessageBox : nullptr;
    return box && box->pText && box->pText->szCaption ? box->pText->szCaption : "";
}
