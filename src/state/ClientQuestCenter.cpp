/*
 * Keeps the quests the player has taken and, beside them, the table quests that pass the
 * acceptance rules. The Recv methods change the first list when a quest arrives or goes, then
 * rebuild the second. Update compares progress values and bag counts with each quest's targets.
 * Taking or losing a quest, a different acceptable list or a change in a quest's met state raises
 * byChanged.
 */
#include "state/ClientQuestCenter.h"

#include <cstring>

#include "core/xnTime.h"
#include "data/QuestCfg.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MissionMenu.h"

namespace {

void closeQuestDialog() {
    DForm* form = pMainInterface ? pMainInterface->GetDForm("renwu") : nullptr;
    if (form && form->bOpened) form->Close();
}

uint8_t lineStep(uint16_t line) { return pChar && pChar->flagCenter ? pChar->flagCenter->GetQLineStep(line) : 0; }

int bagCount(int id) { return pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(id, 1) : 0; }

} // namespace

ClientQuestCenter::ClientQuestCenter() : pListCur(xnList::Create()), pListCanAcc(xnList::Create()), byChanged(1) {}

// The quest records are deleted before their list is freed. The acceptable list points at
// quest-table entries, so just the list itself goes.
ClientQuestCenter::~ClientQuestCenter() {
    ClearQuest();
    pListCur->Free();
    pListCanAcc->Free();
}

ClientQuest* ClientQuestCenter::GetCurQuest(unsigned short id) const {
    for (int i = 0; i < pListCur->nCount; ++i) {
        auto* q = static_cast<ClientQuest*>(pListCur->pItems[i]);
        if (q->wQuestID == id) return q;
    }
    return nullptr;
}

ClientQuest* ClientQuestCenter::GetCurQuestByLine(unsigned short line) const {
    for (int i = 0; i < pListCur->nCount; ++i) {
        auto* q = static_cast<ClientQuest*>(pListCur->pItems[i]);
        if (q->pQuest && q->pQuest->line == line) return q;
    }
    return nullptr;
}

int ClientQuestCenter::CheckQuestByLine(unsigned short line, xnList* list) const {
    for (int i = 0; list && i < list->nCount; ++i) {
        auto* q = static_cast<QuestObj*>(list->pItems[i]);
        if (q && q->line == line) return 1;
    }
    return 0;
}

// The rules run in a fixed order and the first failure gives the code: a quest both too high in
// level and meant for another country reports 2, not 3. A missing quest or player record gives 1,
// like a quest already taken.
int ClientQuestCenter::CheckQuestCanAccept(QuestObj* quest) const {
    if (!quest || !pChar) return 1;
    if (GetCurQuest(quest->id)) return 1;
    if (quest->line && GetCurQuestByLine(quest->line)) return 9;
    if (pChar->level < quest->level && quest->kind != 0) return 2;
    // The range test must stay first, because the country is then used as an array index; the job
    // rule below works the same way.
    if (pChar->country > 2 || quest->countries[pChar->country] == 0) return 3;
    if (pChar->job > 4 || quest->jobs[pChar->job] == 0) return 4;
    // A line without a reported step counts as step 0, so at first just its quests with step 0
    // pass.
    if (quest->line && lineStep(quest->line) != quest->step) return 7;
    if (quest->perDay && pChar->flagCenter && pChar->flagCenter->GetQDayTime(quest->id) >= quest->perDay) return 5;
    // A needed count of 0 still asks for one item.
    if (quest->neededItem && bagCount(quest->neededItem) < (quest->neededCount ? quest->neededCount : 1)) return 6;
    xnList* prereqs = quest->pListPrereq;
    if (!prereqs || prereqs->nCount == 0) return 0;
    int open = 0;
    for (int i = 0; i < prereqs->nCount; ++i) {
        auto* p = static_cast<QuestPrereq*>(prereqs->pItems[i]);
        // A prerequisite stays open until its line has moved past the step: with step 2, line
        // steps 0 to 2 count as open and 3 does not.
        if (lineStep(uint16_t(p->line)) <= p->step) ++open;
    }
    if (quest->prereqMode != 0) return open ? 8 : 0;
    return open ? 0 : 8;
}

void ClientQuestCenter::ReCheckCanAccept() {
    QuestCfg* table = QuestCfg::GetInstance();
    xnList* fresh = xnList::Create();
    if (table && table->pListLine) {
        for (int l = 0; l < table->pListLine->nCount; ++l) {
            auto* line = static_cast<QuestLine*>(table->pListLine->pItems[l]);
            for (int i = 0; i < line->pListQuest->nCount; ++i) {
                auto* quest = static_cast<QuestObj*>(line->pListQuest->pItems[i]);
                if (CheckQuestCanAccept(quest) == 0) fresh->Add(quest);
            }
        }
    }
    // Both lists follow table order and hold the table's own pointers, so comparing them slot by
    // slot finds any difference. An equal result is dropped, which spares the tracker a redraw.
    bool same = fresh->nCount == pListCanAcc->nCount;
    for (int i = 0; same && i < fresh->nCount; ++i) same = fresh->pItems[i] == pListCanAcc->pItems[i];
    if (same) {
        fresh->Free();
        return;
    }
    pListCanAcc->Free();
    pListCanAcc = fresh;
    byChanged = 1;
}

