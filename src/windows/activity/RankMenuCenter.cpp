#include "windows/activity/RankMenuCenter.h"

#include "state/RankCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "windows/activity/RankMenuObj.h"

RankMenuCenter* g_pRankMenuCenter = nullptr;

RankMenuCenter::RankMenuCenter() : pObjs{} {}

void RankMenuCenter::AddObj(RankMenuObj* obj) {
    if (!obj || obj->byType >= kBoards) return;
    pObjs[obj->byType] = obj;
}

void RankMenuCenter::Update() {
    RankCenter* ranks = pChar ? pChar->rankCenter : nullptr;
    if (!ranks) return;
    for (int board = 0; board < kBoards; board++) {
        RankMenuObj* obj = pObjs[board];
        if (!ranks->byChanged[board] || !obj || !obj->pForm || !obj->pForm->bOpened) continue;
        ranks->byChanged[board] = 0;
        if (board == RankMenuObj::kDamageBoard) obj->UpdateDamage();
    }
}
