/*
 * Lets the player pick a friend as the recipient of a mail. Update lists the entries with the
 * friend relation and stores each one's id as its row's tag. A click on a row moves the selection
 * mark; the confirm button turns the selected row back into an id, looks the friend up again and
 * writes the name into the mail form. Open only marks the list dirty and shows the form, so Update
 * has to run before the rows are current.
 */
#include "windows/social/FriendChooseMenu.h"

#include <cstdint>
#include <cstring>

#include "state/FriendObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/FriendPacket.h"
#include "windows/social/MailMenu.h"

namespace {

constexpr int kListX = 40, kListY = 190, kListW = 876, kListH = 340, kListGap = 11, kListStep = 50;
constexpr uint8_t kZOrder = 150;
const char kSelectFirst[] = "\xc7\xeb\xcf\xc8\xd1\xa1\xd4\xf1\xd2\xbb\xb8\xf6\xba\xc3\xd3\xd1";  // "请先选择一个好友"

// A prefix test: any part whose name begins with "n1" selects the row.
void ClickChooseRow(int row, char* name, void* param) {
    FriendChooseMenu* menu = static_cast<FriendChooseMenu*>(param);
    if (menu && name && std::strncmp(name, "n1", 2) == 0) menu->Select(row);
}

void ClickConfirm(InterfaceEvent* ev, void* param) {
    FriendChooseMenu* menu = static_cast<FriendChooseMenu*>(param);
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !menu) return;
    if (menu->nSelect < 0) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kSelectFirst);
        return;
    }
    CCtrlFrame* list = menu->pForm ? menu->pForm->pFrame : nullptr;
    // nSelect may exceed the present row count, since Select stores it unchecked; this test comes
    // before the tag is read.
    const bool row = list && menu->nSelect < list->GetFPCnt();
    const uint32_t uin = row ? uint32_t(reinterpret_cast<uintptr_t>(list->GetFPTag(menu->nSelect))) : 0;
    // The rows show the friends as they were at opening; one removed since fills nothing.
    const FriendObj* f = nullptr;
    if (row && pChar) {
        // The map key is signed, so the id is cast the same way here as where FriendMenu inserts
        // it.
        auto found = pChar->friends.find(int32_t(uin));
        if (found != pChar->friends.end()) f = &found->second;
    }
    MailMenu* mail = pMainMenu ? pMainMenu->pMailMenu : nullptr;
    DForm* write = mail ? mail->pForms[1] : nullptr;
    if (f && write) {
        // A write form that is already open is not reset, which keeps what was typed there; only
        // its name field is replaced.
        if (!write->bOpened) {
            write->Open(1);
            mail->ResetWriteMenu();
        }
        // szName may fill its whole field without a terminator, so the copy has one extra zero
        // byte.
        char name[sizeof f->szName + 1] = {};
        std::memcpy(name, f->szName, sizeof f->szName);
        if (DComponent* to = write->GetComponent("name")) to->SetEdit(name);
    }
    // Reached whether or not a name was filled in; only a missing selection keeps the chooser
    // open.
    if (menu->pForm) menu->pForm->Close();
}

}  // namespace

FriendChooseMenu::FriendChooseMenu() : byDirty(1), nSelect(-1), pForm(FormLookup::Form("youjianhy")) {
    if (!pForm) return;
    pForm->byZOrder = kZOrder;
    static const char* const kRow[] = {"name", "job", "lvl", "gj", "org", "xz", "x1"};
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "n1", kRow, 7)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
        list->SetEventEx(ClickChooseRow, this);
    }
    if (DComponent* cp = FormLookup::Comp(pForm, "xx")) cp->SetEvent(ClickConfirm, this);
}

// The selection is left alone, so the row chosen last time is marked again.
void FriendChooseMenu::Open() {
    byDirty = 1;
    if (pForm) pForm->Open(1);
}

void FriendChooseMenu::Update() {
    if (!byDirty) return;
    byDirty = 0;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list || !pChar) return;
    int rows = 0;
    // Counted first because the rows must exist before FillRow and SetFPTag address them. The loop
    // below has to use the same relation test, or row and count would differ.
    for (auto& e : pChar->friends) rows += e.second.byRelation == FriendPacket::kRelationFriend;
    list->SetFPCnt(rows, false, false);
    int row = 0;
    for (auto& e : pChar->friends) {
        const FriendObj& f = e.second;
        if (f.byRelation != FriendPacket::kRelationFriend) continue;
        FriendMenu::FillRow(list, row, f, pChar->CheckFriendOnline(f.dwUin));
        list->SetFPTag(row, reinterpret_cast<void*>(uintptr_t(f.dwUin)));
        ++row;
    }
    // With nothing selected yet the first row is taken, so confirming works without a click.
    if (rows > 0) Select(nSelect < 0 ? 0 : nSelect);
}

// Passing -1 clears the mark from the rows, as no index equals it.
void FriendChooseMenu::Select(int nRow) {
    nSelect = nRow;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    for (int i = 0; i < list->GetFPCnt(); i++)
        if (DComponent* mark = list->GetFPComp(i, "xz")) mark->SetVisible(i == nRow);
}
