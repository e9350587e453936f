/*
 * Fills a list with one row per configured boss and shows which of them are alive. Open empties
 * the alive list, sends the request and writes the columns that stay fixed; Update then rewrites
 * the state column, the selection mark and the description on each call while the form is open, so
 * a late answer shows up by itself. A row number is also the index into the boss table, and
 * nSelect and RequestFind use that same number.
 */
#include "windows/activity/ACBossMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "state/GameActivityCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

const char kDead[] = "\xcb\xc0\xcd\xf6";   // 死亡
const char kAlive[] = "\xbb\xee\xd4\xbe";  // 活跃

xnList* Bosses() {
    ACBossCfg* table = ACBossCfg::GetInstance();
    return table ? table->pList : nullptr;
}

int BossCount() {
    xnList* bosses = Bosses();
    return bosses ? bosses->nCount : 0;
}

// Null for a row outside the table, which lets Update pass nSelect without checking it first.
ACBossInfo* BossAt(int row) {
    xnList* bosses = Bosses();
    return bosses && row >= 0 && row < bosses->nCount ? static_cast<ACBossInfo*>(bosses->pItems[row]) : nullptr;
}

void ACBossCheckEvent(int row, char* name, void* param) {
    if (!param || row < 0 || row >= BossCount()) return;
    // The "go" part asks for the boss of that row and leaves the selection as it is; a click on
    // another part selects the row.
    if (name && std::strcmp(name, "go") == 0) {
        if (pChar && pChar->activityCenter) pChar->activityCenter->RequestFind(row);
        return;
    }
    static_cast<ACBossMenu*>(param)->nSelect = row;
}

// One more step of the list's pending scroll, downwards.
void ClickpFramDown(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    DForm* form = static_cast<ACBossMenu*>(param)->pForm;
    if (CCtrlFrame* list = form ? form->pFrame : nullptr) list->nMoveY += list->nPageSize;
}

}  // namespace

ACBossMenu::ACBossMenu() : nSelect(0), pListAlive(xnList::Create()) {
    pForm = FormLookup::Form("boss");
    static const char* const kRow[] = {"name", "lv", "time", "go", "mb", "x1", "gezi", "icon"};
    if (DComponent* row = FormLookup::Comp(pForm, "zi")) {
        // The list shows three rows at a time. The last argument is the number of names in kRow
        // and has to change with it.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, 3 * row->nH, "zi", kRow, 8)) {
            // A page is one row high, so each click on "down" adds one row to the pending scroll.
            list->nPageSize = row->nH;
            list->SetEventEx(ACBossCheckEvent, this);
        }
    }
    if (DComponent* down = FormLookup::Comp(pForm, "down")) down->SetEvent(ClickpFramDown, this);
    FormLookup::Comp(pForm, "ms");
}

// The items are ids stored in the pointers themselves, so there is nothing to delete but the list.
ACBossMenu::~ACBossMenu() { pListAlive->Free(); }

void ACBossMenu::Open(int nEffect) {
    if (!pForm) return;
    pForm->Open(uint8_t(nEffect));
    while (pListAlive->nCount > 0) pListAlive->Delete(pListAlive->nCount - 1);
    // Sent after the list was emptied, so ids from an earlier opening do not mix with the new
    // answer.
    if (pChar && pChar->activityCenter) pChar->activityCenter->RequestBossInfo();
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    const int n = BossCount();
    // The row count equals the table size, so BossAt finds an entry for each row below.
    list->SetFPCnt(n, false, false);
    for (int row = 0; row < n; row++) {
        ACBossInfo* boss = BossAt(row);
        char text[32];
        list->SetFPCompCaption(row, "name", boss->strName.c_str(), 0);
        std::snprintf(text, sizeof text, "%d", boss->nLv);
        list->SetFPCompCaption(row, "lv", text, 1);
        // The longest int still fits: 9 + 11 + 4 characters and the terminator make 25 of 32
        // bytes.
        std::snprintf(text, sizeof text, "activity/%d.png", boss->nIcon);
        list->SetFPCompSpr(row, "icon", text);
        if (DComponent* mark = list->GetFPComp(row, "mb")) mark->SetVisible(false);
    }
}

bool ACBossMenu::IsAlive(int id) const {
    for (int i = 0; i < pListAlive->nCount; i++)
        if (int(intptr_t(pListAlive->pItems[i])) == id) return true;
    return false;
}

void ACBossMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    CCtrlFrame* list = pForm->pFrame;
    const int n = list ? list->GetFPCnt() : 0;
    for (int row = 0; row < n; row++) {
        if (DComponent* mark = list->GetFPComp(row, "mb")) mark->SetVisible(false);
        const ACBossInfo* boss = BossAt(row);
        // The alive list holds 16-bit values, so the configured id is cut to 16 bits before
        // comparing; 70000 would be looked up as 4464.
        list->SetFPCompCaption(row, "time", boss && IsAlive(uint16_t(boss->nID)) ? kAlive : kDead, 1);
    }
    DComponent* text = pForm->GetComponent("ms");
    const ACBossInfo* selected = BossAt(nSelect);
    // Without a list n is 0 and this returns, so list is not null below. A selection past the last
    // row clears the description.
    if (!selected || nSelect >= n) {
        if (text) text->SetCaption("", 1);
        return;
    }
    if (DComponent* mark = list->GetFPComp(nSelect, "mb")) mark->SetVisible(true);
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    if (text) text->SetCaptionEx("%s", 0, selected->strTxt.c_str());
}
