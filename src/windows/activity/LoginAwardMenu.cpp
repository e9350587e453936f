/*
 * Lists the login-day gifts in a scrolling frame and keeps the claim buttons in step with the
 * player's day count. Series picks the gift list and the day count that belongs to it; _fill
 * builds the rows from that list and remembers which series they show. Update refills the rows
 * when the series in use has changed, then sets the buttons. A tap on a row's button is passed to
 * the login-day center as a row index, so it counts only while rows and series agree.
 */
#include "windows/activity/LoginAwardMenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/GameAwardConfig.h"
#include "state/LoginAwardCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/activity/AwardDisplay.h"

namespace {

constexpr int kShownRows = 3, kListExtra = 30, kDayFont = 25;

LoginAwardCenter* Center() { return pChar ? pChar->loginAward : nullptr; }

bool SecondSeries() { return pChar && pChar->loginDays > LoginAwardCenter::kSecondCycle; }

void LoginAwardFrmEvent(int row, char* name, void* param) {
    // A row of the former series claims nothing; the next frame shows the gifts of the new one.
    if (!name || std::strcmp(name, "get") != 0 || !param || !static_cast<LoginAwardMenu*>(param)->ShowsSeries()) return;
    if (LoginAwardCenter* c = Center()) c->RequestGift(row);
}

void ClickAwardFramDown(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    DForm* form = static_cast<LoginAwardMenu*>(param)->pForm;
    CCtrlFrame* list = form ? form->pFrame : nullptr;
    if (!list) return;
    // The constructor sets nPageSize to one row plus its gap, so a press advances the list by one
    // row, not by the three visible ones.
    list->nMoveY += list->nPageSize;
    list->byMoveMode = 200;
}

int Rows(xnList* series) {
    const int n = series ? series->nCount : 0;
    return n < LoginAwardMenu::kRows ? n : LoginAwardMenu::kRows;
}

}  // namespace

xnList* LoginAwardMenu::Series(int* days) {
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    uint32_t d = pChar ? pChar->loginDays : 0;
    xnList* series = table ? table->pListLoginDays : nullptr;
    if (d > LoginAwardCenter::kSecondCycle) {
        // Days of the second series count from its own start: with a cycle of 1000, login day 1005
        // is day 5 there, and day 1000 still belongs to the first series.
        d -= LoginAwardCenter::kSecondCycle;
        series = table ? table->pListExtra : nullptr;
    }
    // The count is unsigned; capping it keeps a huge value from turning negative, which would make
    // every gift look not yet due.
    if (days) *days = d > 0x7fffffffu ? 0x7fffffff : int(d);
    return series;
}

LoginAwardMenu::LoginAwardMenu() {
    pForm = FormLookup::Form("jiangli7");
    for (const char* c : {"z1", "z2"}) FormLookup::Comp(pForm, c);
    if (DComponent* c = FormLookup::Comp(pForm, "tian")) c->nFontSize = kDayFont;
    static const char* const kParts[] = {"tian", "icon1", "icon2", "yi", "get"};
    if (DComponent* row = FormLookup::Comp(pForm, "xuan")) {
        if (CCtrlFrame* list =
                gfun_AttachList(pForm, row->nX, row->nY, row->nW, kShownRows * row->nH + kListExtra, "xuan", kParts, 5)) {
            list->nSpace = kRowSpace;
            list->nPageSize = row->nH + kRowSpace;
            list->SetEventEx(LoginAwardFrmEvent, this);
        }
    }
    if (DComponent* c = FormLookup::Comp(pForm, "down")) c->SetEvent(ClickAwardFramDown, this);
}

bool LoginAwardMenu::ShowsSeries() const { return m_bSecondShown == SecondSeries(); }

void LoginAwardMenu::_fill() {
    const bool second = SecondSeries();
    // Recorded together with the fill, so ShowsSeries accepts taps again and Update does not
    // refill on each frame.
    m_bSecondShown = second;
    xnList* series = Series(nullptr);
    if (DComponent* c = pForm->GetComponent("z1")) c->SetVisible(!second);
    if (DComponent* c = pForm->GetComponent("z2")) c->SetVisible(second);
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    const int rows = Rows(series);
    list->SetFPCnt(rows, false, false);
    char name[16];
    for (int r = 0; r < rows; r++) {
        const TieredAward* gift = static_cast<TieredAward*>(series->pItems[r]);
        if (DComponent* c = list->GetFPComp(r, "tian")) c->SetCaptionEx("%d", 1, gift->value);
        for (int k = 0; k < kPrizes; k++) {
            std::snprintf(name, sizeof name, "icon%d", k + 1);
            DComponent* slot = list->GetFPComp(r, name);
            if (!slot) continue;
            // A gift with a single prize hides its second icon, which may still show the prize of
            // the former series.
            const bool has = k < gift->items->nCount;
            slot->SetVisible(has);
            if (!has) continue;
            const AwardItem* prize = static_cast<AwardItem*>(gift->items->pItems[k]);
            ShowGiftPrize(slot, prize->item, prize->count);
        }
    }
}

void LoginAwardMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    _fill();
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    const int rows = Rows(Series(nullptr));
    // Back at the top, then the row before the last claimable day's comes to the top.
    list->ResetParts();
    const int last = Center() ? Center()->nLastDue : 0;
    // Rows count from 1 here. With 6 as the last due row and a page size of 90, the offset is 360,
    // which puts row 5 at the top and row 6 below it. Up to row 3 the list stays at the top, where
    // those rows are already visible.
    const int offset = last >= 4 && last <= rows ? (last - 2) * list->nPageSize : 0;
    list->nScrollPos = offset;
    list->nMoveY = offset;
    list->byMoveMode = 1;
}

void LoginAwardMenu::Update() {
    if (!pForm || !pForm->bOpened || !pForm->pFrame || !Center()) return;
    // The refill comes before the states, so that buttons and gifts belong to the same series.
    if (!ShowsSeries()) _fill();
    int days = 0;
    xnList* series = Series(&days);
    CCtrlFrame* list = pForm->pFrame;
    for (int r = 0; r < list->GetFPCnt() && r < Rows(series); r++) {
        int state = AWARD_WAITING;
        // On day 5 a gift for day 3 is claimable or claimed, and one for day 7 waits. The claimed
        // marks use the same row index as the gift list.
        if (static_cast<TieredAward*>(series->pItems[r])->value <= days)
            state = Center()->byClaimed[r] ? AWARD_CLAIMED : AWARD_CLAIMABLE;
        SetAwardButton(list->GetFPComp(r, "get"), list->GetFPComp(r, "yi"), state);
    }
}
