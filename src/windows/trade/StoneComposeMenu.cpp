#include "windows/trade/StoneComposeMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"

StoneComposeMenu::StoneComposeMenu()
    : byDirty(1), pForm(FormLookup::Form("baoshihecheng")), nStone(0), nMost(0), nCount(0) {
}

void StoneComposeMenu::Open(int stone) {
    if (!pForm) return;
    nStone = stone;
    nCount = 0;
    byDirty = 1;
    pForm->Open(2);
}

void StoneComposeMenu::Close() {
    if (pForm) pForm->Close();
}

void StoneComposeMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
