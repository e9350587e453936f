/*
 * Runs the monthly sign-in page: clicks become requests to the player's sign-in center, and the
 * page is redrawn from that center's state. No handler changes the display itself; Update polls
 * the center while the form is open, so a reply shows on the next pass. The gift prizes come from
 * the config table instead and are drawn once per opening, tracked by a flag that Update clears
 * while the form is closed.
 */
#include "windows/activity/MounthAwardMenu.h"

#include <cstdint>
#include <cstdio>

#include "core/xnList.h"
#include "data/GameAwardConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemDisplay.h"
#include "state/MounthAwardCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/activity/AwardDisplay.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kNoDiamonds[] =
    "\xd7\xea\xca\xaf\xb2\xbb\xd7\xe3\xa3\xac\xca\xc7\xb7\xf1\xc7\xb0\xcd\xf9\xb3\xe4\xd6\xb5?";  // 钻石不足，是否前往充值?
constexpr uint8_t kAskRecharge = 3;

MounthAwardCenter* Center() { return pChar ? pChar->monthAward : nullptr; }

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickMounthSignButton(InterfaceEvent* ev, void*) {
    // The argument separates the two requests: true signs today, false makes up a missed day.
    if (IsClick(ev))
        if (MounthAwardCenter* c = Center()) c->RequestSign(true);
}

void ClickMounthReSignButton(InterfaceEvent* ev, void*) {
    if (!IsClick(ev) || !pChar) return;
    // Checked here before anything is sent: 5 diamonds send the request, 4 bring up the recharge
    // question instead.
    if (pChar->rmb >= MounthAwardMenu::kReSignDiamonds) {
        if (MounthAwardCenter* c = Center()) c->RequestSign(false);
        return;
    }
    // The recharge answer is the one every diamond shortage uses.
    if (pMainMenu) pMainMenu->PopAskMsgBox(kNoDiamonds, ItemCenter::RechargeReturnEvent, nullptr, kAskRecharge);
}

void ClickMounthGetButton(InterfaceEvent* ev, void* param) {
    if (IsClick(ev))
        if (MounthAwardCenter* c = Center()) c->RequestGift(int(reinterpret_cast<intptr_t>(param)));
}

// Gift k is simply the k-th entry of the monthly table. Null means there is no table or it is too
// short, and callers must handle that.
const SignAward* GiftOf(int k) {
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    if (!table || k < 0 || k >= table->pListMonthly->nCount) return nullptr;
    return static_cast<SignAward*>(table->pListMonthly->pItems[k]);
}

}  // namespace

MounthAwardMenu::MounthAwardMenu() {
    pForm = FormLookup::Form("jiangli2");
    for (const char* c : {"ditu", "cishu"}) FormLookup::Comp(pForm, c);
    if (DComponent* c = FormLookup::Comp(pForm, "qd")) c->SetEvent(ClickMounthSignButton, this);
    if (DComponent* c = FormLookup::Comp(pForm, "bu")) c->SetEvent(ClickMounthReSignButton, this);
    char name[16];
    for (int i = 1; i <= kCells; i++) {
        std::snprintf(name, sizeof name, "q%d", i);
        FormLookup::Comp(pForm, name);
    }
    for (int i = 1; i <= kGifts; i++) {
        std::snprintf(name, sizeof name, "get%d", i);
        // The parameter carries the zero-based gift index, so "get1" passes 0; this handler gets
        // no menu pointer.
        if (DComponent* c = FormLookup::Comp(pForm, name))
            c->SetEvent(ClickMounthGetButton, reinterpret_cast<void*>(intptr_t(i - 1)));
        std::snprintf(name, sizeof name, "icon%d", i);
        FormLookup::Comp(pForm, name);
        std::snprintf(name, sizeof name, "yi%d", i);
        FormLookup::Comp(pForm, name);
    }
}

void MounthAwardMenu::_showGifts() {
    for (int k = 0; k < kGifts; k++) {
        DComponent* icon = NumberedComp(pForm, "icon%d", k + 1);
        const SignAward* gift = GiftOf(k);
        if (!gift) ClearPrizeSlot(icon);
        else if (gift->item >= PRIZE_FIRST_ITEM) ShowItemInfoOnComp(icon, gift->item, gift->count);
        else ShowCoinPrize(icon, gift->item, gift->count);
    }
}

void MounthAwardMenu::Update() {
    if (!pForm || !pForm->bOpened) {
        // Clearing the flag here makes the next opening draw the prizes again, so Update has to
        // run at least once while the form is closed.
        m_bShown = false;
        return;
    }
    MounthAwardCenter* center = Center();
    // Leaves before the flag is set, so the prizes are still drawn once the center exists.
    if (!center) return;
    if (!m_bShown) {
        m_bShown = true;
        _showGifts();
    }
    char text[32];
    if (DComponent* c = pForm->GetComponent("ditu")) {
        // The picture is chosen by date: year 2024 and month 3 give "202403.png".
        std::snprintf(text, sizeof text, "%04d%02d.png", center->nYear, center->nMonth);
        c->SetViewSpr(text);
    }
    if (DComponent* c = pForm->GetComponent("cishu")) c->SetCaptionEx("%d", 1, center->nSignedCnt);
    const int first = center->nFirstCell;
    for (int i = 0; i < kCells; i++) {
        DComponent* cell = NumberedComp(pForm, "q%d", i + 1);
        if (!cell) continue;
        // nFirstCell is the cell of day 1. With first = 3, cell 3 is day 1 and cell 2 would be day
        // 0, which inMonth rejects.
        const int day = i - first + 1;
        const bool inMonth = i >= first && i <= first + MounthAwardCenter::kDays - 1;
        // inMonth must be tested before the array is read: it keeps day - 1 between 0 and kDays -
        // 1.
        cell->SetViewSpr(inMonth && center->bySigned[day - 1] ? "MB_QIANDAO.png" : "");
    }
    if (DComponent* qd = pForm->GetComponent("qd")) qd->SetEnable(center->CheckTodaySign() != 0);
    if (DComponent* bu = pForm->GetComponent("bu")) bu->SetEnable(center->nMissed > 0);
    for (int k = 0; k < kGifts; k++) {
        DComponent* get = NumberedComp(pForm, "get%d", k + 1);
        DComponent* mark = NumberedComp(pForm, "yi%d", k + 1);
        const SignAward* gift = GiftOf(k);
        if (!gift) {
            if (get) get->SetVisible(false);
            if (mark) mark->SetVisible(false);
            continue;
        }
        int state = AWARD_WAITING;
        // For a gift needing 5 days, 4 signed days leave it waiting; at 5 it is claimable until
        // byGiftTaken marks it claimed.
        if (center->nSignedCnt >= gift->days) state = center->byGiftTaken[k] ? AWARD_CLAIMED : AWARD_CLAIMABLE;
        SetAwardButton(get, mark, state);
    }
}
