#include "windows/activity/AchievementShowMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

namespace {

constexpr uint8_t kZOrder = 230;
const char* const kParts[] = {"kuang", "name", "fen", "des"};

}  // namespace

AchievementShowMenu::AchievementShowMenu() : pForm(FormLookup::Form("chengjiu5")), dwNextTick(0), byState(0) {
    if (pForm) pForm->byZOrder = kZOrder;
    for (const char* c : kParts) FormLookup::Comp(pForm, c);
}

void AchievementShowMenu::Open() {
    if (!pForm) return;
    pForm->Open(1);
    for (const char* c : kParts)
        if (DComponent* cp = pForm->GetComponent(c)) cp->SetVisible(false);
}

void AchievementShowMenu::Close() {
    if (pForm && pForm->bOpened) pForm->Close();
}

void AchievementShowMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
