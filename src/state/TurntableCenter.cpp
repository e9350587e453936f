/*
 * Runs the prize wheel's state: requests go out, a result packet starts the spin, and CheckSpinEnd
 * reports its end. dwSpinEnd ties these together, holding the tick at which the spin ends, or 0
 * when idle. Results that arrive during a spin are consumed without effect.
 */
#include "state/TurntableCenter.h"

#include <cstring>

#include "core/xnTime.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/CenterSupport.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "windows/activity/TurntableMenu.h"
#include "windows/hud/MainMenu.h"

namespace CS = CenterSupport;

TurntableCenter::TurntableCenter() = default;

TurntableCenter::~TurntableCenter() = default;

void TurntableCenter::_start(uint8_t cell) {
    byResult = cell;
    dwSpinEnd = xnGetTickCount() + kSpinMs;
    // A tick sum that wraps to exactly 0 would look idle.
    if (dwSpinEnd == 0) dwSpinEnd = 1;  // 0 means idle
    if (pMainMenu && pMainMenu->pTurntableMenu) pMainMenu->pTurntableMenu->ActionStart(cell);
}

int TurntableCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_RESULT:
        if (dwSpinEnd) return 1;  // the wheel is still turning: the result is dropped
        if (!r.Has(0, 4)) {
            engine::logf(engine::LogLevel::Warn, "wheel: short result (%zu bytes)", r.Size());
            return 1;
        }
        byTenShown = 0;
        if (pMainMenu && pMainMenu->pTurntableMenu) pMainMenu->pTurntableMenu->byTen = 0;
        _start(r.U8(0));
        return 1;
    case CMD_RESULT_TEN: {
        if (dwSpinEnd) return 1;
        // Covers the count and the first cell, which the wheel turns to below.
        if (!r.Has(0, 5)) {
            engine::logf(engine::LogLevel::Warn, "wheel: short ten-spin (%zu bytes)", r.Size());
            return 1;
        }
        const size_t n = CS::Fitting(r, 4, r.I32(0), 1);
        // Clears old cells in case fewer than ten arrive.
        std::memset(byTenResult, 0, sizeof byTenResult);
        for (size_t i = 0; i < n && i < size_t(kTen); i++) byTenResult[i] = r.U8(4 + i);
        byTenShown = 1;
        if (pMainMenu && pMainMenu->pTurntableMenu) pMainMenu->pTurntableMenu->byTen = 1;
        _start(r.U8(4));
        return 1;
    }
    default:
        return 0;
    }
}

void TurntableCenter::RefreshFlag() {
    const int32_t flag = (pChar && pChar->flagCenter) ? pChar->flagCenter->GetFlag(kCounterFlag) : 0;
    // Unpacks counters sharing one flag: 0x00030064 gives a total of 100 and 3 gifts.
    nTotal = flag & 0xFFFF;
    nGifts = (flag >> 16) & 0xFFF;
    nToday = flag >> 28;
}

bool TurntableCenter::CheckSpinEnd() {
    // The signed difference survives tick wraparound: now 0xFFFFFFF0 and end 0x10 give -32, still
    // turning. True is returned once per spin, as the end is then cleared.
    if (!dwSpinEnd || int32_t(xnGetTickCount() - dwSpinEnd) < 0) return false;
    dwSpinEnd = 0;
    return true;
}

void TurntableCenter::RequestStart() { SendCmd(kGroup, CMD_SPIN); }

void TurntableCenter::RequestGetTen() { SendCmd(kGroup, CMD_SPIN_TEN); }

void TurntableCenter::RequestForGift(int k) {
    PacketWriter w(kGroup, CMD_GIFT, 4);
    w.PutU32(0, uint32_t(k));
    SendPacket(w.Packet());
}
