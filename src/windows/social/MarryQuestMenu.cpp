#include "windows/social/MarryQuestMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

MarryQuestMenu::MarryQuestMenu() : byDirty(1) { pForm = FormLookup::Form("jiehun4"); }

void MarryQuestMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MarryQuestMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
