/*
 * Lists the guilds of the player's country and sends applications to them or withdraws them. A
 * player who already has a guild is led to the guild tab group instead. Update redraws when the
 * page is dirty or the guild center's list counter has moved; the redraw filters the guilds by
 * country, tags each row with its guild's id and counts the applications already made. Apply and
 * Cancel turn the selected row back into a guild through that tag, and Apply also relies on the
 * count from the last redraw.
 */
#include "windows/social/FamilyListMenu.h"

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
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FamilyCreateMenu.h"
#include "windows/social/FamilyInfoMenu.h"

namespace {

// A row keeps its guild's id with a mark, so that an empty row (null) and id 0 differ.
constexpr uint64_t kHomeKeyMark = uint64_t(1) << 63;

namespace FP = FamilyPacket;

constexpr int kListX = 40, kListY = 190, kListW = 876, kListH = 340, kRowSpace = 11, kScrollStep = 50;

// gfun_AttachList is given the length of this table as a plain 8, so a part added here needs that
// number raised too.
const char* const kRowParts[] = {"xz", "name", "org", "lv", "leader", "num", "x1", "y1"};

// 达到20级才能申请军团
const char kLowLevel[] = "\xb4\xef\xb5\xbd" "20\xbc\xb6\xb2\xc5\xc4\xdc\xc9\xea\xc7\xeb\xbe\xfc\xcd\xc5";  // 达到20级才能申请军团
// 最多申请5个军团
const char kTooMany[] = "\xd7\xee\xb6\xe0\xc9\xea\xc7\xeb" "5\xb8\xf6\xbe\xfc\xcd\xc5";  // 最多申请5个军团

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickRow(int row, char* name, void* param) {
    if (param && name && std::strncmp(name, "n1", 2) == 0) static_cast<FamilyListMenu*>(param)->Select(row);
}

void ClickCreate(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pFamilyCreateMenu) pMainMenu->pFamilyCreateMenu->Open();
}

void ClickJoin(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<FamilyListMenu*>(param)->Apply();
}

void ClickCancel(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<FamilyListMenu*>(param)->Cancel();
}

// Applying and cancelling share this body: the guild id at offset 0, with cmd alone telling them
// apart.
void SendHomeId(uint8_t cmd, uint16_t id) {
    if (!pChar) return;
    PacketWriter w(FP::kGroup, cmd, FP::kHomeIdSize);
    w.PutU16(0, id);
    pChar->SendPacket(w.Packet());
}

}  // namespace

FamilyListMenu::FamilyListMenu() : byDirty(1), nSelect(-1), nApplied(0), dwSeenCnt(0) {
    pForm = FormLookup::Form("juntuan6");
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "n1", kRowParts, 8)) {
        list->nSpace = kRowSpace;
        list->nPageSize = kScrollStep;
        // ClickRow casts param back to FamilyListMenu, so the pointer registered here must be this
        // menu.
        list->SetEventEx(ClickRow, this);
    }
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"jl", ClickCreate}, {"join", ClickJoin}, {"qx", ClickCancel}};
    for (const auto& b : kButtons)
        if (DComponent* cp = FormLookup::Comp(pForm, b.name)) cp->SetEvent(b.handler, this);
}

void FamilyListMenu::Open(int nEffect) {
    // Returns before the list is requested, so a guild member neither sends the request nor opens
    // this form.
    if (pChar && pChar->homeID != 0) {
        if (pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Open(0, -1);
        return;
    }
    byDirty = 1;
    // The request is sent before the form opens; until the list counter changes, the page shows
    // the guilds already held.
    if (pChar) pChar->SendCmd(FP::kGroup, FP::REQ_LIST);
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void FamilyListMenu::_showCancel() {
    xnList* homes = pLeague ? pLeague->pListHome : nullptr;
    if (!pForm || !homes || nSelect < 0 || nSelect >= homes->nCount) return;
    if (DComponent* cp = pForm->GetComponent("qx"))
        cp->SetVisible(static_cast<HomeInfo*>(homes->pItems[nSelect])->byApplied != 0);
}

void FamilyListMenu::Select(int nRow) {
    nSelect = nRow;
    byDirty = 1;
    _showCancel();
}

HomeInfo* FamilyListMenu::GetSelectHome() {
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list || !pLeague || nSelect < 0 || nSelect >= list->GetFPCnt()) return nullptr;
    // A row keeps its guild's id until the next redraw; a list that arrived since may have
    // freed the guild it was drawn from.
    const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(list->GetFPTag(nSelect)));
    // An untouched row has a null tag and fails this test, while a guild with id 0 passes because
    // its tag still holds bit 63.
    if (!(key & kHomeKeyMark)) return nullptr;
    for (int i = 0; i < pLeague->pListHome->nCount; i++) {
        HomeInfo* h = static_cast<HomeInfo*>(pLeague->pListHome->pItems[i]);
        // The cast drops the mark and keeps the low 16 bits: the tag for guild 7 is 2^63 + 7 and
        // compares as 7. The mark only survives where a pointer has 64 bits.
        if (h->wHomeID == uint16_t(key)) return h;
    }
    return nullptr;
}

