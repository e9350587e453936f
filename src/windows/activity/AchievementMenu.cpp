/*
 * Shows one achievement category as a tree with a single group unfolded, and passes each choice on
 * to the achievement list beside it. SetList does the main work: it builds pRowList as one flat
 * run of group and floor rows, then sets the look and spacing of each. A click travels through
 * ATitleEvent to ClickRow, which turns the row number back into a group or floor position and
 * calls SetList again. That conversion relies on nGroup and nFloorRows matching the rows on
 * screen.
 */
#include "windows/activity/AchievementMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "state/CAchievementCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/activity/AchievementListMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr int kGroupFont = 28;
// Floor rows by depth; deeper floors keep the last tint.
const uint8_t kFloorTint[][3] = {{204, 153, 102}, {204, 183, 102}, {204, 203, 102}, {204, 233, 102}};
constexpr int kTints = sizeof kFloorTint / sizeof kFloorTint[0];

void ATitleEvent(int row, char* name, void* param) {
    if (param && name) static_cast<AchievementMenu*>(param)->ClickRow(row, name);
}

AchievementListMenu* ListMenu() { return pMainMenu ? pMainMenu->pAchievementListMenu : nullptr; }

}  // namespace

// The completed and total counts and the points, on the tree and on the gift tab.
void ShowAchievementTotals(DForm* form) {
    if (!form) return;
    AchievementCfg* table = AchievementCfg::GetInstance();
    CAchievementCenter* center = pChar ? pChar->achievement : nullptr;
    const int done = center ? center->nCompleted : 0;
    if (DComponent* c = form->GetComponent("dc")) c->SetCaptionEx("%d/%d", 1, done, table ? table->pObjList->nCount : 0);
    if (DComponent* c = form->GetComponent("dian")) c->SetCaptionEx("%d", 1, center ? center->nPoint : 0);
}

AchievementMenu::AchievementMenu(unsigned char category)
    : byCategory(category), nGroup(1), nFloor(-1), nFloorRows(0), pRowList(xnList::Create()) {
    char name[16];
    // The category number names the form, so category 2 binds "chengjiu2"; SetList later compares
    // the same number with each group's nPage.
    std::snprintf(name, sizeof name, "chengjiu%d", category);
    pForm = FormLookup::Form(name);
    for (const char* c : {"dc", "dian"}) FormLookup::Comp(pForm, c);
    if (DComponent* group = FormLookup::Comp(pForm, "s2")) group->nFontSize = kGroupFont;
    static const char* const kRow[] = {"s1", "s2", "xuan"};
    if (DComponent* row = FormLookup::Comp(pForm, "b1"))
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kShownRows * row->nH, "b1", kRow, 3))
            list->SetEventEx(ATitleEvent, this);
}

AchievementMenu::~AchievementMenu() { pRowList->Free(); }

void AchievementMenu::Open(int nEffect) {
    // Group 1 with no floor is also what the constructor stores, so without the force the first
    // Open would count as a repeat and build no rows.
    SetList(1, -1, true);
    if (pForm) pForm->Open(uint8_t(nEffect));
    if (AchievementListMenu* list = ListMenu()) list->Open(nEffect);
}

void AchievementMenu::Close() {
    if (AchievementListMenu* list = ListMenu()) list->Close();
    if (pForm) pForm->Close();
}

void AchievementMenu::SetList(int g, int f, bool force) {
    AchievementListMenu* shown = ListMenu();
    if (!force && g == nGroup && f == nFloor) {
        // The list menu is one object reached through pMainMenu and used by every category, so it
        // is told the choice even when this tree needs no redraw.
        if (shown) shown->SetList(byCategory, g, f);
        return;
    }
    nGroup = g;
    nFloor = f;
    AchievementCfg* table = AchievementCfg::GetInstance();
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!table || !list) return;
    pRowList->Clear();
    for (int i = 0; i < table->pGroupList->nCount; i++)
        if (static_cast<AchieveGroup*>(table->pGroupList->pItems[i])->nPage == byCategory)
            pRowList->Add(table->pGroupList->pItems[i]);
    const int groups = pRowList->nCount;
    if (g < 1 || g > groups) return;
    const AchieveGroup* open = static_cast<AchieveGroup*>(pRowList->pItems[g - 1]);
    nFloorRows = 0;
    for (int i = 0; i < table->pFloorList->nCount; i++) {
        AchieveFloor* floor = static_cast<AchieveFloor*>(table->pFloorList->pItems[i]);
        // Group g stands at row g - 1, so its floors go in from row g on, in table order. With
        // three groups, g = 2 and two floors, the rows become group 1, group 2, floor 1, floor 2,
        // group 3.
        if (floor->nGroup == open->nID) pRowList->Insert(g + nFloorRows++, floor);
    }
    list->SetFPCnt(pRowList->nCount, false, false);
    DComponent* s1 = pForm->GetComponent("s1");
    const int floorStep = s1 ? s1->nH : 0;
    for (int r = 0; r < pRowList->nCount; r++) {
        DComponent* base = list->GetFPCompBase(r);
        DComponent* tab = list->GetFPComp(r, "s1");
        DComponent* title = list->GetFPComp(r, "s2");
        DComponent* mark = list->GetFPComp(r, "xuan");
        const int k = r - g;  // depth of a floor row
        // The rows carry no type of their own, so this range test alone decides which cast is
        // right. k is negative down to the unfolded group itself and reaches nFloorRows at the
        // first group below the floors; with g = 2 and two floors, only rows 2 and 3 are floors.
        if (k < 0 || k >= nFloorRows) {
            const AchieveGroup* group = static_cast<AchieveGroup*>(pRowList->pItems[r]);
            if (base) {
                base->SetVisible(true);
                base->SetViewSpr(group->strName.c_str());
            }
            for (DComponent* c : {tab, title, mark})
                if (c) c->SetVisible(false);
            list->SetFPNewSpace(r, r == g - 1 ? floorStep : 0);
            continue;
        }
        const AchieveFloor* floor = static_cast<AchieveFloor*>(pRowList->pItems[r]);
        const uint8_t* tint = kFloorTint[k < kTints ? k : kTints - 1];
        if (base) base->SetVisible(false);
        if (tab) {
            tab->SetVisible(true);
            tab->SetSprColor(tint[0], tint[1], tint[2]);
        }
        if (title) {
            title->SetVisible(true);
            title->SetCaptionEx("%s", 1, floor->strName.c_str());
        }
        // Floors count from 1 and k from 0; an f of -1 matches no row, so no floor is marked.
        if (mark) mark->SetVisible(k + 1 == f);
        list->SetFPNewSpace(r, k == nFloorRows - 1 ? 0 : floorStep);
    }
    list->ResetParts();
    if (shown) shown->SetList(byCategory, g, f);
    ShowAchievementTotals(pForm);
}

void AchievementMenu::ClickRow(int r, const char* name) {
    const int g = nGroup, n = nFloorRows;
    if (std::strcmp(name, "b1") == 0) {
        // Groups below the unfolded one are pushed down by its floor rows, which must be taken off
        // again. With g = 2 and n = 2, row 0 is group 0 + 1 = 1 and row 4 is group 4 - 2 + 1 = 3.
        SetList(r < g ? r + 1 : r - n + 1, -1, false);
        return;
    }
    // Floor rows begin at row g, so with g = 2 row 3 is floor 3 - 2 + 1 = 2. A row outside the
    // floors gives -1, which keeps the group and clears the floor.
    SetList(g, r >= g && r < g + n ? r - g + 1 : -1, false);
}
