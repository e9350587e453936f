/*
 * Shows the guild's applicants and sends the accept or refuse answer for the selected one. A row
 * click stores the row and marks the list dirty, and Update redraws it on that mark or when the
 * guild center's counter has moved. Each drawn row is tagged with its applicant's key, and the
 * answer buttons find the applicant through that key in the current list, not through the row's
 * position.
 */
#include "windows/social/FamilyJoinMenu.h"

#include <cstring>

#include "core/xnList.h"
#include "net/PacketWriter.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/UserParamMenu.h"

namespace {

namespace FP = FamilyPacket;

constexpr int kListX = 40, kListY = 190, kListW = 876, kListH = 340, kRowSpace = 11, kScrollStep = 50;

const char* const kRowParts[] = {"xz", "name", "job", "lv", "jun", "x1"};

// Compares two characters only, so a click counts on any part whose name begins with "n1", "n10"
// included.
void ClickRow(int row, char* name, void* param) {
    if (param && name && std::strncmp(name, "n1", 2) == 0) static_cast<FamilyJoinMenu*>(param)->Select(row);
}

void ClickAccept(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<FamilyJoinMenu*>(param)->Answer(1);
}

void ClickRefuse(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<FamilyJoinMenu*>(param)->Answer(0);
}

}  // namespace

FamilyJoinMenu::FamilyJoinMenu() : bDirty(true), nSelect(-1), pForm(FormLookup::Form("juntuan8")), dwSeenCnt(0) {
    // The 6 is the number of entries in kRowParts and has to change along with it.
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "n1", kRowParts, 6)) {
        list->nSpace = kRowSpace;
        list->nPageSize = kScrollStep;
        list->SetEventEx(ClickRow, this);
    }
    if (DComponent* cp = FormLookup::Comp(pForm, "ok")) cp->SetEvent(ClickAccept, this);
    if (DComponent* cp = FormLookup::Comp(pForm, "no")) cp->SetEvent(ClickRefuse, this);
}

void FamilyJoinMenu::Open(int nEffect) {
    bDirty = true;
    if (pChar) pChar->SendCmd(FP::kGroup, FP::REQ_APPLICANTS);
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyJoinMenu::Select(int nRow) {
    nSelect = nRow;
    bDirty = true;
}

// The row is checked against the rows drawn, not the applicants now held, since the tag was
// written at the last redraw. An applicant who has left the list since then is simply not found.
HomeMember* FamilyJoinMenu::GetSelectApplicant() {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list || !pLeague || nSelect < 0 || nSelect >= list->GetFPCnt()) return nullptr;
    return FindHomeMember(pLeague->pListApply, list->GetFPTag(nSelect));
}

// One request serves both buttons; only wAccept differs. Nothing is removed here, so the row stays
// until a redraw shows a changed list.
void FamilyJoinMenu::Answer(uint16_t wAccept) {
    HomeMember* m = GetSelectApplicant();
    if (!m || !pChar) return;
    PacketWriter w(FP::kGroup, FP::REQ_ANSWER, FP::kAnswerSize);
    w.PutU16(FP::kAnswerValue, wAccept);
    w.PutU32(FP::kAnswerUin, m->dwUin);
    pChar->SendPacket(w.Packet());
}

// Relies on Update having checked pForm. Without a list frame or a guild it returns and leaves the
// old rows as they are.
void FamilyJoinMenu::_redraw() {
    CCtrlFrame* list = pForm->pFrame;
    xnList* applicants = pLeague ? pLeague->pListApply : nullptr;
    if (!list || !applicants) return;
    list->SetFPCnt(applicants->nCount, false, false);
    for (int i = 0; i < applicants->nCount; i++) {
        HomeMember* m = static_cast<HomeMember*>(applicants->pItems[i]);
        // szName may fill its whole array without a terminating zero; the extra zeroed byte ends
        // the string for "%s".
        char name[sizeof m->szName + 1] = {};
        std::memcpy(name, m->szName, sizeof m->szName);
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
        if (DComponent* cp = list->GetFPComp(i, "name")) cp->SetCaptionEx("%s", 0, name);
        if (DComponent* cp = list->GetFPComp(i, "lv")) cp->SetCaptionEx("%d", 1, int(m->byLv));
        // Only job codes 0 to 4 are looked up in the name table; a higher code leaves the caption
        // empty.
        if (DComponent* cp = list->GetFPComp(i, "job")) cp->SetCaptionEx("%s", 1, m->byJob < 5 ? szJobTxt[m->byJob] : "");
        // The tag must come from the same applicant as the captions, because GetSelectApplicant
        // trusts it to name the one on screen.
        list->SetFPTag(i, HomeMemberKey(m));
    }
}

void FamilyJoinMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    if (pLeague && pLeague->dwUpdateCnt != dwSeenCnt) {
        dwSeenCnt = pLeague->dwUpdateCnt;
        bDirty = true;
    }
    if (!bDirty) return;
    bDirty = false;
    _redraw();
}
