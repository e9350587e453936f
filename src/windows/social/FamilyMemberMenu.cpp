/*
 * Shows the guild's members, online ones first, and carries out leaving, kicking, transfer of
 * leadership and changes of duty. Row clicks only note the selection; Update moves the marker
 * cheaply and does the full redraw when the page is dirty or the guild center's counter has moved.
 * Actions resolve the selected row through the key stored in it, then check the choice. Leaving,
 * transfer and kick go through a question box whose answer callback sends the request, while
 * appointments are sent at once.
 */
#include "windows/social/FamilyMemberMenu.h"

#include <cstdio>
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
#include "windows/hud/MainMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "windows/social/FamilyInfoMenu.h"
#include "windows/social/FamilyJoinMenu.h"

namespace {

namespace FP = FamilyPacket;

// The order of these codes matters, not just their values: _redraw and Kick compare them as ranks.
constexpr uint8_t kLeader = 3, kDeputy = 2, kElder = 1, kMember = 0;
constexpr int kListX = 40, kListY = 190, kListW = 876, kListH = 340, kRowSpace = 11, kScrollStep = 50;

const char* const kRowParts[] = {"xz", "name", "job", "lvl", "post", "contri", "x1"};
// Every part with text is dimmed for an offline member; "xz" and "x1" keep their colour.
const char* const kTintParts[] = {"name", "lvl", "post", "contri", "job"};

const char kLeaderStays[] = "\xbe\xfc\xcd\xc5\xb3\xa4\xb2\xbb\xc4\xdc\xcd\xcb\xb3\xf6";             // 军团长不能退出
const char kAskLeave[] = "\xca\xc7\xb7\xf1\xc8\xb7\xc8\xcf\xcd\xcb\xb3\xf6\xbe\xfc\xcd\xc5?";         // 是否确认退出军团?
const char kPickFirst[] = "\xc7\xeb\xcf\xc8\xd1\xa1\xd4\xf1\xd2\xbb\xce\xbb\xb3\xc9\xd4\xb1";        // 请先选择一位成员
const char kNotSelf[] = "\xb2\xbb\xc4\xdc\xd1\xa1\xd4\xf1\xd7\xd4\xbc\xba";                         // 不能选择自己
const char kAskTransfer[] = "\xc8\xb7\xb6\xa8\xd2\xaa\xd7\xaa\xc8\xc3\xcd\xc5\xb3\xa4\xc2\xf0?";    // 确定要转让团长吗?
const char kNoRank[] = "\xc8\xa8\xcf\xde\xb2\xbb\xd7\xe3";                                          // 权限不足
const char kAskKick[] = "\xca\xc7\xb7\xf1\xbd\xab%s\xd2\xc6\xb3\xf6\xbe\xfc\xcd\xc5?";              // 是否将%s移出军团?

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

FamilyMemberMenu* MenuOf(void* param) { return static_cast<FamilyMemberMenu*>(param); }

// Sort passes the addresses of the list's slots, so each argument is a pointer to a HomeMember
// pointer. Members with the same online state compare as equal, and the comparison sets no order
// among them.
int OnlineFirst(const void* a, const void* b) {
    const HomeMember* x = *static_cast<HomeMember* const*>(a);
    const HomeMember* y = *static_cast<HomeMember* const*>(b);
    if (!x->byOnline && y->byOnline) return 100;
    if (x->byOnline && !y->byOnline) return -100;
    return 0;
}

void ClickRow(int row, char* name, void* param) {
    // Row clicks arrive with the name of the part that was hit, and just those starting with "n1"
    // select the row.
    if (param && name && std::strncmp(name, "n1", 2) == 0) MenuOf(param)->Select(row);
}

void ClickApplicants(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pFamilyJoinMenu) pMainMenu->pFamilyJoinMenu->Open(1);
}

void ClickLeave(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Leave();
}

void ClickTransfer(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Transfer();
}

void ClickDeputy(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Appoint(kDeputy);
}

void ClickElder(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Appoint(kElder);
}

void ClickDemote(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Appoint(kMember);
}

void ClickKick(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) MenuOf(param)->Kick();
}

// Any nonzero answer counts as yes. The player's own id is read at this moment, and the whole tab
// group closes because its pages belong to the guild being left.
void AnswerLeave(void* param, int answer) {
    if (!answer || !param || !pChar) return;
    MenuOf(param)->SendLeave(pChar->uin);
    if (pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Close();
}

// Uses the id saved when the question was asked, so choosing another row while the box is open
// does not change who becomes leader. A transfer is an ordinary duty request with duty 3.
void AnswerTransfer(void* param, int answer) {
    if (answer && param) MenuOf(param)->SendDuty(MenuOf(param)->dwAskUin, kLeader);
}

// Kicking and leaving are the same request; only the id tells whether the player or another member
// goes.
void AnswerKick(void* param, int answer) {
    if (answer && param) MenuOf(param)->SendLeave(MenuOf(param)->dwAskUin);
}

void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

}  // namespace

