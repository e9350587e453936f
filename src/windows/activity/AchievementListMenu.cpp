#include "windows/activity/AchievementListMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr int kRows = 5;

}  // namespace

AchievementListMenu::AchievementListMenu() : pForm(FormLookup::Form("chengjiu4")) {
    if (!pForm) return;
    pForm->byZOrder = FORM_ZORDER_KUANG1;
    static const char* const kRow[] = {"kuang", "name", "des", "fen", "jd"};
    if (DComponent* row = FormLookup::Comp(pForm, "qq")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "qq", kRow, 5))
            list->nPageSize = row->nH;
    }
}

void AchievementListMenu::Open(int nEffect) {
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void AchievementListMenu::Close() {
    if (pForm) pForm->Close();
}
