#include "windows/social/FamilyListMenu.h"

#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr uint8_t kGuildGroup = 51, kCmdList = 6;

}  // namespace

FamilyListMenu::FamilyListMenu() : byDirty(1), nSelect(0) {
    pForm = FormLookup::Form("juntuan6");
    for (const char* c : {"jl", "join", "qx"}) FormLookup::Comp(pForm, c);
}

void FamilyListMenu::Open(int nEffect) {
    if (pChar && pChar->homeID != 0) {
        if (pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Open(0, -1);
        return;
    }
    byDirty = 1;
    if (pChar) pChar->SendCmd(kGuildGroup, kCmdList);
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyListMenu::Select(int nRow) {
    nSelect = nRow;
    byDirty = 1;
}

void FamilyListMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
