/*
 * Shows the online-time gifts, which are claimed one after another as a countdown runs out. Open
 * draws the prizes from the config table, while Update refreshes the countdown and the buttons
 * from the player's online award center. A click just sends a request; the button changes once the
 * center's step or remaining time does.
 */
#include "windows/activity/OnlineAwardMenu.h"

#include <cstdint>
#include <cstdio>

#include "data/GameAwardConfig.h"
#include "state/ItemDisplay.h"
#include "state/OnlineAwardCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/AwardDisplay.h"

namespace {

void ClickGetOnlineButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !pChar || !pChar->onlineAward) return;
    // The parameter is the zero-based gift index set in the constructor, so "get1" requests gift
    // 0.
    pChar->onlineAward->RequestForGift(uint8_t(reinterpret_cast<intptr_t>(param)));
}

const OnlineAward* GiftOf(int i) {
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    return table ? table->GetOnlineAward(uint8_t(i)) : nullptr;
}

}  // namespace

OnlineAwardMenu::OnlineAwardMenu() {
    pForm = FormLookup::Form("jiangli1");
    FormLookup::Comp(pForm, "time");
    for (int i = 1; i <= kGifts; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "get%d", i);
        if (DComponent* c = FormLookup::Comp(pForm, name))
            c->SetEvent(ClickGetOnlineButton, reinterpret_cast<void*>(intptr_t(i - 1)));
        std::snprintf(name, sizeof name, "icon%d", i);
        FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "yi%d", i);
        FormLookup::Comp(pForm, name);
    }
}

void OnlineAwardMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    // Prizes are drawn here and not in Update, so a form opened by another route would not have
    // them refreshed.
    for (int i = 0; i < kGifts; i++) {
        DComponent* icon = NumberedComp(pForm, "icon%d", i + 1);
        const OnlineAward* gift = GiftOf(i);
        if (!icon) continue;
        if (!gift) ClearPrizeSlot(icon);
        else if (gift->item >= PRIZE_FIRST_ITEM) ShowItemInfoOnComp(icon, gift->item, gift->count);
        else ShowCoinPrize(icon, gift->item, gift->count);
    }
}

void OnlineAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !pChar || !pChar->onlineAward) return;
    const OnlineAwardCenter* center = pChar->onlineAward;
    // A negative remainder counts as zero, which keeps the clock at 00:00 and lets the current
    // gift be claimed.
    const int remain = center->nRemain > 0 ? center->nRemain : 0;
    // Minutes are not split into hours: 125 seconds show as "02:05" and 3600 as "60:00".
    if (DComponent* time = pForm->GetComponent("time")) time->SetCaptionEx("%02d:%02d", 1, remain / 60, remain % 60);
    for (int i = 0; i < kGifts; i++) {
        DComponent* get = NumberedComp(pForm, "get%d", i + 1);
        DComponent* mark = NumberedComp(pForm, "yi%d", i + 1);
        if (!GiftOf(i)) {
            // A gift the table lacks cannot be claimed.
            if (get) get->SetVisible(false);
            if (mark) mark->SetVisible(false);
            continue;
        }
        int state = AWARD_WAITING;
        // byStep is the index of the gift now being waited for. At step 2, gifts 0 and 1 are
        // claimed, gift 2 becomes claimable when the countdown reaches zero, and later ones wait.
        if (i < center->byStep) state = AWARD_CLAIMED;
        else if (i == center->byStep && remain == 0) state = AWARD_CLAIMABLE;
        SetAwardButton(get, mark, state);
    }
}
