#include "windows/hud/MissionMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "core/xnList.h"
#include "data/QuestCfg.h"
#include "state/ClientQuestCenter.h"
#include "state/UserData.h"

MissionMenu::MissionMenu()
    : pForm(FormLookup::Form("mission")), pFormDlg(FormLookup::Form("renwu")), pDlgBtn(FormLookup::Comp(pFormDlg, "bt")), byPage(0), byAccepted(0), pSelQuest(nullptr), byDirty(1) {
    if (pFormDlg) pFormDlg->byZOrder = 11;
}

void MissionMenu::Open() {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(2);
}

void MissionMenu::Close() {
    if (pForm) pForm->Close();
}

void MissionMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

int MissionMenu::CheckNpcQ(int npc) {
    if (!pFormDlg || npc <= 0 || !pChar || !pChar->questCenter) return 0;
    ClientQuestCenter* quests = pChar->questCenter;
    QuestObj* shown = nullptr;
    for (int i = 0; !shown && i < quests->pListCur->nCount; i++) {
        ClientQuest* cur = static_cast<ClientQuest*>(quests->pListCur->pItems[i]);
        if (cur->pQuest && cur->byAllMet && cur->pQuest->takerNpc == npc) shown = cur->pQuest;
    }
    for (int i = 0; !shown && i < quests->pListCanAcc->nCount; i++) {
        QuestObj* quest = static_cast<QuestObj*>(quests->pListCanAcc->pItems[i]);
        if (quest && quest->giverNpc == npc) shown = quest;
    }
    if (!shown) return 0;
    pSelQuest = shown;
    byDirty = 1;
    pFormDlg->Open(2);
    return 1;
}