FamilyMemberMenu::FamilyMemberMenu()
    : byDirty(1), nSelect(-1), bSelChanged(false), dwSeenCnt(0), dwAskUin(0) {
    pForm = FormLookup::Form("juntuan2");
    // The 7 has to match the number of entries in kRowParts.
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "n1", kRowParts, 7)) {
        list->nSpace = kRowSpace;
        list->nPageSize = kScrollStep;
        list->SetEventEx(ClickRow, this);
    }
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"list", ClickApplicants},  {"tc", ClickLeave},   {"zhuanrang", ClickTransfer},
                    {"renming", ClickDeputy},   {"yuanlao", ClickElder}, {"bm", ClickDemote},
                    {"fire", ClickKick}};
    for (const auto& b : kButtons)
        if (DComponent* cp = FormLookup::Comp(pForm, b.name)) cp->SetEvent(b.handler, this);
    FormLookup::Comp(pForm, "num");
}

// Unlike the information page it sends no request and draws the members the guild center already
// holds.
void FamilyMemberMenu::Open(int nEffect) {
    byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

// Sets bSelChanged rather than byDirty, so a click moves the marker without sorting and refilling
// the whole list.
void FamilyMemberMenu::Select(int nRow) {
    nSelect = nRow;
    bSelChanged = true;
}

HomeMember* FamilyMemberMenu::GetSelectMember() { return RowMember(nSelect); }

HomeMember* FamilyMemberMenu::RowMember(int row) {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list || !pLeague || row < 0 || row >= list->GetFPCnt()) return nullptr;
    // A row keeps its member's id until the next redraw; a list that arrived since may have
    // freed the member it was drawn from, or list it again.
    return FindHomeMember(pLeague->pListMember, list->GetFPTag(row));
}

void FamilyMemberMenu::SendDuty(uint32_t dwUin, uint8_t byDuty) {
    if (!pChar) return;
    PacketWriter w(FP::kGroup, FP::REQ_SET_DUTY, FP::kSetDutySize);
    w.PutU8(FP::kSetDutyDuty, byDuty);
    w.PutU32(FP::kSetDutyUin, dwUin);
    pChar->SendPacket(w.Packet());
}

void FamilyMemberMenu::SendLeave(uint32_t dwUin) {
    if (!pChar) return;
    PacketWriter w(FP::kGroup, FP::REQ_LEAVE, FP::kLeaveSize);
    w.PutU32(FP::kLeaveUin, dwUin);
    pChar->SendPacket(w.Packet());
}

// The leader is refused before any question, and has to transfer the leadership first. The menu
// travels with the box as its parameter, so it must still exist when the answer comes.
void FamilyMemberMenu::Leave() {
    if (!pChar) return;
    if (pChar->homeDuty == kLeader) {
        Tip(kLeaderStays);
        return;
    }
    if (pMainMenu) pMainMenu->PopAskMsgBox(kAskLeave, AnswerLeave, this, 1);
}

// Having no selection and picking oneself each show a tip; a row whose member is no longer listed
// returns null silently. Callers therefore only test for null and add no message. Without a player
// the check against oneself is skipped.
HomeMember* FamilyMemberMenu::_pickOther() {
    if (nSelect < 0) {
        Tip(kPickFirst);
        return nullptr;
    }
    HomeMember* m = GetSelectMember();
    if (!m) return nullptr;
    if (pChar && m->dwUin == pChar->uin) {
        Tip(kNotSelf);
        return nullptr;
    }
    return m;
}

void FamilyMemberMenu::Transfer() {
    HomeMember* m = _pickOther();
    if (!m) return;
    // Must be set before the box opens, since the answer reads this field. Transfer and Kick share
    // it, so the latest question decides the member.
    dwAskUin = m->dwUin;
    if (pMainMenu) pMainMenu->PopAskMsgBox(kAskTransfer, AnswerTransfer, this, 1);
}

void FamilyMemberMenu::Appoint(uint8_t byDuty) {
    // The member is looked up and used within one statement, so no list update can come between
    // the check and the request.
    if (HomeMember* m = _pickOther()) SendDuty(m->dwUin, byDuty);
}

