/*
 * Shows the couple skills as a list on one form. Open creates a row for each skill and writes the
 * name and icon, which do not depend on the player, and Update then redraws levels, costs and
 * points every frame from the current relation. A click comes back through ClickRow, which either
 * asks the marriage client for a level or moves the selection. The row index doubles as the skill
 * index in the table, in the relation's level arrays and in the request, so rows must keep the
 * table's order.
 */
#include "windows/social/MarrySkillMenu.h"

#include <cstring>

#include "core/xnList.h"
#include "data/MentoringCfg.h"
#include "state/MarryClient.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/social/MarryInfoMenu.h"

namespace {

const char kSkillLine[] = "%s%d\xb5\xe3";  // "%s%d点"

MarrySkillCfg* Skills() { return MarrySkillCfg::GetInstance(); }

void MarrySkillClickEvent(int row, char* name, void* param) {
    if (param) static_cast<MarrySkillMenu*>(param)->ClickRow(row, name);
}

}  // namespace

// The "zi" component is the row template: a row 50 high gives a list area of 200 with a page size
// of 50. If it is missing no list is attached, which Open and Update test for.
MarrySkillMenu::MarrySkillMenu() : nSelect(-1) {
    pForm = FormLookup::Form("jiehun3");
    static const char* const kRow[] = {"gezi", "icon", "ms", "name", "num", "learn", "yh", "x1", "mb"};
    if (DComponent* row = FormLookup::Comp(pForm, "zi")) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, kRows * row->nH, "zi", kRow, 9)) {
            list->nPageSize = row->nH;
            list->SetEventEx(MarrySkillClickEvent, this);
        }
    }
    FormLookup::Comp(pForm, "num1");
}

void MarrySkillMenu::Open(int nEffect) {
    MarrySkillCfg* skills = Skills();
    CCtrlFrame* list = pForm ? pForm->pFrame : nullptr;
    if (list && skills) {
        // The rows must exist before GetFPComp can find their parts, so the count is set first.
        list->SetFPCnt(skills->pSkillList->nCount, false, false);
        for (int i = 0; i < skills->pSkillList->nCount; i++) {
            const MarrySkillBase* s = skills->GetSkill(i);
            if (DComponent* name = list->GetFPComp(i, "name")) name->SetCaptionEx("%s", 1, s->strName.c_str());
            list->SetFPCompSpr(i, "icon", s->strIcon.c_str());
        }
    }
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MarrySkillMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    MarrySkillCfg* skills = Skills();
    CCtrlFrame* list = pForm->pFrame;
    MarryClient* marry = pChar ? pChar->marryClient : nullptr;
    // Without a relation d is null: every held level counts as 0, the points show 0, and the learn
    // buttons and the selection mark stay hidden.
    const ClientMarryData* d = marry ? marry->GetRelation() : nullptr;
    const bool husband = MarryIsHusband(d);
    for (int i = 0; list && skills && i < list->GetFPCnt(); i++) {
        const MarrySkillBase* s = skills->GetSkill(i);
        const int levels = s ? s->levels->nCount : 0;
        DComponent* learn = list->GetFPComp(i, "learn");
        DComponent* mark = list->GetFPComp(i, "mb");
        // A skill without levels has nothing to show or learn.
        if (levels == 0) {
            if (learn) learn->SetVisible(false);
            if (mark) mark->SetVisible(d && i == nSelect);
            continue;
        }
        int held = 0;
        if (d && i < MARRY_SKILLS) held = husband ? d->nHusbandSkill[i] : d->nWifeSkill[i];
        if (held < 0) held = 0;
        // Entry number held describes the next level to learn. With 3 levels, held 0 shows entry 0
        // and held 2 shows entry 2; held 3 has no next entry, so it stays on entry 2 and "learn"
        // disappears.
        const MarrySkillLv* lv = static_cast<const MarrySkillLv*>(s->levels->pItems[held < levels ? held : levels - 1]);
        if (DComponent* ms = list->GetFPComp(i, "ms")) ms->SetCaptionEx(kSkillLine, 0, MarrySkillTypeText(s->nType), lv->nValue);
        if (DComponent* num = list->GetFPComp(i, "num")) num->SetCaptionEx("%d", 0, lv->nCost);
        if (learn) learn->SetVisible(d && held < levels);
        if (mark) mark->SetVisible(d && i == nSelect);
    }
    if (DComponent* points = pForm->GetComponent("num1"))
        points->SetCaptionEx("%d", 1, d ? (husband ? d->nHusbandPoint : d->nWifePoint) : 0);
}

void MarrySkillMenu::ClickRow(int row, const char* part) {
    if (part && std::strcmp(part, "learn") == 0) {
        MarryClient* marry = pChar ? pChar->marryClient : nullptr;
        // The request carries the row as one byte, so larger rows are refused here; 256 would
        // otherwise wrap to skill 0. Learning leaves the selection where it was.
        if (marry && row >= 0 && row < 256) marry->RequestUpSkill(static_cast<unsigned char>(row));
        return;
    }
    nSelect = row;
}
