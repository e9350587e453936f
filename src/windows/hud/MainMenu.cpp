#include "windows/hud/MainMenu.h"

#include "windows/hud/MyMessageBox.h"

MainMenu* pMainMenu = nullptr;

MainMenu::MainMenu() : pMessageBox(new MyMessageBox()) {}

MainMenu::~MainMenu() {
    delete pMessageBox;
    if (pMainMenu == this) pMainMenu = nullptr;
}

void MainMenu::IBtnDefaulEvent(int nValue) {
    // Needs the player record's packet sender, which the network layer brings.
    (void)nValue;
}
