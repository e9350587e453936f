/*
 * Keeps the claimed marks of the level gifts and whether an unclaimed one is within the player's
 * level. RefreshFlag derives both from a flag word and the level table; RequestGift relies on
 * those marks and does not change them after sending.
 */
#include "state/LvupAwardCenter.h"

#include "data/GameAwardConfig.h"
#include "state/AwardPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"

namespace AP = AwardPacket;

LvupAwardCenter::LvupAwardCenter() = default;

LvupAwardCenter::~LvupAwardCenter() = default;

void LvupAwardCenter::RefreshFlag() {
    const uint32_t bits = pChar && pChar->flagCenter ? uint32_t(pChar->flagCenter->GetFlag(AP::kFlagLevelGifts)) : 0;
    const int level = pChar ? pChar->level : 0;
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    byCanGet = 0;
    for (int k = 0; k < kGifts; k++) {
        byClaimed[k] = (bits >> k) & 1u;
        // The mark above is set even without a table entry; only byCanGet needs one.
        if (byClaimed[k] || !table || k >= table->pListLevelUp->nCount) continue;
        if (static_cast<TieredAward*>(table->pListLevelUp->pItems[k])->value <= level) byCanGet = 1;
    }
}

int LvupAwardCenter::RequestGift(int index) {
    if (index < 0 || index >= kGifts || byClaimed[index]) {
        AP::ShowAwardTip(AP::kTipClaimed);
        return 0;
    }
    AP::SendAwardIndex(AP::CMD_LEVEL_GIFT, index);
    return 1;
}
