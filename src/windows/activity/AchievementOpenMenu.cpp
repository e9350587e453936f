/*
 * Forwards its Open to the achievement tab group on tab index 0, and does nothing when that group
 * does not exist.
 */
#include "windows/activity/AchievementOpenMenu.h"

#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MainMenu.h"

AchievementOpenMenu::AchievementOpenMenu() { pForm = FormLookup::Form("chengjiu6"); }

void AchievementOpenMenu::Open(int nEffect) {
    if (pMainMenu && pMainMenu->pAchievementTab) pMainMenu->pAchievementTab->Open(nEffect, 0);
}
