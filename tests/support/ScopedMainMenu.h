#pragma once
#include "ui/DToopTipCenter.h"
#include "windows/hud/MainMenu.h"

// The tip centre and the main menu's windows for the life of the object, in the globals the
// client reaches them through; both are gone again after, also when an assertion leaves a
// test early, the menu first as it was made last.
class ScopedMainMenu {
public:
    ScopedMainMenu() {
        pMainToopTip = new DToopTipCenter();
        pMainMenu = new MainMenu();
    }
    ~ScopedMainMenu() {
        delete pMainMenu;
        pMainMenu = nullptr;
        delete pMainToopTip;
        pMainToopTip = nullptr;
    }
    ScopedMainMenu(const ScopedMainMenu&) = delete;
    ScopedMainMenu& operator=(const ScopedMainMenu&) = delete;
};
