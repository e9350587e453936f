#include "windows/activity/AchievementOpenMenu.h"

#include "ui/FormLookup.h"

AchievementOpenMenu::AchievementOpenMenu() : pGroup(nullptr) { pForm = FormLookup::Form("chengjiu6"); }

void AchievementOpenMenu::Open(int nEffect) {
    if (pGroup) pGroup->Open(nEffect, 1);
}
