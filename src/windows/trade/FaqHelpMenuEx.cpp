/*
 * Fills the list form "bangzhu2" with the question and answer pairs of the topic in nTopic. Open
 * shows the form and raises bRefresh; the next Update that finds the form open builds the rows
 * from FaqHelpCfg. Code that changes nTopic has to raise the flag again, or the old rows stay.
 */
#include "windows/trade/FaqHelpMenuEx.h"

#include "core/xnList.h"
#include "data/FaqHelpCfg.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"

FaqHelpMenuEx::FaqHelpMenuEx() : pForm(FormLookup::Form("bangzhu2")), bRefresh(false), nTopic(0) {
    if (pForm) pForm->byZOrder = 3;
    static const char* const kRow[] = {"kuang", "name", "des", "tu", "num"};
    if (DComponent* row = FormLookup::Comp(pForm, "qq")) {
        // Two rows fit, each with an allowance of 25: a row 100 high gives a list 250 high.
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, (row->nH + 25) * 2, "qq", kRow, 5)) {
            list->nSpace = 5;
            list->nPageSize = row->nH;
        }
    }
}

void FaqHelpMenuEx::Open() {
    if (!pForm) return;
    pForm->Open(1);
    bRefresh = true;
}

void FaqHelpMenuEx::Close() {
    if (pForm) pForm->Close();
    nTopic = 0;
}

void FaqHelpMenuEx::Update() {
    if (!pForm || !pForm->bOpened || !bRefresh) return;
    // Lowered before the lookups, so a topic that is not found is not tried again every frame; the
    // rows then stay as they are until the flag is next raised.
    bRefresh = false;
    FaqHelpCfg* table = FaqHelpCfg::GetInstance();
    FaqHelpObj* topic = table ? table->GetPage(nTopic) : nullptr;
    CCtrlFrame* list = pForm->pFrame;
    if (!topic || !list) return;
    const int pairs = topic->pListEntry ? topic->pListEntry->nCount : 0;
    list->SetFPCnt(pairs, false, false);
    for (int i = 0; i < pairs; i++) {
        const FaqHelpEntry* pair = static_cast<const FaqHelpEntry*>(topic->pListEntry->pItems[i]);
        if (DComponent* num = list->GetFPComp(i, "num")) num->SetCaptionEx("%d", 1, i + 1);
        if (DComponent* q = list->GetFPComp(i, "name")) {
            q->SetCaption(pair->question.c_str(), 0);
            q->SetSprColor(255, 215, 0);
        }
        if (DComponent* a = list->GetFPComp(i, "des")) {
            a->SetCaption(pair->answer.c_str(), 0);
            a->SetSprColor(255, 255, 255);
        }
        if (DComponent* mark = list->GetFPComp(i, "tu")) mark->SetSprColor(255, 215, 0);
    }
}
