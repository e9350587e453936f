/*
 * Shows the daily tasks with their points, the four reward boxes and a tip form shared by tasks
 * and boxes. Update redraws only when the center has raised byChanged, and derives the total from
 * the finished tasks. Task i is the same position in the configured task list, the center's list
 * and the on-screen rows. The callbacks check their event and pass on to OpenTip, OpenAwardTip, Go
 * or CloseTip; nTipTask carries the task from OpenTip to Go.
 */
#include "windows/activity/ACDegreeMenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "data/ItemConfig.h"
#include "state/ACDegreeCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

// kBoxes is the number of "xz1" to "xz4" components, kNoShift the distance the "no" button moves
// left when it stands alone, and kTextCap the byte limit of a reward text.
constexpr int kBarMax = 110, kBoxes = 4, kNoShift = 100, kTextCap = 1023;
constexpr uint8_t kVerticalBar = 8;  // progress style filling from the bottom
const char kDoneFmt[] = "%s(\xd2\xd1\xcd\xea\xb3\xc9)";   // %s(已完成)
const char kGoldFmt[] = "\xbd\xf0\xb1\xd2 x %d";           // 金币 x %d
const char kComma[] = "\xa3\xac";                          // ，

ACDegreeCenter* Center() { return pChar ? pChar->degreeCenter : nullptr; }

xnList* Tasks() {
    ActiveDegree* table = ActiveDegree::GetInstance();
    return table ? table->pTaskList : nullptr;
}

int TaskCount() {
    xnList* tasks = Tasks();
    return tasks ? tasks->nCount : 0;
}

// The center's entry for task i, null when the server sent fewer entries.
const ACDegreeData* EntryOf(int i) {
    ACDegreeCenter* c = Center();
    return c && i >= 0 && i < c->pList->nCount ? static_cast<ACDegreeData*>(c->pList->pItems[i]) : nullptr;
}

// The alternative of task i that the server chose for today.
const ActiveDegreeEntry* ChosenOf(int i, const ACDegreeData* entry) {
    xnList* tasks = Tasks();
    if (!tasks || i < 0 || i >= tasks->nCount || !entry) return nullptr;
    const ActiveDegreeTask* task = static_cast<ActiveDegreeTask*>(tasks->pItems[i]);
    return entry->byVariant < task->entries->nCount ? static_cast<ActiveDegreeEntry*>(task->entries->pItems[entry->byVariant])
                                                    : nullptr;
}

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// The clicked part of the row does not matter, so its name is ignored.
void ACDFrmEvent(int row, char*, void* param) {
    if (param && row >= 0 && row < TaskCount()) static_cast<ACDegreeMenu*>(param)->OpenTip(row);
}

void CheckAwardetl(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param || !ev->pComponent) return;
    const char* name = ev->pComponent->GetName();
    int n = 0;
    // The number in the name is the reward level counted from 1: "xz3" opens the tip of level 3.
    if (name && std::sscanf(name, "xz%d", &n) == 1) static_cast<ACDegreeMenu*>(param)->OpenAwardTip(n);
}

void ClickGetAwardEvent(InterfaceEvent* ev, void*) {
    if (IsClick(ev))
        if (ACDegreeCenter* c = Center()) c->RequestForAward();
}

void ClickDegreeGoEvent(InterfaceEvent* ev, void* param) {
    if (!IsClick(ev) || !param) return;
    static_cast<ACDegreeMenu*>(param)->Go();
}

void ClickCloseTipButton(InterfaceEvent* ev, void* param) {
    if (IsClick(ev) && param) static_cast<ACDegreeMenu*>(param)->CloseTip();
}

}  // namespace

ACDegreeMenu::ACDegreeMenu() : pFormTip(FormLookup::Form("huoyuetip")), nTipNoX(0), nTipTask(0) {
    pForm = FormLookup::Form("huoyue");
    static const char* const kRow[] = {"s", "mb", "name", "hy"};
    if (DComponent* row = FormLookup::Comp(pForm, "xz")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, 5 * row->nH, "xz", kRow, 4)) {
            list->nPageSize = row->nH;
            list->SetEventEx(ACDFrmEvent, this);
        }
    }
    if (DComponent* c = FormLookup::Comp(pForm, "lq")) c->SetEvent(ClickGetAwardEvent, this);
    if (DComponent* bar = FormLookup::Comp(pForm, "dt")) {
        bar->byStyle = kVerticalBar;
        bar->SetProgress(0, kBarMax, " ");
    }
    if (DComponent* c = FormLookup::Comp(pForm, "hyd")) c->SetCaption("0", 1);
    for (int i = 1; i <= kBoxes; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "xz%d", i);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(CheckAwardetl, this);
    }
    FormLookup::Comp(pFormTip, "txt");
    if (DComponent* c = FormLookup::Comp(pFormTip, "go")) c->SetEvent(ClickDegreeGoEvent, this);
    if (DComponent* no = FormLookup::Comp(pFormTip, "no")) {
        // The designed position is kept, because _tipButtons works out each new position from it
        // and not from where the button stands.
        nTipNoX = no->nX;
        no->SetEvent(ClickCloseTipButton, this);
    }
}