// Does not use _pickOther: the rank test takes the place of the check against oneself.
void FamilyMemberMenu::Kick() {
    if (nSelect < 0) {
        Tip(kPickFirst);
        return;
    }
    HomeMember* m = GetSelectMember();
    if (!m || !pChar) return;
    // The target must rank strictly lower: a deputy (2) can remove an elder (1) but not another
    // deputy. The player's own row is refused the same way while both duty values agree.
    if (m->byDuty >= pChar->homeDuty) {
        Tip(kNoRank);
        return;
    }
    dwAskUin = m->dwUin;
    char name[sizeof m->szName + 1] = {};
    std::memcpy(name, m->szName, sizeof m->szName);
    // A name too long for the buffer is cut by snprintf, which leaves at most 127 bytes and a
    // terminating zero.
    char text[128];
    std::snprintf(text, sizeof text, kAskKick, name);
    if (pMainMenu) pMainMenu->PopAskMsgBox(text, AnswerKick, this, 1);
}

void FamilyMemberMenu::_redraw() {
    // The buttons are set before the list is tested, so they follow the player's duty even when
    // there are no members to draw. Without a player the duty counts as plain member.
    const uint32_t duty = pChar ? pChar->homeDuty : 0;
    if (DComponent* cp = pForm->GetComponent("tc")) cp->SetVisible(duty != kLeader);
    // Appointing a deputy, demoting and kicking are offered to deputies and the leader; appointing
    // elders to the leader alone.
    for (const char* c : {"renming", "bm", "fire"})
        if (DComponent* cp = pForm->GetComponent(c)) cp->SetVisible(duty > kElder);
    if (DComponent* cp = pForm->GetComponent("yuanlao")) cp->SetVisible(duty == kLeader);
    CCtrlFrame* list = pForm->pFrame;
    xnList* members = pLeague ? pLeague->pListMember : nullptr;
    if (!list || !members) return;
    list->SetFPCnt(members->nCount, false, false);
    // Reorders the guild center's own list, not a copy, so any other reader of pListMember sees
    // the new order. It has to come before the loop, which puts item i in row i.
    members->Sort(OnlineFirst);
    for (int i = 0; i < members->nCount; i++) {
        HomeMember* m = static_cast<HomeMember*>(members->pItems[i]);
        // The added zero byte ends names that use the whole of szName.
        char name[sizeof m->szName + 1] = {};
        std::memcpy(name, m->szName, sizeof m->szName);
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
        if (DComponent* cp = list->GetFPComp(i, "name")) cp->SetCaptionEx("%s", 0, name);
        if (DComponent* cp = list->GetFPComp(i, "lvl")) cp->SetCaptionEx("%d", 1, int(m->byLv));
        if (DComponent* cp = list->GetFPComp(i, "post")) cp->SetCaptionEx("%s", 1, HomeDutyText(m->byDuty));
        if (DComponent* cp = list->GetFPComp(i, "contri")) cp->SetCaptionEx("%d", 1, int(m->nContribute));
        if (DComponent* cp = list->GetFPComp(i, "job"))
            cp->SetCaptionEx("%s", 1, m->byJob < 5 ? szJobTxt[m->byJob] : "");
        // 255 leaves an online member's parts at full brightness and 125 shows an offline one at
        // about half.
        const int tint = m->byOnline ? 255 : 125;
        // Both cases set the colour, because rows are reused: a row dimmed at the last redraw may
        // now hold an online member.
        for (const char* part : kTintParts)
            if (DComponent* cp = list->GetFPComp(i, part)) cp->SetSprColor(tint, tint, tint);
        // RowMember finds the member by this key, so it is rewritten at each redraw together with
        // the captions.
        list->SetFPTag(i, HomeMemberKey(m));
    }
    // pLeague needs no test here, as a null one has already made members null and ended the
    // method.
    if (DComponent* cp = pForm->GetComponent("num")) cp->SetCaptionEx("%d", 0, pLeague->GetOnlineCount());
}

void FamilyMemberMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    if (bSelChanged) {
        bSelChanged = false;
        if (CCtrlFrame* list = pForm->pFrame) {
            const int rows = pLeague ? pLeague->pListMember->nCount : 0;
            // Both limits are needed because the member list can change before the rows are
            // redrawn: with 30 members and 28 rows drawn the loop stops at 28.
            for (int i = 0; i < rows && i < list->GetFPCnt(); i++)
                if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
        }
    }
    // Comes after the marker step, so when both apply in one call the redraw has the last word and
    // sets the markers again.
    if (pLeague && pLeague->dwUpdateCnt != dwSeenCnt) {
        dwSeenCnt = pLeague->dwUpdateCnt;
        byDirty = 1;
    }
    if (!byDirty) return;
    byDirty = 0;
    _redraw();
}
