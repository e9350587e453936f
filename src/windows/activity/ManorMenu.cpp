#include "windows/activity/ManorMenu.h"

#include <cstdio>

#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr uint8_t kCmdManorState = 119;
constexpr int kListX = 711, kListY = 234, kListW = 220, kListH = 340, kListGap = 11, kListStep = 50;

}  // namespace

ManorMenu::ManorMenu() : pForm(FormLookup::Form("zhuangyuan")), pPlot{}, byDirty(1), dwShowUin(0), nSeedPos(-1) {
    for (int i = 0; i < kPlots; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "k%d", i + 1);
        pPlot[i] = FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "yq%d", i + 1);
        FormLookup::Comp(pForm, name);
    }
    static const char* const kRow[] = {"x", "xz"};
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "friend", kRow, 2)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
    }
    for (const char* c : {"back", "auto", "harv", "tou", "water", "jl", "jilu"}) FormLookup::Comp(pForm, c);
}

void ManorMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    if (pChar) {
        pChar->SendCmd(UserData::kGroup, kCmdManorState);
        SetUin(pChar->uin);
    }
    pForm->Open(1);
}

void ManorMenu::Close() {
    if (pForm) pForm->Close();
}

void ManorMenu::SetUin(unsigned long uin) {
    byDirty = 1;
    dwShowUin = uint32_t(uin);
}

void ManorMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
