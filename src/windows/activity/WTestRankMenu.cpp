/*
 * Shows the player's quiz result and the ranking list, and lets a ranked player ask for the
 * reward. The constructor turns the template row "xz" into a scrolling list. Update has no dirty
 * flag: while the form is open, each call reads the test center again, so changes there appear
 * without a notification.
 */
#include "windows/activity/WTestRankMenu.h"

#include <cstdio>

#include "core/xnTime.h"
#include "state/UserData.h"
#include "state/WorldTestCenter.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

constexpr int kRows = 6;
const char kNotTaken[] = "\xce\xb4\xb2\xce\xbc\xd3";  // 未参加
const char kHours[] = "%d\xd0\xa1\xca\xb1";           // %d小时
const char kMinutes[] = "%d\xb7\xd6\xd6\xd3";         // %d分钟

WorldTestCenter* Center() { return pChar ? pChar->testCenter : nullptr; }

// Sends the request only; nothing changes here until the center's data does. Update hides this
// button while the rank is 0.
void ClickTAcceptButton(InterfaceEvent* ev, void*) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK) return;
    if (WorldTestCenter* c = Center()) c->RequestForGift();
}

}  // namespace

WTestRankMenu::WTestRankMenu() : pForm(FormLookup::Form("datibang")) {
    if (DComponent* c = FormLookup::Comp(pForm, "jiangli")) c->SetEvent(ClickTAcceptButton, this);
    for (const char* c : {"paiming", "jifen", "dadui", "time"}) FormLookup::Comp(pForm, c);
    static const char* const kRow[] = {"pm", "name", "jf"};
    // The template row gives the list its place and width. The view is six row heights tall and
    // the page size is one row height, so a 50 high row makes a 300 high view with a page size of
    // 50.
    if (DComponent* row = FormLookup::Comp(pForm, "xz")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "xz", kRow, 3))
            list->nPageSize = row->nH;
    }
}

void WTestRankMenu::Open() {
    if (pForm) pForm->Open(2);
}

void WTestRankMenu::Close() {
    if (pForm) pForm->Close();
}

void WTestRankMenu::Update() {
    WorldTestCenter* c = Center();
    if (!pForm || !pForm->bOpened || !c) return;
    char text[64];
    if (DComponent* rank = pForm->GetComponent("paiming")) {
        // Rank 0 stands for not having taken part, so ranks are shown as they come, without adding
        // 1.
        if (c->nRank)
            rank->SetCaptionEx("%d", 1, c->nRank);
        else
            rank->SetCaptionEx("%s", 1, kNotTaken);
    }
    if (DComponent* gift = pForm->GetComponent("jiangli")) gift->SetVisible(c->nRank != 0);
    if (DComponent* score = pForm->GetComponent("jifen")) score->SetCaptionEx("%d", 1, c->nScore);
    if (DComponent* right = pForm->GetComponent("dadui")) right->SetCaptionEx("%d", 1, c->nRight);
    if (CCtrlFrame* list = pForm->pFrame) {
        // The count is limited to 0 up to kRankRows before it indexes the name and score arrays;
        // -2 gives an empty list.
        const int rows = c->nRankCnt < 0 ? 0 : (c->nRankCnt > WorldTestCenter::kRankRows ? WorldTestCenter::kRankRows : c->nRankCnt);
        // Resized only when the count changes; the row contents below are refilled on each call
        // regardless.
        if (list->GetFPCnt() != rows) list->SetFPCnt(rows, false, false);
        for (int i = 0; i < rows; i++) {
            std::snprintf(text, sizeof text, "MB_DT%d.png", i + 1);
            list->SetFPCompSpr(i, "pm", text);
            list->SetFPCompCaption(i, "name", c->szRankName[i], 0);
            std::snprintf(text, sizeof text, "%d", c->nRankScore[i]);
            list->SetFPCompCaption(i, "jf", text, 0);
        }
    }
    if (DComponent* time = pForm->GetComponent("time")) {
        const long long left = (long long)c->nRankEnd - (long long)xnGetSecCount();
        if (c->nRankEnd && left > 0) {
            // Hours round down and minutes round up: 5400 seconds give m = 90 and show 1 hour,
            // 3599 give m = 59 and show 60 minutes, 30 give m = 0 and show 1 minute. Zero minutes
            // is thus left for a ranking that has ended or has no end time.
            const long long m = left / 60;
            if (m >= 60)
                time->SetCaptionEx(kHours, 1, int(m / 60));
            else
                time->SetCaptionEx(kMinutes, 1, int(m + 1));
        } else {
            time->SetCaptionEx(kMinutes, 1, 0);
        }
    }
}
