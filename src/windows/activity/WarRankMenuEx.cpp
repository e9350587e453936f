/*
 * Shows the arena's ten best players and opens a player's details when a row is touched. Rows are
 * drawn by WarRankSlot from the fortress center's list. Open neither requests nor redraws
 * anything, so Reflesh has to be called when that list changes.
 */
#include "windows/activity/WarRankMenuEx.h"

#include "core/xnList.h"
#include "state/FortCenter.h"
#include "state/RankCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjInfoMenu.h"

namespace {

xnList* TopTen() { return pChar && pChar->fortCenter ? pChar->fortCenter->pListTopTen : nullptr; }

void ClickViewRow(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !pMainMenu || !pMainMenu->pWarRankMenuEx) return;
    pMainMenu->pWarRankMenuEx->ViewRow(int(reinterpret_cast<intptr_t>(param)));
}

}  // namespace

WarRankMenuEx::WarRankMenuEx() : pForm(FormLookup::Form("jjc2")) {
    for (int r = 0; pForm && r < kRows; r++) {
        // Components count from 0 here, "x0" to "x9", so the row number is also the list index.
        rows[r].Find(pForm, r);
        if (rows[r].pSel) rows[r].pSel->SetEvent(ClickViewRow, reinterpret_cast<void*>(intptr_t(r)));
    }
}

void WarRankMenuEx::Open() {
    if (pForm) pForm->Open(1);
}

void WarRankMenuEx::Close() {
    if (pForm && pForm->bOpened) pForm->Close();
}

void WarRankMenuEx::Reflesh() {
    xnList* list = TopTen();
    if (!pForm || !list) return;
    for (int r = 0; r < kRows; r++) rows[r].Show(r < list->nCount ? static_cast<ArenaEntry*>(list->pItems[r]) : nullptr);
}

void WarRankMenuEx::ViewRow(int row) {
    xnList* list = TopTen();
    // A list from TopTen implies a player. Hidden rows may still be touched, so the row is checked
    // against the current count.
    if (!list || row < 0 || row >= list->nCount || !pChar->rankCenter) return;
    const ArenaEntry* e = static_cast<ArenaEntry*>(list->pItems[row]);
    ClientUserInfo* view = pChar->rankCenter->GetUserInfo(int(e->dwUin));
    // Without the player's data at hand, nothing opens from here.
    if (view && pMainMenu && pMainMenu->pSelObjInfoMenu) pMainMenu->pSelObjInfoMenu->Open(view);
}
