/*
 * Draws the joined team members other than the player into four rows and turns clicks into team
 * commands. The team table of the player record holds the slots, the selected row and the dirty
 * flag; the menu itself keeps only its form. Update redraws when the flag is set and the form is
 * open, while the click handlers go from the selected row through _slotOfRow back to a slot. Both
 * walks must skip the same slots, or a command would hit another member than the one marked.
 */
#include "windows/social/TeamMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

namespace {

// Parts shown and hidden together with their row; xuan%d and q%d stay out, since selection and
// leadership decide about those.
const char* const kRowParts[] = {"name%d", "hp%d", "tx%d", "lv%d", "x%d", "t%d", "lvd%d", "xuan1%d"};

unsigned MyUin() { return pChar ? pChar->uin : 0; }

// Rows count from 0, component names from 1: row 2 with hp%d looks up hp3. The result is null
// without a form, so callers test it before use.
DComponent* RowComp(DForm* form, const char* format, int row) {
    char name[16];
    std::snprintf(name, sizeof name, format, row + 1);
    return form ? form->GetComponent(name) : nullptr;
}

// "xuan1%d": the row number follows the "xuan1" prefix.
void ClickSelectRow(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !ev->pComponent || !param) return;
    const char* name = ev->pComponent->GetName();
    if (!name || std::strncmp(name, "xuan1", 5) != 0) return;
    // The click area xuan13 gives 3 - 1 = row 2. The marker of the first row is called xuan1 and
    // would pass the prefix test too, but its empty rest reads as 0 and gives -1, which the range
    // test refuses.
    const int row = std::atoi(name + 5) - 1;
    if (row >= 0 && row < TeamMenu::kRows) static_cast<TeamMenu*>(param)->Select(row);
}

TeamTable* Team() { return pChar ? &pChar->team : nullptr; }

constexpr uint8_t kCmdViewPlayer = 64;
constexpr uint8_t kTeamLeave = 3, kLeadPromote = 4, kLeadKick = 5;

// "page1" back to the side panel, "page3" to the quest tracker.
void ClickSidePanel(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !ev->pComponent || !param) return;
    static_cast<TeamMenu*>(param)->Close();
    if (!pMainMenu) return;
    const bool tracker = std::strcmp(ev->pComponent->GetName(), "page3") == 0;
    DForm* panel = tracker ? pMainMenu->pFormTrack : pMainMenu->pFormMain7;
    if (panel) panel->Open(tracker ? 1 : 3);
    pMainMenu->byLeftPanel = tracker ? 0 : 1;  // the panel the HUD switch brings back
}

// "tj" and "ti": the leader's two commands on the selected member.
void ClickLeaderCommand(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !ev->pComponent || !param || !pChar) return;
    TeamMenu* menu = static_cast<TeamMenu*>(param);
    // An id of 0 means no member in the selected row; past this test GetSelectMemberPos cannot be
    // -1, so the cast to a byte below keeps the slot number.
    if (menu->GetSelectMemberID() == 0) return;
    const bool kick = std::strcmp(ev->pComponent->GetName(), "ti") == 0;
    pChar->SendTeamState(kick ? kLeadKick : kLeadPromote, uint8_t(menu->GetSelectMemberPos()));
}

void ClickViewMember(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !pChar) return;
    const unsigned uin = static_cast<TeamMenu*>(param)->GetSelectMemberID();
    if (uin == 0) return;
    PacketWriter w(UserData::kGroup, kCmdViewPlayer, 4);
    w.PutU32(0, uin);
    pChar->SendPacket(w.Packet());
}

void ClickLeaveTeam(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !pChar) return;
    pChar->SendTeamState(kTeamLeave, nullptr, 0);
}

}  // namespace

TeamMenu::TeamMenu() : pForm(FormLookup::Form("zudui")) {
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"page1", ClickSidePanel},     {"page3", ClickSidePanel},  {"tj", ClickLeaderCommand},
                    {"ti", ClickLeaderCommand},    {"cha", ClickViewMember},   {"tui", ClickLeaveTeam}};
    // Handlers that need the menu cast the parameter back to TeamMenu, so nothing else may be
    // passed here.
    for (const auto& b : kButtons)
        if (DComponent* cp = FormLookup::Comp(pForm, b.name)) cp->SetEvent(b.handler, this);
    for (int row = 0; row < kRows; row++) {
        for (const char* part : kRowParts) {
            char name[16];
            std::snprintf(name, sizeof name, part, row + 1);
            FormLookup::Comp(pForm, name);
        }
        for (const char* part : {"xuan%d", "q%d"}) {
            char name[16];
            std::snprintf(name, sizeof name, part, row + 1);
            FormLookup::Comp(pForm, name);
        }
        if (DComponent* lv = RowComp(pForm, "lv%d", row)) lv->nFontSize = 12;
        if (DComponent* cp = RowComp(pForm, "xuan1%d", row)) cp->SetEvent(ClickSelectRow, this);
    }
}

