#include "windows/social/MentoringMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "state/MentoringClient.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

MentoringMenu::MentoringMenu()
    : pFormRelation(FormLookup::Form("shitu2")),
      pFormTeacher(FormLookup::Form("shitu1")),
      nSelTeacher(0),
      nSelRelation(0),
      pFormTip(FormLookup::Form("shitu4")),
      pFormNpc(FormLookup::Form("shitu5")),
      byDirty(1) {
    pForm = pFormTeacher;
    for (const char* c : {"st", "qx", "sl"}) FormLookup::Comp(pFormTeacher, c);
    for (const char* c : {"siliao", "lingqu", "lingqu1", "song", "song1", "tuili", "shuoming", "st"})
        FormLookup::Comp(pFormRelation, c);
    for (const char* c : {"a1", "a2", "a3"}) FormLookup::Comp(pFormNpc, c);
}

void MentoringMenu::InitTabEvent(int n) {
    if (!pFormTeacher || !pFormRelation) return;
    for (int i = 0; i <= n; i++) {
        char name[16];
        if (i < n)
            std::snprintf(name, sizeof name, "page%d", i + 1);
        else
            std::snprintf(name, sizeof name, "close");
        DComponent* from = pFormTeacher->GetComponent(name);
        DComponent* to = pFormRelation->GetComponent(name);
        if (from && to) to->SetEvent(from->pfnEvent, from->pEventParam);
    }
}

void MentoringMenu::Open(int nEffect) {
    byDirty = 1;
    MentoringClient* mentoring = pChar ? pChar->mentoring : nullptr;
    if (mentoring && mentoring->pListRelation->nCount > 0) {
        pForm = pFormRelation;
    } else {
        if (mentoring) mentoring->RequestTeacherList();
        pForm = pFormTeacher;
    }
    if (pForm) pForm->Open(uint8_t(nEffect));
}

void MentoringMenu::Close() {
    if (pFormTeacher && pFormTeacher->bOpened) pFormTeacher->Close();
    if (pFormRelation && pFormRelation->bOpened) pFormRelation->Close();
}

bool MentoringMenu::CheckCanOpen() { return true; }

void MentoringMenu::OpenTip() {
    if (pFormTip) pFormTip->Open(2);
}

void MentoringMenu::CloseTip() {
    if (pFormTip) pFormTip->Close();
}

void MentoringMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
