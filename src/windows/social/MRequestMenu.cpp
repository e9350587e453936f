/*
 * Lists the mentoring requests held by pChar's MentoringClient and passes on the player's answer
 * to the selected one. A tap on a row only stores its index in nSelect; Update moves the
 * highlight, and the accept and refuse buttons hand that index to RequestDealWith. The rows are
 * rebuilt when the client's byRequestChanged is set, which Open does to force a fresh list.
 */
#include "windows/social/MRequestMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "state/MentoringClient.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/social/FriendMenu.h"

namespace {

const char kCommoner[] = "\xc6\xbd\xc3\xf1";  // "平民"
constexpr int kRows = 6;

MentoringClient* Client() { return pChar ? pChar->mentoring : nullptr; }

void Answer(InterfaceEvent* ev, void* param, bool accept) {
    MRequestMenu* menu = static_cast<MRequestMenu*>(param);
    // The client ignores a row outside its request list.
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && menu && Client()) Client()->RequestDealWith(menu->nSelect, accept);
}

void ClickAccept(InterfaceEvent* ev, void* param) { Answer(ev, param, true); }
void ClickRefuse(InterfaceEvent* ev, void* param) { Answer(ev, param, false); }

void ClickClose(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<MRequestMenu*>(param)->Close();
}

void ClickRow(int row, char*, void* param) {
    if (MRequestMenu* menu = static_cast<MRequestMenu*>(param)) menu->nSelect = row;
}

}  // namespace

MRequestMenu::MRequestMenu() : pForm(FormLookup::Form("shitu3")), nSelect(0) {
    if (DComponent* row = FormLookup::Comp(pForm, "n1")) {
        static const char* const kParts[] = {"xz", "x1", "name", "lv", "job", "jun"};
        // The form's single row "n1" is the template: its place and size give the list, six rows
        // high, so a row 40 high makes a list of 240.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * kRows, "n1", kParts, 6)) {
            list->nPageSize = row->nH;
            list->SetEventEx(ClickRow, this);
        }
    }
    if (DComponent* cp = FormLookup::Comp(pForm, "ok")) cp->SetEvent(ClickAccept, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "no")) cp->SetEvent(ClickRefuse, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "close")) cp->SetEvent(ClickClose, this);
}

void MRequestMenu::Open() {
    if (MentoringClient* c = Client()) c->byRequestChanged = 1;
    if (pForm) pForm->Open(2);
}

void MRequestMenu::Close() {
    if (pForm) pForm->Close();
}

void MRequestMenu::Update() {
    MentoringClient* c = Client();
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!pForm || !pForm->bOpened || !c || !list) return;
    if (c->byRequestChanged) {
        // The flag is cleared only with the form open and the list present, so a change that
        // arrives earlier waits for the next opening.
        c->byRequestChanged = 0;
        xnList* requests = c->pListRequest;
        list->SetFPCnt(requests->nCount, false, false);
        for (int i = 0; i < requests->nCount; i++) {
            const MCRequest* r = static_cast<const MCRequest*>(requests->pItems[i]);
            list->SetFPCompCaption(i, "name", r->szName, 1);
            char level[8];
            std::snprintf(level, sizeof level, "%d", r->byLv);
            list->SetFPCompCaption(i, "lv", level, 1);
            list->SetFPCompCaption(i, "job", FriendMenu::JobText(r->byJob), 1);
            list->SetFPCompCaption(i, "jun", kCommoner, 1);
        }
    }
    // The highlight is set on each Update of the open form, outside the changed block, because a
    // tap alters nSelect without raising the flag. An index past the last row highlights nothing.
    for (int i = 0; i < list->GetFPCnt(); i++)
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
}
