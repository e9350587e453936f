#include "windows/social/FriendChooseMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr int kListX = 40, kListY = 190, kListW = 876, kListH = 340, kListGap = 11, kListStep = 50;
constexpr uint8_t kZOrder = 150;

}  // namespace

FriendChooseMenu::FriendChooseMenu() : byDirty(1), nSelect(-1), pForm(FormLookup::Form("youjianhy")) {
    if (!pForm) return;
    pForm->byZOrder = kZOrder;
    static const char* const kRow[] = {"name", "job", "lvl", "gj", "org", "xz", "x1"};
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "n1", kRow, 7)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
    }
    FormLookup::Comp(pForm, "xx");
}

void FriendChooseMenu::Open() {
    byDirty = 1;
    if (pForm) pForm->Open(1);
}

void FriendChooseMenu::Update() {
    if (!byDirty) return;
    byDirty = 0;
    Select(nSelect);
}

void FriendChooseMenu::Select(int nRow) {
    nSelect = nRow;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    for (int i = 0; i < list->GetFPCnt(); i++)
        if (DComponent* mark = list->GetFPComp(i, "xz")) mark->SetVisible(i == nRow);
}