void TeamMenu::Open(int nEffect) {
    // Update skips a closed form, so the flag is raised here to have the rows drawn afresh after
    // opening.
    if (TeamTable* team = Team()) team->byDirty = 1;
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void TeamMenu::Close() {
    if (pForm) pForm->Close();
}

int TeamMenu::GetTeamCount() const { return Team() ? Team()->GetTeamCount() : 0; }

int TeamMenu::GetTeamedCount() const { return Team() ? Team()->GetTeamedCount() : 0; }

unsigned TeamMenu::GetLeadID() const { return Team() ? Team()->GetLeadID() : 0; }

int TeamMenu::GetMyTeamState() const { return Team() ? Team()->GetMyTeamState(MyUin()) : 2; }

int TeamMenu::IsTeamMember(unsigned long uin) const { return Team() ? Team()->IsTeamMember(uint32_t(uin)) : 0; }

const _TeamNet* TeamMenu::GetStudentInfo() const { return Team() ? Team()->GetStudentInfo() : nullptr; }

// Finds the slot behind a row by counting the slots that Update would draw. With the player in
// slot 0, members in 1 and 4, an empty slot 2 and an invited one in 3, row 1 gives slot 4. Gives
// -1 for no selection or a row without a member.
int TeamMenu::_slotOfRow(int row) const {
    const TeamTable* team = Team();
    if (row < 0 || !team) return -1;
    int shown = 0;
    for (int slot = 0; slot < kSlots && shown < kRows; slot++) {
        const _TeamNet& m = team->slots[slot];
        if (m.dwUin == 0 || m.dwUin == MyUin() || m.byState == TeamTable::STATE_INVITED) continue;
        if (shown++ == row) return slot;
    }
    return -1;
}

unsigned TeamMenu::GetSelectMemberID() const {
    const int slot = _slotOfRow(Team() ? Team()->nSelect : -1);
    return slot < 0 ? 0 : Team()->slots[slot].dwUin;
}

int TeamMenu::GetSelectMemberPos() const { return _slotOfRow(Team() ? Team()->nSelect : -1); }

// Moves the marker at once, without the dirty flag. nSelect holds a row, not a member, so after a
// change of the slots the same row can stand for someone else.
void TeamMenu::Select(int row) {
    TeamTable* team = Team();
    if (!team) return;
    int32_t& nSelect = team->nSelect;
    if (row == nSelect) {
        if (DComponent* cp = RowComp(pForm, "xuan%d", row)) cp->SetVisible(false);
        nSelect = -1;
        return;
    }
    if (nSelect >= 0)
        if (DComponent* cp = RowComp(pForm, "xuan%d", nSelect)) cp->SetVisible(false);
    if (DComponent* cp = RowComp(pForm, "xuan%d", row)) cp->SetVisible(true);
    nSelect = row;
}

void TeamMenu::Update() {
    TeamTable* team = Team();
    // While the form is closed the flag stays set, so no change is lost.
    if (!pForm || !pForm->bOpened || !team || !team->byDirty) return;
    team->byDirty = 0;
    const bool lead = GetMyTeamState() == 2;
    if (DComponent* cp = pForm->GetComponent("tj")) cp->SetVisible(lead);
    if (DComponent* cp = pForm->GetComponent("ti")) cp->SetVisible(lead);
    for (int row = 0; row < kRows; row++) {
        // All rows are hidden first, so a row left over after a member has gone stays blank.
        for (const char* part : kRowParts)
            if (DComponent* cp = RowComp(pForm, part, row)) cp->SetVisible(false);
        if (DComponent* cp = RowComp(pForm, "xuan%d", row)) cp->SetVisible(row == team->nSelect);
        if (DComponent* cp = RowComp(pForm, "q%d", row)) cp->SetVisible(false);
    }
    int row = 0;
    for (const _TeamNet& m : team->slots) {
        if (row >= kRows) break;
        if (m.dwUin == 0 || m.dwUin == MyUin() || m.byState == TeamTable::STATE_INVITED) continue;
        // At most 20 bytes: the field's last byte is the member's sex.
        char name[sizeof m.szName] = {};
        // name was zeroed and its last byte is not copied, so it ends in 0 even when the field is
        // full.
        std::memcpy(name, m.szName, sizeof m.szName - 1);
        if (DComponent* cp = RowComp(pForm, "name%d", row)) cp->SetCaptionEx("%s", 1, name);
        if (DComponent* cp = RowComp(pForm, "hp%d", row)) cp->SetProgress(m.nHp, m.nMaxHp, "");
        if (DComponent* cp = RowComp(pForm, "lv%d", row)) cp->SetCaptionEx("%d", 1, m.nLv);
        char pic[32];
        std::snprintf(pic, sizeof pic, "MB_ZHIYE%d.png", m.byJob);
        if (DComponent* cp = RowComp(pForm, "tx%d", row)) cp->SetViewSpr(pic);
        for (const char* part : kRowParts)
            if (DComponent* cp = RowComp(pForm, part, row)) cp->SetVisible(true);
        if (DComponent* cp = RowComp(pForm, "q%d", row)) cp->SetVisible(m.byState == TeamTable::STATE_LEADER);
        ++row;
    }
}