void ACDegreeMenu::Update() {
    ACDegreeCenter* center = Center();
    if (!center || !center->byChanged) return;
    // Cleared before drawing, so each change is handled once and later calls return early until
    // the next one.
    center->byChanged = 0;
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    const int n = TaskCount();
    list->SetFPCnt(n, false, false);
    int sum = 0;
    char text[256];
    for (int i = 0; i < n; i++) {
        const ACDegreeData* entry = EntryOf(i);
        const ActiveDegreeEntry* chosen = ChosenOf(i, entry);
        // The loop runs only when TaskCount found a list, so Tasks() is not null here.
        const ActiveDegreeTask* task = static_cast<ActiveDegreeTask*>(Tasks()->pItems[i]);
        if (DComponent* name = list->GetFPComp(i, "name")) {
            // With no known alternative the name stays empty and the task adds nothing to the
            // total.
            if (!chosen) {
                name->SetCaption("", 1);
            } else if (entry->byDone) {
                std::snprintf(text, sizeof text, kDoneFmt, chosen->strName.c_str());
                name->SetCaptionEx("%s", 1, text);
                name->SetSprColor(0, 176, 52);
                // Only finished tasks count towards the total; partial progress is shown but earns
                // no points here.
                sum += task->nPoint;
            } else {
                // Progress is capped at the goal: 7 of 5 is shown as 5/5.
                const int shown = entry->byCount < chosen->nCount ? entry->byCount : chosen->nCount;
                std::snprintf(text, sizeof text, "%s(%d/%d)", chosen->strName.c_str(), shown, chosen->nCount);
                name->SetCaptionEx("%s", 1, text);
                if (shown < 1)
                    name->SetSprColor(255, 255, 255);
                else
                    name->SetSprColor(244, 183, 87);
            }
        }
        if (DComponent* points = list->GetFPComp(i, "hy")) {
            points->SetCaptionEx("+%d", 1, task->nPoint);
            points->SetSprColor(0, 88, 250);
        }
    }
    if (DComponent* bar = pForm->GetComponent("dt")) bar->SetProgress(sum, kBarMax, " ");
    if (DComponent* total = pForm->GetComponent("hyd")) total->SetCaptionEx("%d", 1, sum);
    ActiveDegree* table = ActiveDegree::GetInstance();
    // Both numbers count boxes from the first one: reached is what today's points allow, claimed
    // is what the center reports as taken.
    const int reached = table ? table->CheckLevel(sum) : 0;
    const int claimed = center->byLevel;
    for (int i = 0; i < kBoxes; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "xz%d", i + 1);
        DComponent* box = pForm->GetComponent(name);
        if (!box) continue;
        // Pictures run against the box order: box 1 uses 4, or 14 once claimed, and box 4 uses 1
        // or 11. With 1 claimed and 3 reached the boxes show 14, 3, 2 and 1, and only the last is
        // dimmed.
        std::snprintf(text, sizeof text, "MB_XIANGZI%d.png", i < claimed ? 14 - i : 4 - i);
        box->SetViewSpr(text);
        const int tint = (i < claimed || i < reached) ? 255 : 127;
        box->SetSprColor(tint, tint, tint);
    }
    if (DComponent* claim = pForm->GetComponent("lq")) {
        // The button stays touchable in both states; only its picture tells whether a reached box
        // is still unclaimed.
        claim->bNoTouch = false;
        claim->SetViewSpr(claimed < reached ? "BT_LINGQU234.png" : "BT_LINGQU234_H.png");
    }
}

