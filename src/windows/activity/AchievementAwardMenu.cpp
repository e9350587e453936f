/*
 * Fills the gift list from the award table when it opens and keeps its claim buttons in step with
 * the player's state while it stays open. Row r is award r throughout: in the table, in the bits
 * of the claim flag and in the request that a click on "get1" sends. Open only hides the two
 * button parts of a row; Update, called after it, decides which one is shown.
 */
#include "windows/activity/AchievementAwardMenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "state/CAchievementCenter.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/activity/AchievementMenu.h"
#include "windows/activity/AwardDisplay.h"

namespace {

CAchievementCenter* Center() { return pChar ? pChar->achievement : nullptr; }

void ClickAAwardEvent(int row, char* name, void*) {
    if (name && std::strcmp(name, "get1") == 0)
        if (CAchievementCenter* c = Center()) c->RequestForGift(row);
}

int Awards() {
    AchievementCfg* table = AchievementCfg::GetInstance();
    return table ? table->pAwardList->nCount : 0;
}

// Award i taken: the flag has a bit for the first 32 only, later ones read as not taken
// (the server refuses a second claim).
bool Claimed(int i) {
    if (i < 0 || i >= AchievementAwardMenu::kFlagBits || !pChar || !pChar->flagCenter) return false;
    // The unsigned cast makes the shift bring in zeros even when bit 31 is set. With a flag of 5
    // (binary 101), awards 0 and 2 read as taken and award 1 does not.
    return (uint32_t(pChar->flagCenter->GetFlag(AchievementAwardMenu::kFlagClaimed)) >> i) & 1u;
}

}  // namespace

AchievementAwardMenu::AchievementAwardMenu() {
    pForm = FormLookup::Form("chengjiu3");
    for (const char* c : {"dc", "dian"}) FormLookup::Comp(pForm, c);
    static const char* const kRow[] = {"name", "des", "icon1", "icon2", "yi", "get1"};
    if (DComponent* row = FormLookup::Comp(pForm, "di2")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kShownRows * row->nH, "di2", kRow, 6)) {
            list->nPageSize = row->nH;
            list->SetEventEx(ClickAAwardEvent, this);
        }
    }
}

void AchievementAwardMenu::Open(int nEffect) {
    if (!pForm) return;
    AchievementCfg* table = AchievementCfg::GetInstance();
    if (CCtrlFrame* list = pForm->pFrame) {
        // Without a table n is 0, so the loop body never reaches the unchecked table pointer.
        const int n = Awards();
        list->SetFPCnt(n, false, false);
        char name[16];
        for (int r = 0; r < n; r++) {
            const AchieveAward* award = table->GetAward(r);
            if (DComponent* c = list->GetFPComp(r, "name")) c->SetCaptionEx("%s", 0, award->strName.c_str());
            if (DComponent* c = list->GetFPComp(r, "des")) c->SetCaptionEx("%s", 0, award->strDesc.c_str());
            for (const char* part : {"yi", "get1"})
                if (DComponent* c = list->GetFPComp(r, part)) c->SetVisible(false);
            for (int k = 0; k < kPrizes; k++) {
                std::snprintf(name, sizeof name, "icon%d", k + 1);
                DComponent* slot = list->GetFPComp(r, name);
                if (!slot) continue;
                // Slots are named from 1 and prizes counted from 0: an award with one prize fills
                // icon1 and hides icon2. The test stands before pItems is read, so a short prize
                // list is not overrun.
                const bool has = k < award->rewards->nCount;
                slot->SetVisible(has);
                if (!has) continue;
                const AchieveReward* prize = static_cast<AchieveReward*>(award->rewards->pItems[k]);
                ShowListPrize(slot, prize->nID, prize->nCount);
            }
        }
    }
    pForm->Open(uint8_t(nEffect));
}

void AchievementAwardMenu::Close() {
    if (pForm) pForm->Close();
}

void AchievementAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !pForm->pFrame || !Center()) return;
    CCtrlFrame* list = pForm->pFrame;
    for (int r = 0; r < list->GetFPCnt() && r < Awards(); r++) {
        int state = AWARD_WAITING;
        // The claimed bit is looked at only once CheckAward accepts the row; an award whose
        // condition fails stays waiting even if its bit is set.
        if (Center()->CheckAward(r)) state = Claimed(r) ? AWARD_CLAIMED : AWARD_CLAIMABLE;
        SetAwardButton(list->GetFPComp(r, "get1"), list->GetFPComp(r, "yi"), state);
    }
    ShowAchievementTotals(pForm);
}
