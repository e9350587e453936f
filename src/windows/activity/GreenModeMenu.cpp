#include "windows/activity/GreenModeMenu.h"

#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

GreenModeMenu::GreenModeMenu() : pForm(FormLookup::Form("meng")), pFormStage(FormLookup::Form("meng2")), byDirty(1) {
    for (const char* c : {"left", "right", "jl"}) FormLookup::Comp(pForm, c);
    for (const char* c : {"jr", "sdC0"}) FormLookup::Comp(pFormStage, c);
}

void GreenModeMenu::OpenForm(uint8_t effect) {
    byDirty = 1;
    if (pForm) pForm->Open(effect);
}

void GreenModeMenu::CloseForm() {
    if (pForm) pForm->Close();
}

void GreenModeMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

bool GreenModeMenu::CheckShine() const {
    if (!pChar || !pChar->flagCenter || pChar->level < kOpenLevel) return false;
    const int cleared = pChar->flagCenter->GetFlag(kStageFlag);
    for (int stage = 1; stage <= cleared; stage++)
        if (pChar->flagCenter->GetCPlimitF(uint16_t(1000 + stage)) < kStageTimes) return true;
    return false;
}
