/*
 * Runs the countdown to the next online-time gift and sends the claim, and also defines two award
 * helpers. A state packet gives the step and the seconds already counted; RefreshFlag turns them
 * into a due time, and UpdateSec derives the remaining seconds and the claim mark from the clock.
 */
#include "state/OnlineAwardCenter.h"

#include "core/xnTime.h"
#include "data/GameAwardConfig.h"
#include "engine/base/Log.h"
#include "net/PacketCenter.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/AwardPacket.h"
#include "windows/hud/MainMenu.h"

namespace AP = AwardPacket;

void AwardPacket::ShowAwardTip(const char* gbk) {
    // The text goes in as an argument, so a percent sign in it is not taken as a format.
    if (pMainMenu) pMainMenu->PopTipMsg("%s", gbk);
    else engine::logf(engine::LogLevel::Info, "award: claim refused");
}

void AwardPacket::SendAwardIndex(uint8_t cmd, int32_t index) {
    PacketWriter w(kGroup, cmd, 4);
    w.PutU32(0, uint32_t(index));
    g_packetCenter.Socket().SendPacket(w.Packet());
}

namespace {
constexpr int64_t kMaxWaitSec = 24 * 3600;
} // namespace

OnlineAwardCenter::OnlineAwardCenter() = default;

OnlineAwardCenter::~OnlineAwardCenter() = default;

int OnlineAwardCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup || packet->byCmd != AP::CMD_ONLINE_STATE) return 0;
    PacketReader r(packet);
    if (!r.Has(0, AP::kOnlineStateSize)) {
        engine::logf(engine::LogLevel::Warn, "award: short online state (%zu bytes)", r.Size());
        return 1;
    }
    RefreshFlag(r.U8(0), r.I32(1));
    // Updates byCanGet at once, which RefreshFlag leaves alone.
    UpdateSec();
    return 1;
}

void OnlineAwardCenter::RefreshFlag(uint8_t step, int32_t counted) {
    byStep = step;
    GameAwardConfig* table = GameAwardConfig::GetInstance();
    OnlineAward* gift = table ? table->GetOnlineAward(step) : nullptr;
    if (!gift) {
        nDueSec = nRemain = 0;
        return;
    }
    // Table minutes and the server's count are outside values: no overflow, at most a day ahead.
    int64_t wait = int64_t(gift->minutes) * 60 - counted;
    if (wait < 0) wait = 0;
    // A gift of 10 minutes with 240 seconds counted leaves 360; with 700 counted the result is
    // negative and becomes 0. Limiting comes before the narrowing to 32 bits.
    if (wait > kMaxWaitSec) wait = kMaxWaitSec;
    nRemain = int32_t(wait);
    nDueSec = int32_t(int64_t(xnGetSecCount()) + wait);
}

void OnlineAwardCenter::UpdateSec() {
    const int32_t now = int32_t(xnGetSecCount());
    // Measured against a fixed due time, so late or skipped calls do not make the countdown drift.
    nRemain = nDueSec && now < nDueSec ? nDueSec - now : 0;
    byCanGet = byStep <= kLastStep && nRemain == 0 ? 1 : 0;
}

int OnlineAwardCenter::RequestForGift(unsigned char index) {
    // Uses nRemain as last computed by UpdateSec. An index beyond the current step is refused with
    // the same tip.
    if (nRemain != 0 || index > byStep) {
        AP::ShowAwardTip(AP::kTipTooEarly);
        return 0;
    }
    PacketWriter w(kGroup, AP::CMD_ONLINE_GIFT, 1);
    w.PutU8(0, index);
    SendPacket(w.Packet());
    return 1;
}
