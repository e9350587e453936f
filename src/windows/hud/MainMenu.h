#pragma once

class MyMessageBox;

// The window registry and HUD. So far it holds what the form model calls: the message box
// (whose saved modal form the interface clears) and the report of unhandled buttons.
class MainMenu {
public:
    MainMenu();
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Per-frame refresh and once-a-second pass of the windows.
    void Update();
    void UpdateSec();
    // Closes the message box without an answer.
    void CloseMessageBox();
    // Plays a full-screen effect on the form "eff" and remembers it for the effect check.
    void PlayEffect(int nEffect);

    // Sends request 50/115 with the button id (u32) for buttons without a handler.
    void IBtnDefaulEvent(int nValue);
    // Formats a message (the format is the caller's own text, never outside input) and
    // shows it as a floating message tip.
    void PopTipMsg(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

    MyMessageBox* pMessageBox;
    int nPlayEffect;       // the screen effect asked for last, 0 = none
    int nPlayEffectCnt;    // requests since the menu was made
};

extern MainMenu* pMainMenu;