void ClientQuestCenter::RecvQuestInfo(unsigned short id, const unsigned short* values, int count) {
    ClientQuest* cur = GetCurQuest(id);
    if (!cur) {
        closeQuestDialog();
        QuestObj* quest = QuestCfg::GetInstance() ? QuestCfg::GetInstance()->GetQuestByID(id) : nullptr;
        if (!quest) return;
        cur = new ClientQuest;
        cur->wQuestID = id;
        cur->pQuest = quest;
        // The trailing parentheses zero the counters, so a quest that arrives without values
        // starts at no progress.
        if (quest->counterCount) cur->pwProgress = new uint16_t[quest->counterCount]();
        pListCur->Add(cur);
        // Quests restored right after entering the game come silently.
        if (pChar && pChar->enterTick && uint32_t(xnGetTickCount() - pChar->enterTick) > UserData::kLevelEffectDelayMs &&
            pMainMenu)
            pMainMenu->PopTipMsg("\xBD\xD3\xCA\xDC\xC8\xCE\xCE\xF1[%s]", quest->name.c_str());  // 接受任务[%s]
        // The quest just added now fails the first rule, and others of its line fail too, so the
        // acceptable list must be rebuilt after the Add.
        ReCheckCanAccept();
        byChanged = 1;
    }
    if (cur->pwProgress && values) {
        // Copies no more than the quest has slots: with 3 counters, 5 values are cut to 3, while 2
        // values leave the third slot as it was.
        const int n = count < cur->pQuest->counterCount ? count : cur->pQuest->counterCount;
        if (n > 0) std::memcpy(cur->pwProgress, values, size_t(n) * sizeof(uint16_t));
        cur->byReceived = 1;
    }
}

void ClientQuestCenter::RecvDeleteQuest(unsigned short id, bool completed) {
    closeQuestDialog();
    ClientQuest* cur = GetCurQuest(id);
    if (!cur) return;
    // The table entry outlives the record, so its name, kind and NPC can still be read after the
    // delete.
    QuestObj* quest = cur->pQuest;
    pListCur->Remove(cur);
    delete cur;
    if (pMainMenu) {
        if (!completed)
            pMainMenu->PopTipMsg("\xB7\xC5\xC6\xFA\xC8\xCE\xCE\xF1[%s]", quest->name.c_str());  // 放弃任务[%s]
        else if (quest->kind == 6)
            pMainMenu->PopTipMsg("\xCD\xEA\xB3\xC9\xC8\xCE\xCE\xF1[%s],\xBB\xF1\xB5\xC3\xD3\xD1\xBA\xC3\xB6\xC8+10",  // 完成任务[%s],获得友好度+10
                                 quest->name.c_str());
        else
            pMainMenu->PopTipMsg("\xCD\xEA\xB3\xC9\xC8\xCE\xCE\xF1[%s]", quest->name.c_str());  // 完成任务[%s]
    }
    ReCheckCanAccept();
    byChanged = 1;
    if (completed && quest->takerNpc && pMainMenu && pMainMenu->pMissionMenu) pMainMenu->pMissionMenu->CheckNpcQ(quest->takerNpc);
}

void ClientQuestCenter::Update() {
    for (int i = 0; i < pListCur->nCount; ++i) {
        auto* cur = static_cast<ClientQuest*>(pListCur->pItems[i]);
        if (!cur->pQuest) continue;
        bool all = true;
        int j = 0;
        xnList* targets = cur->pQuest->pListTarget;
        for (int t = 0; all && targets && t < targets->nCount; ++t) {
            auto* target = static_cast<QuestTarget*>(targets->pItems[t]);
            switch (target->kind) {
            case 1:
            case 8:
            case 9:
                // Counted targets use the progress slots in order, and other kinds take none: for
                // kinds 1, 2, 8 the slots are 0, none, 1. A missing slot counts as not met.
                all = j < cur->pQuest->counterCount && cur->pwProgress && cur->pwProgress[j] >= target->amount;
                ++j;
                break;
            case 2:
            case 3:
                // Item targets are read from the bag on each pass, so losing items can turn a met
                // quest back to unmet.
                all = bagCount(target->target) >= target->amount;
                break;
            default:
                break;
            }
        }
        const uint8_t met = all ? 1 : 0;
        if (met != cur->byAllMet) {
            cur->byAllMet = met;
            byChanged = 1;
        }
    }
}

void ClientQuestCenter::ClearQuest() {
    while (pListCur->nCount > 0) delete static_cast<ClientQuest*>(pListCur->Delete(pListCur->nCount - 1));
}
