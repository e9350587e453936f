#include "windows/social/AddFriendMenu.h"

#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/social/FriendPacket.h"

namespace {

const char kNameHint[] = "\xca\xe4\xc8\xeb\xba\xc3\xd3\xd1ID\xbb\xf2\xd0\xd5\xc3\xfb";  // "输入好友ID或姓名"

}  // namespace

AddFriendMenu::AddFriendMenu() : pForm(FormLookup::Form("haoyou2")), nSelect(0), byDirty(1) {
    if (DComponent* name = FormLookup::Comp(pForm, "name")) name->SetCaption(kNameHint, 0);
    DComponent* row = FormLookup::Comp(pForm, "n1");
    static const char* const kRow[] = {"name1", "job1", "lvl1", "gj1", "org", "xz"};
    if (row) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * 7, "n1", kRow, 6))
            list->nPageSize = row->nH;
    }
    for (const char* c : {"tj", "jia", "quan"}) FormLookup::Comp(pForm, c);
}

void AddFriendMenu::Open() {
    if (!pForm) return;
    if (DComponent* cp = FormLookup::Comp(pForm, "name")) cp->SetEdit("");
    if (pChar) pChar->SendCmd(FriendPacket::kGroup, FriendPacket::CMD_SUITASK);
    nSelect = 0;
    byDirty = 1;
    pForm->Open(1);
}

void AddFriendMenu::ClearList() {
    nSelect = 0;
    vSuits.clear();
    byDirty = 1;
}

void AddFriendMenu::SetList(const SuitFriend* records, int count) {
    vSuits.clear();
    for (int i = 0; records && i < count && int(vSuits.size()) < kMaxSuits; i++)
        if (records[i].dwUin != 0) vSuits.push_back(records[i]);
    byDirty = 1;
}

void AddFriendMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    list->SetFPCnt(int(vSuits.size()), false, false);
    for (int i = 0; i < int(vSuits.size()); i++) {
        list->SetFPCompCaption(i, "name1", vSuits[i].szName, 1);
        list->SetFPCompCaption(i, "org", vSuits[i].szHomeName, 1);
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
    }
}
