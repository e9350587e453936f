/*
 * Shows the achievements of one chosen group or floor with the player's progress on each. SetList
 * turns the 1-based positions into table records, gathers the matching achievements in pList,
 * sorts them and writes one row per entry. The player's records are looked up by id, once for the
 * sort order and again for the drawing. Open and Close only show and hide the form, so the rows
 * stay as the last SetList left them.
 */
#include "windows/activity/AchievementListMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "data/AchievementCfg.h"
#include "state/CAchievementCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

namespace {

const char kProgress[] = "\xcd\xea\xb3\xc9\xb6\xc8%d/%d";  // 完成度%d/%d
constexpr int kDoneBonus = 100;

ClientAchievement* RecordOf(int id) {
    return pChar && pChar->achievement ? pChar->achievement->GetObj(id) : nullptr;
}

bool Done(const AchieveObj* a) {
    const ClientAchievement* r = RecordOf(a->nID);
    return r && r->byDone;
}

// Completed achievements count 100 points less, so they come first.
int SortKey(const AchieveObj* a) { return Done(a) ? a->nPoint - kDoneBonus : a->nPoint; }

int ByKey(const void* x, const void* y) {
    // Each argument points at a list slot that itself holds an AchieveObj pointer, hence the
    // double indirection. An unfinished achievement of 10 points has key 10 and a completed one of
    // 50 has 50 - 100 = -50, so the completed one goes first.
    const int a = SortKey(*static_cast<AchieveObj* const*>(x)), b = SortKey(*static_cast<AchieveObj* const*>(y));
    return a < b ? -1 : a > b ? 1 : 0;
}

void Tint(DComponent* c, bool done) {
    if (!c) return;
    if (done) c->SetSprColor(160, 255, 100);
    else c->SetSprColor(255, 255, 255);
}

}  // namespace

AchievementListMenu::AchievementListMenu()
    : pList(xnList::Create()), pForm(FormLookup::Form("chengjiu4")), nCategory(-2), nGroup(-2), nFloor(-2) {
    if (!pForm) return;
    pForm->byZOrder = FORM_ZORDER_KUANG1;
    static const char* const kRow[] = {"kuang", "name", "des", "fen", "jd"};
    if (DComponent* row = FormLookup::Comp(pForm, "qq")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kShownRows * row->nH, "qq", kRow, 5))
            list->nPageSize = row->nH;
    }
}

AchievementListMenu::~AchievementListMenu() { pList->Free(); }

void AchievementListMenu::Open(int nEffect) {
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void AchievementListMenu::Close() {
    if (pForm) pForm->Close();
}

void AchievementListMenu::SetList(int c, int g, int f) {
    if (c == nCategory && g == nGroup && f == nFloor) return;
    nCategory = c;
    nGroup = g;
    nFloor = f;
    pList->Clear();
    AchievementCfg* table = AchievementCfg::GetInstance();
    if (!table) return;
    const AchieveGroup* group = nullptr;
    // k counts only the groups of page c, so g is a position within the category and not an id. If
    // the pages in the table run 1, 2, 1, then c = 1 and g = 2 pick the third entry.
    for (int i = 0, k = 0; i < table->pGroupList->nCount && !group; i++) {
        const AchieveGroup* e = static_cast<AchieveGroup*>(table->pGroupList->pItems[i]);
        if (e->nPage == c && ++k == g) group = e;
    }
    if (!group) return;
    for (int i = 0, k = 0; i < table->pFloorList->nCount; i++) {
        const AchieveFloor* floor = static_cast<AchieveFloor*>(table->pFloorList->pItems[i]);
        if (floor->nGroup != group->nID) continue;
        ++k;
        // With f = -1 each floor of the group is handed to GetObjList with the same pList;
        // otherwise only the floor whose running count within the group equals f.
        if (f == -1 || k == f) table->GetObjList(floor->nID, pList);
    }
    pList->Sort(ByKey);
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (!list) return;
    list->SetFPCnt(pList->nCount, false, false);
    char pic[40];
    for (int r = 0; r < pList->nCount; r++) {
        const AchieveObj* a = static_cast<AchieveObj*>(pList->pItems[r]);
        const ClientAchievement* record = RecordOf(a->nID);
        const bool done = record && record->byDone;
        if (DComponent* name = list->GetFPComp(r, "name")) {
            name->SetCaptionEx("%s", 0, a->strName.c_str());
            Tint(name, done);
        }
        if (DComponent* des = list->GetFPComp(r, "des")) {
            des->SetCaptionEx("%s", 0, a->strDesc.c_str());
            Tint(des, done);
        }
        if (DComponent* fen = list->GetFPComp(r, "fen")) {
            std::snprintf(pic, sizeof pic, "MB_CHENGJIUDIAN%d.png", a->nPoint);
            fen->SetViewSpr(pic);
            if (done) fen->SetSprColor(255, 255, 255);
            else fen->SetSprColor(112, 112, 112);
        }
        DComponent* jd = list->GetFPComp(r, "jd");
        if (!jd) continue;
        jd->SetVisible(a->nCnt != 1);
        if (a->nCnt == 1) continue;
        // A completed achievement shows the full count whatever its record's counter holds. For a
        // goal of 10, no record gives 0/10, a counter of 4 gives 4/10 and a completed one 10/10.
        const int progress = !record ? 0 : done ? a->nCnt : record->nCount;
        jd->SetCaptionEx(kProgress, 1, progress, a->nCnt);
        Tint(jd, done);
    }
}
