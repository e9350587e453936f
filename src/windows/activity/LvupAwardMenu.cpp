/*
 * Shows the level-up gift table as a list and sends the player's claims to pChar->lvupAward. The
 * constructor builds the list template, Open sets the row count and fills the pictures and prizes,
 * and Update refreshes the claim buttons from the player's level and the claimed marks. A click
 * comes back through LvupAwardFrmEvent with its row number, which RowOf and PrizeOf turn into
 * table entries.
 */
#include "windows/activity/LvupAwardMenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/GameAwardConfig.h"
#include "data/ItemConfig.h"
#include "state/LvupAwardCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/activity/AwardDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr int kShownRows = 4, kViewOnly = 6, kEquipType = 2;

// Null for a row outside RowCount, so a row number from a click can be passed in unchecked.
const TieredAward* RowOf(int row) {
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    if (!table || row < 0 || row >= LvupAwardMenu::RowCount()) return nullptr;
    return static_cast<TieredAward*>(table->pListLevelUp->pItems[row]);
}

const AwardItem* PrizeOf(const TieredAward* row, int k) {
    if (!row || k < 0 || k >= row->items->nCount) return nullptr;
    return static_cast<AwardItem*>(row->items->pItems[k]);
}

// Ids below PRIZE_FIRST_ITEM give null, so a click on such a prize opens no item window.
ItemExBase* ItemOf(int id) {
    ItemConfig* items = ItemConfig::GetInstance();
    return items && id >= PRIZE_FIRST_ITEM ? items->GetItemBase(uint16_t(id)) : nullptr;
}

void LvupAwardFrmEvent(int row, char* name, void*) {
    if (!name) return;
    if (std::strcmp(name, "get") == 0) {
        if (pChar && pChar->lvupAward) pChar->lvupAward->RequestGift(row);
        return;
    }
    int n = 0;
    if (std::sscanf(name, "icon%d", &n) != 1) return;
    // Icon names count from 1 and prizes from 0: "icon3" is prize index 2.
    const AwardItem* prize = PrizeOf(RowOf(row), n - 1);
    ItemExBase* item = prize ? ItemOf(prize->item) : nullptr;
    if (!item || !pMainMenu) return;
    if (item->type == kEquipType) {
        if (pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Open(item, kViewOnly, nullptr);
    } else if (pMainMenu->pItemInfoMenu) {
        pMainMenu->pItemInfoMenu->Open(item, kViewOnly, nullptr);
    }
}

}  // namespace

int LvupAwardMenu::RowCount() {
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    const int n = table ? table->pListLevelUp->nCount : 0;
    return n < kRows ? n : kRows;
}

LvupAwardMenu::LvupAwardMenu() {
    pForm = FormLookup::Form("jiangli3");
    static const char* const kParts[] = {"xuan",  "gezi1", "gezi2", "gezi3", "gezi4", "gezi5", "icon1",
                                         "icon2", "icon3", "icon4", "icon5", "yi",    "get"};
    if (DComponent* row = FormLookup::Comp(pForm, "z")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kShownRows * row->nH, "z", kParts, 13)) {
            // One scroll step is one row, while the list is tall enough for kShownRows of them.
            list->nPageSize = row->nH;
            list->SetEventEx(LvupAwardFrmEvent, this);
        }
    }
}

void LvupAwardMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    const int rows = RowCount();
    list->SetFPCnt(rows, false, false);
    char name[16];
    for (int r = 0; r < rows; r++) {
        const TieredAward* gift = RowOf(r);
        if (DComponent* c = list->GetFPComp(r, "xuan")) {
            std::snprintf(name, sizeof name, "DB_ZAIXIAN%d.png", r + 1);
            c->SetViewSpr(name);
        }
        for (int k = 1; k <= kPrizes; k++) {
            std::snprintf(name, sizeof name, "gezi%d", k);
            DComponent* frame = list->GetFPComp(r, name);
            std::snprintf(name, sizeof name, "icon%d", k);
            DComponent* slot = list->GetFPComp(r, name);
            const AwardItem* prize = PrizeOf(gift, k - 1);
            // A gift with 3 prizes hides cells 4 and 5, because PrizeOf returns null past the end
            // of its list.
            if (frame) frame->SetVisible(prize != nullptr);
            if (!slot) continue;
            slot->SetVisible(prize != nullptr);
            if (prize) ShowListPrize(slot, prize->item, prize->count);
        }
    }
}

void LvupAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !pForm->pFrame || !pChar || !pChar->lvupAward) return;
    CCtrlFrame* list = pForm->pFrame;
    // Both limits matter: the list keeps the count set by Open, and RowCount keeps RowOf non-null
    // for the dereference below.
    for (int r = 0; r < list->GetFPCnt() && r < RowCount(); r++) {
        int state = AWARD_WAITING;
        // For a gift at level 30, level 29 leaves it waiting, and from level 30 on the claimed
        // mark decides between claimed and claimable.
        if (pChar->level >= RowOf(r)->value) state = pChar->lvupAward->byClaimed[r] ? AWARD_CLAIMED : AWARD_CLAIMABLE;
        SetAwardButton(list->GetFPComp(r, "get"), list->GetFPComp(r, "yi"), state);
    }
}