// The checks run in the order level, selection, count, so a low level is reported even with no row
// chosen, while a missing selection ends silently. Level 19 is refused and 20 passes.
void FamilyListMenu::Apply() {
    if (!pChar) return;
    if (pChar->level < kApplyLevel) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kLowLevel);
        return;
    }
    HomeInfo* home = GetSelectHome();
    if (!home) return;
    // nApplied is as old as the last redraw and is not raised by sending. With four applications
    // counted a fifth goes out; with five the tip appears.
    if (nApplied >= kApplyMax) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kTooMany);
        return;
    }
    SendHomeId(FP::REQ_APPLY, home->wHomeID);
}

void FamilyListMenu::Cancel() {
    HomeInfo* home = GetSelectHome();
    // Cancelling is sent only for a guild whose record carries the player's application; otherwise
    // the click does nothing.
    if (home && home->byApplied) SendHomeId(FP::REQ_CANCEL, home->wHomeID);
}

void FamilyListMenu::_redraw() {
    CCtrlFrame* list = pForm->pFrame;
    xnList* homes = pLeague ? pLeague->pListHome : nullptr;
    if (!list || !homes) return;
    const int country = pChar ? pChar->country : 0;
    int rows = 0;
    // A first pass counts the matching guilds because the row count has to be set before the rows
    // are filled. The second pass must use the same country test, or rows and guilds no longer
    // match.
    for (int i = 0; i < homes->nCount; i++)
        if (static_cast<HomeInfo*>(homes->pItems[i])->byCountry == country) rows++;
    list->SetFPCnt(rows, false, false);
    // Starts from zero at each redraw, so applications that were withdrawn or have left the list
    // drop out of the count.
    nApplied = 0;
    int row = 0;
    for (int i = 0; i < homes->nCount; i++) {
        HomeInfo* h = static_cast<HomeInfo*>(homes->pItems[i]);
        // row advances only for guilds that are shown: with countries 1, 2, 1 and a player of
        // country 1, items 0 and 2 land on rows 0 and 1.
        if (h->byCountry != country) continue;
        // One byte more than each source array, zeroed, so that names filling their whole field
        // still end in a zero.
        char name[sizeof h->szName + 1] = {}, leader[sizeof h->szLeader + 1] = {};
        std::memcpy(name, h->szName, sizeof h->szName);
        std::memcpy(leader, h->szLeader, sizeof h->szLeader);
        // As on the information page, a guild above its cap shows its own count as the limit: 33
        // members at level 1 read 33/33, not 33/30.
        const int members = h->wMemberCnt, cap = HomeMemberMax(h->byLv);
        if (DComponent* cp = list->GetFPComp(row, "xz")) cp->SetVisible(row == nSelect);
        if (DComponent* cp = list->GetFPComp(row, "name")) cp->SetCaptionEx("%s", 0, name);
        if (DComponent* cp = list->GetFPComp(row, "lv")) cp->SetCaptionEx("%d", 1, int(h->byLv));
        if (DComponent* cp = list->GetFPComp(row, "num"))
            cp->SetCaptionEx("%d/%d", 1, members, members > cap ? members : cap);
        if (DComponent* cp = list->GetFPComp(row, "org"))
            cp->SetCaptionEx("%s", 1, szCountryTxt[h->byCountry == 1 ? 1 : 2]);
        if (DComponent* cp = list->GetFPComp(row, "leader")) cp->SetCaptionEx("%s", 1, leader);
        if (DComponent* cp = list->GetFPComp(row, "y1")) cp->SetVisible(h->byApplied != 0);
        if (h->byApplied) nApplied++;
        // Stores the id rather than the record's address, so a tag left over from an older list
        // can be looked up without touching freed memory.
        list->SetFPTag(row, reinterpret_cast<void*>(uintptr_t(kHomeKeyMark | h->wHomeID)));
        row++;
    }
    _showCancel();
}

void FamilyListMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    // Watches the counter of the guild list, not dwUpdateCnt, which the guild's own pages follow.
    if (pLeague && pLeague->dwHomeListCnt != dwSeenCnt) {
        dwSeenCnt = pLeague->dwHomeListCnt;
        byDirty = 1;
    }
    if (!byDirty) return;
    byDirty = 0;
    _redraw();
}
