/*
 * Keeps the month's sign-in calendar and works out which gifts are due. The month packet supplies
 * the date fields, while the signed days and taken gifts come as bit masks from the player's
 * client flags. RefreshFlag rebuilds the derived fields from both, so it can run again whenever a
 * flag changes.
 */
#include "state/MounthAwardCenter.h"

#include "data/GameAwardConfig.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AwardPacket.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"

namespace AP = AwardPacket;

namespace {
int flag(unsigned short id) { return pChar && pChar->flagCenter ? pChar->flagCenter->GetFlag(id) : 0; }
} // namespace

MounthAwardCenter::MounthAwardCenter() = default;

MounthAwardCenter::~MounthAwardCenter() = default;

int MounthAwardCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup || packet->byCmd != AP::CMD_MONTH) return 0;
    PacketReader r(packet);
    if (!r.Has(0, AP::kMonthSize)) {
        engine::logf(engine::LogLevel::Warn, "award: short month (%zu bytes)", r.Size());
        return 1;
    }
    nFirstCell = r.I32(0);
    nYear = r.I32(4);
    nMonth = r.I32(8);
    nToday = r.I32(12);
    // Must follow the assignments above, because missed days are counted against nToday.
    RefreshFlag();
    return 1;
}

void MounthAwardCenter::RefreshFlag() {
    const uint32_t days = uint32_t(flag(AP::kFlagSigned));
    nSignedCnt = nMissed = 0;
    // Bit 0 is day 1. With nToday 5 and mask binary 01011, days 1, 2 and 4 are signed, day 3 is
    // missed and day 5 is still open.
    for (int d = 1; d <= kDays; d++) {
        bySigned[d - 1] = (days >> (d - 1)) & 1u;
        if (bySigned[d - 1]) nSignedCnt++;
        else if (d < nToday) nMissed++;
    }
    const uint32_t gifts = uint32_t(flag(AP::kFlagMonthGifts));
    byGiftReady = 0;
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    for (int k = 0; k < kGifts; k++) {
        byGiftTaken[k] = (gifts >> k) & 1u;
        // The table may hold fewer rows than kGifts, so the index is checked before the row is
        // read.
        if (byGiftTaken[k] || !table || k >= table->pListMonthly->nCount) continue;
        if (static_cast<SignAward*>(table->pListMonthly->pItems[k])->days <= nSignedCnt) byGiftReady = 1;
    }
}

int MounthAwardCenter::CheckTodaySign() const {
    // The range test comes first because it protects the array index; before the first packet
    // nToday is 0 and the answer is 0.
    return nToday >= 1 && nToday <= kDays && !bySigned[nToday - 1] ? 1 : 0;
}

void MounthAwardCenter::RequestSign(bool today) {
    PacketWriter w(kGroup, AP::CMD_SIGN, 1);
    w.PutU8(0, today ? 1 : 0);
    SendPacket(w.Packet());
}

void MounthAwardCenter::RequestGift(int index) { AP::SendAwardIndex(AP::CMD_MONTH_GIFT, index); }
