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

    // Sends request 50/115 with the button id (u32) for buttons without a handler.
    void IBtnDefaulEvent(int nValue);

    MyMessageBox* pMessageBox;
};

extern MainMenu* pMainMenu;
