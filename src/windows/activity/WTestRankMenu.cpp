#include "windows/activity/WTestRankMenu.h"

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr int kRows = 6;

}  // namespace

WTestRankMenu::WTestRankMenu() : pForm(FormLookup::Form("datibang")) {
    FormLookup::Comp(pForm, "jiangli");
    static const char* const kRow[] = {"pm", "name", "jf"};
    if (DComponent* row = FormLookup::Comp(pForm, "xz")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "xz", kRow, 3))
            list->nPageSize = row->nH;
    }
}

void WTestRankMenu::Open() {
    if (pForm) pForm->Open(2);
}

void WTestRankMenu::Close() {
    if (pForm) pForm->Close();
}

void WTestRankMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