// Both kinds of tip use the same form, so each opening sets both buttons again and nothing is left
// from the tip before. Without "go", a "no" button designed at 300 moves to 200 and gets another
// picture.
void ACDegreeMenu::_tipButtons(bool go) {
    if (!pFormTip) return;
    if (DComponent* c = pFormTip->GetComponent("go")) c->SetVisible(go);
    if (DComponent* no = pFormTip->GetComponent("no")) {
        no->SetPosX(go ? nTipNoX : nTipNoX - kNoShift, 0);
        no->SetViewSpr(go ? "BT_ZB_XIULI2.png" : "BT_HY_QUEDING.png");
    }
}

void ACDegreeMenu::OpenTip(int task) {
    if (!pFormTip) return;
    const ActiveDegreeEntry* chosen = ChosenOf(task, EntryOf(task));
    // The "go" button appears only when the task names both a form and a component, the same
    // condition Go checks.
    _tipButtons(chosen && !chosen->strForm.empty() && !chosen->strComp.empty());
    if (DComponent* txt = pFormTip->GetComponent("txt")) txt->SetCaptionEx("%s", 0, chosen ? chosen->strDesc.c_str() : "");
    pFormTip->Open(2);
    // Remembered for Go, which receives no row of its own.
    nTipTask = task;
}

// Lists the rewards of one box as a single line. A level outside 1 to ACTIVE_DEGREE_LEVELS still
// opens the tip, with empty text.
void ACDegreeMenu::OpenAwardTip(int level) {
    if (!pFormTip) return;
    _tipButtons(false);
    ActiveDegree* table = ActiveDegree::GetInstance();
    std::string text;
    if (table && level >= 1 && level <= ACTIVE_DEGREE_LEVELS) {
        xnList* awards = table->levels[level - 1].awards;
        const int playerLevel = pChar ? pChar->level : 0;
        for (int k = 0; k < awards->nCount; k++) {
            const ActiveDegreeAward* a = static_cast<ActiveDegreeAward*>(awards->pItems[k]);
            if (a->nID <= 0) continue;
            char piece[160];
            if (a->nID == ACTIVE_MONEY_ID) {
                // Counts from 1000 up are fixed amounts; smaller ones are multiplied by the player
                // level squared, so 20 at level 50 gives 50000. The 64-bit product keeps large
                // results exact until they are limited to INT32_MAX, as with 999 at level 1500.
                const long long gold = a->nCount >= 1000 ? a->nCount : (long long)a->nCount * playerLevel * playerLevel;
                std::snprintf(piece, sizeof piece, kGoldFmt, int(gold > INT32_MAX ? INT32_MAX : gold));
            } else {
                ItemConfig* items = ItemConfig::GetInstance();
                ItemExBase* item = items ? items->GetItemBase(uint16_t(a->nID)) : nullptr;
                // An item unknown to the configuration is left out and the rest are still listed.
                if (!item) continue;
                std::snprintf(piece, sizeof piece, "%s x %d", item->name.c_str(), a->nCount);
            }
            std::string entry = piece;
            // The comma belongs to the entry, so its two bytes count towards the limit checked
            // below.
            if (k + 1 < awards->nCount) entry += kComma;
            // Whole entries only: a reward cut in the middle would name a wrong count.
            if (text.size() + entry.size() > size_t(kTextCap)) break;
            text += entry;
        }
    }
    if (DComponent* txt = pFormTip->GetComponent("txt")) txt->SetCaptionEx("%s", 0, text.c_str());
    pFormTip->Open(2);
}

// Takes the player to the place where the task is done by triggering the component named in the
// table.
void ACDegreeMenu::Go() {
    if (nTipTask < 0 || nTipTask >= TaskCount()) return;
    const ACDegreeData* entry = EntryOf(nTipTask);
    if (!entry) return;
    // Looked up again instead of kept from OpenTip, because the center's list may have changed
    // while the tip was open.
    const ActiveDegreeEntry* chosen = ChosenOf(nTipTask, entry);
    if (!chosen || chosen->strForm.empty() || chosen->strComp.empty()) return;
    DComponent* target =
        pMainInterface ? pMainInterface->GetComponent(chosen->strForm.c_str(), chosen->strComp.c_str()) : nullptr;
    if (target && target->pfnEvent) {
        InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, target};
        // Calls the component's own callback with its own user value, as a real click would, at
        // position 0, 0.
        target->pfnEvent(&ev, target->pEventParam);
    }
    // Also reached when the target does not exist or has no callback, so the tip closes either
    // way. The early returns above leave it open.
    CloseTip();
}

void ACDegreeMenu::CloseTip() {
    if (pFormTip) pFormTip->Close();
}
