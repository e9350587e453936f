#include "windows/activity/AchievementAwardMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

AchievementAwardMenu::AchievementAwardMenu() : byDirty(1) { pForm = FormLookup::Form("chengjiu3"); }

void AchievementAwardMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void AchievementAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
