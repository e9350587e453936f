#include "windows/hud/FishMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

FishMenu::FishMenu()
    : pForm(FormLookup::Form("diaoyu")), pCatch(FormLookup::Comp(pForm, "diao")), pMark(FormLookup::Comp(pForm, "di")), byBite(0), nBiteSec(0), dwBiteEnd(0), dwNextBite(0), byDirty(1) {
    if (pCatch) pCatch->SetVisible(false);
    if (pMark) pMark->SetVisible(false);
}

void FishMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(1);
}

void FishMenu::Close() {
    if (pForm) pForm->Close();
    byBite = 0;
    nBiteSec = 0;
    dwBiteEnd = dwNextBite = 0;
}

void FishMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
