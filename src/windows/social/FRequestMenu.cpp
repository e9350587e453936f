#include "windows/social/FRequestMenu.h"

#include <algorithm>

#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

FRequestMenu::FRequestMenu() : pForm(FormLookup::Form("haoyousq")), nSelect(0), byDirty(1) {
    DComponent* row = FormLookup::Comp(pForm, "n1");
    static const char* const kRow[] = {"name", "job", "lvl", "gj", "org", "xz", "x1"};
    if (row) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * 7, "n1", kRow, 7))
            list->nPageSize = row->nH;
    }
    FormLookup::Comp(pForm, "ok");
    FormLookup::Comp(pForm, "no");
}

void FRequestMenu::Open() {
    byDirty = 1;
    if (pForm) pForm->Open(1);
}

void FRequestMenu::AddRequest(const SuitFriend* request) {
    if (!request || vRequests.size() >= kMaxRequests) return;
    const uint32_t uin = request->dwUin;
    if (std::any_of(vRequests.begin(), vRequests.end(), [uin](const SuitFriend& s) { return s.dwUin == uin; })) return;
    vRequests.push_back(*request);
    byDirty = 1;
}

void FRequestMenu::ClearList() {
    nSelect = 0;
    vRequests.clear();
    byDirty = 1;
}

void FRequestMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    list->SetFPCnt(int(vRequests.size()), false, false);
    for (int i = 0; i < int(vRequests.size()); i++) {
        list->SetFPCompCaption(i, "name", vRequests[i].szName, 1);
        list->SetFPCompCaption(i, "org", vRequests[i].szHomeName, 1);
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
    }
}
