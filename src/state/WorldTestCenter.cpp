/*
 * Keeps the client's side of a timed quiz: the current question, score and rank, the ranking
 * table, and the windows that show them. Requests go out as small commands and change nothing
 * locally; the state changes only when PacketProcess reads the server's packets. Times arrive as a
 * remaining span and are stored as absolute seconds, with 0 meaning that no time is set.
 * GetTimeLeft turns the question's deadline back into a span.
 */
#include "state/WorldTestCenter.h"

#include <cstring>

#include "core/xnTime.h"
#include "data/TestLibraryCfg.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/CenterSupport.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/ActivityMenu.h"
#include "windows/activity/WTestMenu.h"
#include "windows/activity/WTestRankMenu.h"
#include "windows/hud/MainMenu.h"

namespace CS = CenterSupport;

namespace {

const char kTipPaused[] =
    "\xbb\xee\xb6\xaf\xd2\xd1\xb1\xbb\xd4\xdd\xcd\xa3\xa3\xac\xc7\xeb\xc9\xd4\xba\xf2\xd4\xd9\xca\xd4";  // 活动已被暂停，请稍候再试
const char kTipAborted[] =
    "\xbb\xee\xb6\xaf\xd2\xe2\xcd\xe2\xd6\xd0\xd6\xb9\xa3\xac\xc7\xeb\xc9\xd4\xba\xf2\xd4\xd9\xca\xd4";  // 活动意外中止，请稍候再试

// Now plus a server's count of seconds, kept inside 32 bits whatever the count.
int32_t wallAfter(long long seconds) {
    long long at = (long long)xnGetSecCount() + seconds;
    if (at > INT32_MAX) at = INT32_MAX;
    // At least 1, because 0 in nDeadline and nRankEnd stands for no time set.
    if (at < 1) at = 1;
    return int32_t(at);
}

} // namespace

WorldTestCenter::WorldTestCenter() = default;

WorldTestCenter::~WorldTestCenter() = default;

void WorldTestCenter::_closeActivityWindows() {
    if (!pMainMenu) return;
    if (pMainMenu->pActivityTab) pMainMenu->pActivityTab->Close();
    if (pMainMenu->pActivityJoinMenu) pMainMenu->pActivityJoinMenu->CloseForm();
}

// Returns 1 for each command it knows, even when the payload is too short to use, and 0 for
// another group or an unknown command.
int WorldTestCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_QUESTION: {
        if (!r.Has(0, kQuestionSize)) {
            engine::logf(engine::LogLevel::Warn, "quiz: short question (%zu bytes)", r.Size());
            return 1;
        }
        nIndex = r.I32(kQIndex);
        nScore = r.I32(kQScore);
        const int32_t id = r.I32(kQId);
        TestLibraryCfg* table = TestLibraryCfg::GetInstance();
        // An id of 0, or no table, leaves no question; the other fields are still taken from the
        // packet.
        pQuestion = (id && table) ? table->GetTest(id) : nullptr;
        byFinished = r.U8(kQFinished);
        nRight = r.I32(kQRight);
        const int32_t left = r.I32(kQSeconds);
        // With 30 seconds left at second 1000 the deadline is 1030, and GetTimeLeft at 1010 gives
        // 20. A span of zero or less stores 0.
        nDeadline = left > 0 ? wallAfter(left) : 0;
        nRank = r.I32(kQRank);
        for (int i = 0; i < 4; i++) byOrder[i] = r.U8(kQOrder + i);
        byNewQuestion = 1;
        return 1;
    }
    case CMD_STARTED: {
        if (!r.Has(0, 4)) return 1;
        const int32_t result = r.I32(0);
        // Any other result is consumed without a tip or a window.
        if (result == START_OK) {
            if (pMainMenu && pMainMenu->pWTestMenu) pMainMenu->pWTestMenu->Open();
            _closeActivityWindows();
        } else if (result == START_PAUSED) {
            CS::Tip(kTipPaused);
        } else if (result == START_ABORTED) {
            CS::Tip(kTipAborted);
        }
        return 1;
    }
    case CMD_RANKING: {
        if (!r.Has(0, kRankingSize)) {
            engine::logf(engine::LogLevel::Warn, "quiz: short ranking (%zu bytes)", r.Size());
            return 1;
        }
        int32_t count = r.I32(0);
        // Clamped to 0 through kRankRows, as the count comes from the packet. The loop reads every
        // row regardless, since the size check covers the full table.
        nRankCnt = count < 0 ? 0 : (count > kRankRows ? kRankRows : count);
        for (int i = 0; i < kRankRows; i++) {
            r.CopyText(kRankNames + i * kNameWidth, kNameWidth, szRankName[i], kNameWidth);
            nRankScore[i] = r.I32(kRankScores + 4 * i);
        }
        const int32_t minutes = r.I32(kRankMinutes);
        // Multiplied in 64 bits: 40,000,000 minutes are 2,400,000,000 seconds, more than an
        // int32_t holds, and wallAfter then limits the sum.
        nRankEnd = minutes > 0 ? wallAfter((long long)minutes * 60) : 0;
        if (pMainMenu && pMainMenu->pWTestRankMenu) pMainMenu->pWTestRankMenu->Open();
        if (pMainMenu && pMainMenu->pWTestMenu) pMainMenu->pWTestMenu->Close();
        _closeActivityWindows();
        return 1;
    }
    default:
        return 0;
    }
}

// Returns 0 without sending for a slot above 3, a finished quiz or an index past kLastQuestion.
// The slot goes out as given, not mapped through byOrder.
int WorldTestCenter::AnswerQuestion(unsigned char slot) {
    if (slot > 3 || byFinished || nIndex > kLastQuestion) return 0;
    PacketWriter w(kGroup, CMD_ANSWER, 1);
    w.PutU8(0, slot);
    SendPacket(w.Packet());
    return 1;
}

void WorldTestCenter::RequestStart() { SendCmd(kGroup, CMD_START); }

void WorldTestCenter::RequestGiveup() { SendCmd(kGroup, CMD_GIVEUP); }

void WorldTestCenter::RequestForGift() { SendCmd(kGroup, CMD_GIFT); }

int WorldTestCenter::GetTimeLeft() const {
    if (!nDeadline) return 0;
    // Both values are widened before subtracting, and a deadline already passed gives 0 rather
    // than a negative span.
    const long long left = (long long)nDeadline - (long long)xnGetSecCount();
    return left > 0 ? int(left) : 0;
}
