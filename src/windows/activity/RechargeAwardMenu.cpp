/*
 * Shows one page of recharge gifts at a time and keeps its claim button in step with the player's
 * recharge state. RefreshAward, called by Open and the page buttons, stores nPage and fills the
 * icons from GameAwardConfig. Update then reads the player's RechargeAwardCenter for that page,
 * and a claim click sends the same nPage, so the page shown, the button state and the request
 * agree.
 */
#include "windows/activity/RechargeAwardMenu.h"

#include <cstdint>
#include <cstdio>

#include "core/xnList.h"
#include "data/GameAwardConfig.h"
#include "state/ItemDisplay.h"
#include "state/RechargeAwardCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/AwardDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace {

constexpr int kGlowSlot = 2, kGlowRare = 238, kGlowGood = 223, kBright = 255, kDim = 125;

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void Click2RechargeButton(InterfaceEvent* ev, void*) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}

void ClickRechargeGiftButton(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param || !pChar || !pChar->rechargeAward) return;
    // The page is read at click time, so the request names the gift now on view.
    pChar->rechargeAward->RequestGift(static_cast<RechargeAwardMenu*>(param)->nPage);
}

void ClickCloseGWMenu(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<RechargeAwardMenu*>(param)->Close();
}

// The user value is the page; the window is the main menu's one.
void ClickChgAwardEvent(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && pMainMenu && pMainMenu->pRechargeAwardMenu)
        pMainMenu->pRechargeAwardMenu->RefreshAward(int(reinterpret_cast<intptr_t>(param)));
}

const TieredAward* PageOf(int page) {
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    if (!table || page < 0 || page >= table->pListRecharge->nCount) return nullptr;
    return static_cast<TieredAward*>(table->pListRecharge->pItems[page]);
}

}  // namespace

RechargeAwardMenu::RechargeAwardMenu() : nPage(0) {
    pForm = FormLookup::Form("jiangli5");
    FormLookup::Comp(pForm, "yi");
    if (DComponent* c = FormLookup::Comp(pForm, "cz")) c->SetEvent(Click2RechargeButton, this);
    if (DComponent* c = FormLookup::Comp(pForm, "get")) c->SetEvent(ClickRechargeGiftButton, this);
    if (DComponent* c = FormLookup::Comp(pForm, "close")) c->SetEvent(ClickCloseGWMenu, this);
    char name[16];
    for (int p = 0; p < kPages; p++) {
        // Page 0 belongs to component page6 and page 2 to page8.
        std::snprintf(name, sizeof name, "page%d", p + 6);
        // The bare page number is the user value, so page 0 arrives as null and the handler does
        // not test for it.
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(ClickChgAwardEvent, reinterpret_cast<void*>(intptr_t(p)));
    }
    for (int k = 1; k <= kPrizes; k++) {
        std::snprintf(name, sizeof name, "icon%d", k);
        FormLookup::Comp(pForm, name);
    }
}

void RechargeAwardMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    RefreshAward(0);
}

void RechargeAwardMenu::RefreshAward(int page) {
    if (page < 0 || page >= kPages || !pForm) return;
    char name[16];
    for (int p = 0; p < kPages; p++) {
        std::snprintf(name, sizeof name, "page%d", p + 6);
        const int v = p == page ? kBright : kDim;
        if (DComponent* c = pForm->GetComponent(name)) c->SetSprColor(v, v, v);
    }
    // Stored before the gift lookup, so the page counts as chosen for Update and claims even when
    // the table has no entry.
    nPage = page;
    const TieredAward* gift = PageOf(page);
    if (!gift) return;
    for (int k = 0; k < kPrizes; k++) {
        std::snprintf(name, sizeof name, "icon%d", k + 1);
        DComponent* slot = pForm->GetComponent(name);
        if (!slot) continue;
        // A gift of three prizes clears the slots at k 3 and 4, which may still show another page.
        if (k >= gift->items->nCount) {
            ClearPrizeSlot(slot);
            continue;
        }
        const AwardItem* prize = static_cast<AwardItem*>(gift->items->pItems[k]);
        // The glow depends on the position alone: icon1 and icon2 get 238, the rest 223.
        slot->SetEffect(k < 2 ? kGlowRare : kGlowGood, kGlowSlot);
        // Ids from PRIZE_FIRST_ITEM up are items; lower ones name a kind of coin.
        if (prize->item >= PRIZE_FIRST_ITEM) ShowItemInfoOnComp(slot, prize->item, prize->count);
        else ShowCoinPrize(slot, prize->item, prize->count);
    }
}

void RechargeAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !pChar || !pChar->rechargeAward) return;
    const RechargeAwardCenter* center = pChar->rechargeAward;
    DComponent* cz = pForm->GetComponent("cz");
    DComponent* get = pForm->GetComponent("get");
    DComponent* mark = pForm->GetComponent("yi");
    // Until a recharge is made, the page's reached and claimed flags are not consulted.
    if (!center->byRecharged) {
        if (cz) cz->SetVisible(true);
        if (get) get->SetVisible(false);
        if (mark) mark->SetVisible(false);
        return;
    }
    if (cz) cz->SetVisible(false);
    const int p = nPage >= 0 && nPage < kPages ? nPage : 0;
    int state = center->byReached[p] ? AWARD_CLAIMABLE : AWARD_WAITING;
    // Claimed wins over reached, so a page with both flags set no longer offers the claim.
    if (center->byClaimed[p]) state = AWARD_CLAIMED;
    SetAwardButton(get, mark, state);
}
