#include "windows/social/FamilyInfoMenu.h"

#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr uint8_t kGuildGroup = 51, kCmdInfo = 7;

}  // namespace

FamilyInfoMenu::FamilyInfoMenu() : byDirty(1) {
    pForm = FormLookup::Form("juntuan1");
    for (const char* c : {"bj", "add", "fb", "js"}) FormLookup::Comp(pForm, c);
}

void FamilyInfoMenu::Open(int nEffect) {
    byDirty = 1;
    if (pChar) pChar->SendCmd(kGuildGroup, kCmdInfo);
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyInfoMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
