#include "windows/activity/AchievementMenu.h"

#include <cstdio>

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr int kRows = 7;
constexpr int kGroupFont = 28;

}  // namespace

AchievementMenu::AchievementMenu(unsigned char category) : byCategory(category), nGroup(1), nFloor(-1) {
    char name[16];
    std::snprintf(name, sizeof name, "chengjiu%d", category);
    pForm = FormLookup::Form(name);
    if (DComponent* group = FormLookup::Comp(pForm, "s2")) group->nFontSize = kGroupFont;
    static const char* const kRow[] = {"s1", "s2", "xuan"};
    if (DComponent* row = FormLookup::Comp(pForm, "b1"))
        gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "b1", kRow, 3);
}

void AchievementMenu::Open(int nEffect) {
    nGroup = 1;
    nFloor = -1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void AchievementMenu::Close() {
    if (pForm) pForm->Close();
}
