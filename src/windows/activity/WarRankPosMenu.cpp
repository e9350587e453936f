/*
 * Shows a fixed scrolling list of reward pictures. The constructor fills it once, so Open only has
 * to show the form and there is no update step.
 */
#include "windows/activity/WarRankPosMenu.h"

#include <cstdio>

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr int kListX = 37, kListY = 113, kListW = 565, kListH = 355, kListGap = 5, kListStep = 90;

}  // namespace

WarRankPosMenu::WarRankPosMenu() : pForm(FormLookup::Form("jjc3")) {
    static const char* const kRow[] = {"xuan"};
    CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "z", kRow, 1);
    if (!list) return;
    list->nSpace = kListGap;
    list->nPageSize = kListStep;
    list->SetFPCnt(kParts, false, false);
    for (int i = 0; i < kParts; i++) {
        char spr[24];
        // Picture names count from 1: part 0 takes MB_JJC1.png and part 8 takes MB_JJC9.png.
        std::snprintf(spr, sizeof spr, "MB_JJC%d.png", i + 1);
        list->SetFPCompSpr(i, "xuan", spr);
    }
}

void WarRankPosMenu::Open() {
    if (pForm) pForm->Open(1);
}
