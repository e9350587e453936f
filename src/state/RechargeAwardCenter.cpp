/*
 * Unpacks one client flag into the state of the recharge gifts and sends the request for a gift;
 * RequestGift judges by what the last RefreshFlag stored.
 */
#include "state/RechargeAwardCenter.h"

#include <cstring>

#include "state/AwardPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"

namespace AP = AwardPacket;

RechargeAwardCenter::RechargeAwardCenter() = default;

RechargeAwardCenter::~RechargeAwardCenter() = default;

void RechargeAwardCenter::RefreshFlag() {
    byRefreshed = 1;
    std::memset(byClaimed, 0, sizeof byClaimed);
    std::memset(byReached, 0, sizeof byReached);
    // Without a player record or flag center the flag counts as 0, meaning no recharge.
    const uint32_t bits = pChar && pChar->flagCenter ? uint32_t(pChar->flagCenter->GetFlag(AP::kFlagRecharge)) : 0;
    byRecharged = (bits >> 31) & 1u;
    byUnclaimed = 0;
    if (!byRecharged) return;
    for (int k = 0; k < kGifts; k++) {
        // Claimed bits run down from bit 30 and reached bits up from bit 0, so gift 2 uses bits 28
        // and 2.
        byClaimed[k] = (bits >> (30 - k)) & 1u;
        byReached[k] = (bits >> k) & 1u;
        if (byReached[k] && !byClaimed[k]) byUnclaimed = 1;
    }
}

int RechargeAwardCenter::RequestGift(int index) {
    if (!byRecharged) {
        AP::ShowAwardTip(AP::kTipNoRecharge);
        return 0;
    }
    if (index < 0 || index >= kGifts || byClaimed[index]) {
        AP::ShowAwardTip(AP::kTipRechargeClaimed);
        return 0;
    }
    AP::SendAwardIndex(AP::CMD_RECHARGE_GIFT, index);
    return 1;
}
