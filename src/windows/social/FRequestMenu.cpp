/*
 * Keeps the pending friend requests and sends the player's answers. AddRequest fills vRequests,
 * Update mirrors it into the list rows, a touch on a row sets nSelect, and the two buttons answer
 * the request at that index. Row numbers and vector indexes are the same, so both must keep the
 * same order.
 */
#include "windows/social/FRequestMenu.h"

#include <algorithm>

#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/social/AddFriendMenu.h"
#include "windows/social/FriendPacket.h"

namespace {

// Shared by both buttons, with agree 1 or 0. nSelect may point past the end after a removal, hence
// the range test. It is left unchanged, so after answering row 2 the request that was in row 3 is
// selected.
void Answer(InterfaceEvent* ev, void* param, uint8_t agree) {
    FRequestMenu* menu = static_cast<FRequestMenu*>(param);
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !menu) return;
    if (menu->nSelect < 0 || menu->nSelect >= menu->GetCount()) return;
    // The id is copied out first, since the erase destroys the entry it comes from.
    const uint32_t uin = menu->vRequests[size_t(menu->nSelect)].dwUin;
    menu->vRequests.erase(menu->vRequests.begin() + menu->nSelect);
    if (!pChar) return;
    // Five bytes: the requester's id at 0 to 3, the answer at 4.
    PacketWriter w(FriendPacket::kGroup, FriendPacket::CMD_REQANSWER, 5);
    w.PutU32(0, uin);
    w.PutU8(4, agree);
    pChar->SendPacket(w.Packet());
}

void ClickAgreeSuitButton(InterfaceEvent* ev, void* param) { Answer(ev, param, 1); }
void ClickRefuseSuitButton(InterfaceEvent* ev, void* param) { Answer(ev, param, 0); }

void SuitFRquestChooseEvent(int row, char*, void* param) {
    if (FRequestMenu* menu = static_cast<FRequestMenu*>(param); menu && row >= 0) menu->nSelect = row;
}

}  // namespace

FRequestMenu::FRequestMenu() : pForm(FormLookup::Form("haoyousq")), nSelect(0) {
    DComponent* row = FormLookup::Comp(pForm, "n1");
    static const char* const kRow[] = {"name", "job", "lvl", "gj", "org", "xz", "x1"};
    if (row) {
        // The row "n1" serves as template and gives the list its place and size: seven rows high,
        // scrolling by one row height.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * 7, "n1", kRow, 7)) {
            list->nPageSize = row->nH;
            list->SetEventEx(SuitFRquestChooseEvent, this);
        }
    }
    if (DComponent* cp = FormLookup::Comp(pForm, "ok")) cp->SetEvent(ClickAgreeSuitButton, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "no")) cp->SetEvent(ClickRefuseSuitButton, this);
}

void FRequestMenu::Open() {
    if (pForm) pForm->Open(1);
}

// A repeated request is dropped whole, so the first copy keeps its place and its data.
void FRequestMenu::AddRequest(const SuitFriend* request) {
    if (!request) return;
    const uint32_t uin = request->dwUin;
    if (std::any_of(vRequests.begin(), vRequests.end(), [uin](const SuitFriend& s) { return s.dwUin == uin; })) return;
    vRequests.push_back(*request);
    if (vRequests.size() > kMaxRequests) vRequests.erase(vRequests.begin());
}

void FRequestMenu::ClearList() {
    nSelect = 0;
    vRequests.clear();
}

void FRequestMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    const int count = GetCount();
    // The row count is set only when it differs, while the contents below are refilled on each
    // call with the form open.
    if (list->GetFPCnt() != count) list->SetFPCnt(count, false, false);
    static const char* const kNames[5] = {"name", "job", "lvl", "gj", "org"};
    for (int i = 0; i < count; i++) {
        FillSuitRow(list, i, vRequests[size_t(i)], kNames);
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
    }
}
