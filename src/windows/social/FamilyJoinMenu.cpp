#include "windows/social/FamilyJoinMenu.h"

#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr uint8_t kGuildGroup = 51, kCmdApplicants = 5;

}  // namespace

FamilyJoinMenu::FamilyJoinMenu() : bDirty(true), nSelect(-1), pForm(FormLookup::Form("juntuan8")) {
    FormLookup::Comp(pForm, "ok");
    FormLookup::Comp(pForm, "no");
}

void FamilyJoinMenu::Open(int nEffect) {
    bDirty = true;
    if (pChar) pChar->SendCmd(kGuildGroup, kCmdApplicants);
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyJoinMenu::Select(int nRow) {
    nSelect = nRow;
    bDirty = true;
}

void FamilyJoinMenu::Update() {
    if (!pForm || !pForm->bOpened || !bDirty) return;
    bDirty = false;
}
