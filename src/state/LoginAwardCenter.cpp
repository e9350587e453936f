/*
 * Works out which login-day gifts are claimed and whether one can be claimed, from a flag word and
 * the player's login days. RefreshFlag rebuilds this state from scratch; RequestGift checks the
 * marks left by the last refresh and sends the index without marking it claimed itself.
 */
#include "state/LoginAwardCenter.h"

#include <cstring>

#include "data/GameAwardConfig.h"
#include "state/AwardPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"

namespace AP = AwardPacket;

LoginAwardCenter::LoginAwardCenter() = default;

LoginAwardCenter::~LoginAwardCenter() = default;

void LoginAwardCenter::RefreshFlag() {
    byRefreshed = 1;
    std::memset(byClaimed, 0, sizeof byClaimed);
    byCanGet = 0;
    nLastDue = 0;
    const uint32_t bits = pChar && pChar->flagCenter ? uint32_t(pChar->flagCenter->GetFlag(AP::kFlagLoginGifts)) : 0;
    uint32_t days = pChar ? pChar->loginDays : 0;
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    if (!table) return;
    xnList* list = table->pListLoginDays;
    // Day 1000 still uses the first list; day 1005 uses the second with days reduced to 5.
    if (days > kSecondCycle) {
        list = table->pListExtra;
        days -= kSecondCycle;
    }
    for (int k = 0; k < list->nCount && k < kGifts; k++) {
        byClaimed[k] = (bits >> k) & 1u;
        const int need = static_cast<TieredAward*>(list->pItems[k])->value;
        if (!byClaimed[k] && need <= int64_t(days)) {
            byCanGet = 1;
            nLastDue = need;
        }
    }
}

int LoginAwardCenter::RequestGift(int index) {
    if (index < 0 || index >= kGifts || byClaimed[index]) {
        AP::ShowAwardTip(AP::kTipClaimed);
        return 0;
    }
    AP::SendAwardIndex(AP::CMD_LOGIN_GIFT, index);
    return 1;
}
