/*
 * Hands changed ranking lists from the player's RankCenter to the tabs filed by board type,
 * consuming each change flag, and refreshes the damage tab's values even when no flag is set.
 */
#include "windows/activity/RankMenuCenter.h"

#include "state/RankCenter.h"
#include "state/UserData.h"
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
    // Boards redraw open or not, so a tab shows its last rows the moment it opens.
    for (int board = 0; board < kBoards; board++) {
        if (!ranks->byChanged[board]) continue;
        // Consumed before the checks below, so a board without a tab or list waits for its next
        // change.
        ranks->byChanged[board] = 0;
        RankMenuObj* obj = pObjs[board];
        RankList& list = ranks->boards[board];
        if (!obj || !list.pListRows) continue;
        obj->ShowRows(list.pListRows);
        obj->ShowMine(board == RankMenuObj::kDamageBoard ? ranks->pDamage : list.pMine);
    }
    if (RankMenuObj* damage = pObjs[RankMenuObj::kDamageBoard]) damage->UpdateDamage();
}
