#include "windows/activity/WarRankRewardMenu.h"

#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr uint8_t kCmdArenaState = 119;
constexpr int kListX = 40, kListY = 135, kListW = 360, kListH = 355, kListGap = 5, kListStep = 90;

}  // namespace

WarRankRewardMenu::WarRankRewardMenu() : pForm(FormLookup::Form("jjcduihuan")), byDirty(1) {
    static const char* const kRow[] = {"gezi1", "ico1", "name", "z", "jf", "dh"};
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "d", kRow, 6)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
    }
}

void WarRankRewardMenu::Open() {
    if (!pForm) return;
    if (pChar) pChar->SendCmd(UserData::kGroup, kCmdArenaState);
    byDirty = 1;
    pForm->Open(1);
}

void WarRankRewardMenu::Close() {
    if (pForm) pForm->Close();
}

void WarRankRewardMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
