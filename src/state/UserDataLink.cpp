// The player record's per-second pass, the link watch and the fishing checks.
#include <cstdint>

#include "core/Geometry.h"
#include "core/IosThirdPlat.h"
#include "core/xnTime.h"
#include "net/PacketCenter.h"
#include "net/PacketWriter.h"
#include "state/ClientQuestCenter.h"
#include "state/HorseCCenter.h"
#include "state/LoginAwardCenter.h"
#include "state/LvupAwardCenter.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/RechargeAwardCenter.h"
#include "state/UserData.h"
#include "state/StateCenter.h"
#include "ui/DForm.h"
#include "windows/hud/CastMenu.h"
#include "windows/hud/FishMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapPacket.h"
#include "world/MapSprObj.h"

namespace {

constexpr uint8_t kMapGroup = MapPacket::kGroup;
constexpr uint32_t kProbeMs = 5000;
// One below kProbeMs, so the tests that start and end a probe can never both hold: an age of 5001
// starts one, 4999 ends one, and exactly 5000 does neither.
constexpr uint32_t kBackMs = 4999;          // a packet this recent ends a probe
constexpr uint32_t kAskMs = 15000;
constexpr uint32_t kMapWaitMs = 12000;
constexpr uint32_t kMapAskMs = 20000;
constexpr uint16_t kMinSteps = 5;
constexpr uint32_t kHeartbeatMs = 20000;
constexpr uint32_t kCatchCancelSpacingMs = 500;
constexpr uint16_t kFishState = 8111;
constexpr uint8_t kFishStateCmd = 41;

const char kLinkAsk[] =
    "\xc4\xfa\xb5\xc4\xcd\xf8\xc2\xe7\xb2\xbb\xce\xc8\xb6\xa8\x2c\xca\xc7\xb7\xf1\xb7\xb5\xbb\xd8\xb5\xc7"  // 您的网络不稳定,是否返回登
    "\xc2\xbc\xbd\xe7\xc3\xe6\x3f";  // 录界面?
const char kMapLinkAsk[] =
    "\xcd\xf8\xc2\xe7\xb3\xf6\xcf\xd6\xd2\xec\xb3\xa3\x2c\xca\xc7\xb7\xf1\xb7\xb5\xbb\xd8\xb5\xc7\xc2\xbc"  // 网络出现异常,是否返回登录
    "\xbd\xe7\xc3\xe6\x3f";  // 界面?

// Without a main menu no question appears, yet CheckNetLink resets its stages just as if it had
// been asked.
void ask(const char* gbk, UserData* user) {
    if (pMainMenu) pMainMenu->PopAskMsgBox(gbk, UserData::fun_cbBackLogin, user, 1);
}

} // namespace

// The user pointer is the record that ask() passed along. Only answer 1 goes back to the login;
// any other value reconnects.
void UserData::fun_cbBackLogin(void* user, int answer) {
    UserData* self = static_cast<UserData*>(user);
    if (!self) return;
    if (answer == 1)
        self->ReturnLogin();
    else
        self->ReConnect();
}

// Two watches run side by side, each on its own receive tick. A question needs both an age and a
// number of passes, so one late pass after a long stall cannot jump from probe to question: the
// count is 1 at the probe and exceeds kMinSteps five counted passes later. Ages are unsigned
// differences, which stay right when the tick counter wraps.
void UserData::CheckNetLink() {
    const uint32_t now = xnGetTickCount();
    uint32_t& t1 = g_packetCenter.dwLastRecvTick;
    uint32_t& t2 = g_packetCenter.dwLastMapRecvTick;
    const bool paying = g_pTPObj && g_pTPObj->nPayState != 0;

    // A nonzero nPayState freezes the count, which holds the question back if kMinSteps is not yet
    // passed. The map count below has no such pause.
    if (linkCount && !paying) ++linkCount;
    if (linkStage == 0 && t1 && uint32_t(now - t1) > kProbeMs) {
        linkCount = 1;
        linkStage = 1;
        SendCmd(kGroup, kLinkProbeCmd);
    } else if (linkStage == 1 && linkCount > kMinSteps && uint32_t(now - t1) > kAskMs) {
        ask(kLinkAsk, this);
        linkStage = 0;
        // This watch starts over from now, so a full wait precedes the next question. The zero map
        // tick keeps the map watch from probing until that tick is set again.
        t1 = now;
        t2 = 0;
        mapLinkStage = 0;
    } else if (linkStage && uint32_t(now - t1) <= kBackMs) {
        linkCount = 0;
        linkStage = 0;
    }

    if (mapLinkCount) ++mapLinkCount;
    // The map watch has one step more: the probe past 5 s, stage 2 past 12 s, the question past 20
    // s. Entering stage 2 sends command 80 only if the player has no map object.
    if (mapLinkStage == 0 && t2 && uint32_t(now - t2) > kProbeMs) {
        mapLinkCount = 1;
        mapLinkStage = 1;
        SendCmd(kMapGroup, MapPacket::CMD_MAP_LINK);
    } else if (mapLinkStage == 1 && mapLinkCount > kMinSteps && uint32_t(now - t2) > kMapWaitMs) {
        mapLinkStage = 2;
        if (!GetMyMapObj()) SendCmd(kMapGroup, 80);
    } else if (mapLinkStage == 2 && uint32_t(now - t2) > kMapAskMs) {
        ask(kMapLinkAsk, this);
        linkStage = 0;
        // Both ticks become 0 here, unlike the question above, so neither watch probes again until
        // its tick is set.
        t1 = 0;
        mapLinkStage = 0;
        t2 = 0;
    } else if (mapLinkStage && uint32_t(now - t2) <= kBackMs) {
        mapLinkCount = 0;
        mapLinkStage = 0;
    }
}

void UserData::UpdateSec() {
    const uint32_t now = xnGetTickCount();
    // The heartbeat counts from the first pass, with or without a map object.
    if (heartTick == 0) heartTick = now;
    // Must come before the map object test, so the link is watched even without one. Everything
    // after that test waits for the object, the sending of the heartbeat included.
    CheckNetLink();
    if (!GetMyMapObj()) return;
    questCenter->UpdateSec();
    onlineAward->UpdateSec();
    monthAward->UpdateSec();
    lvupAward->UpdateSec();
    loginAward->UpdateSec();
    rechargeAward->UpdateSec();
    // Target re-search: a player's own pick is kept farther than one found for them.
    const MapAIObj* own = GetMyMapObj();
    const MapSprObj* sel = g_pMapCenter->selected;
    const int range = targetPicked ? 300000 : 100000;
    if (!sel || (sel->hostile && sel->hp == 0) || CalcDistance2(own->x, own->y, sel->x, sel->y) > range) {
        g_pMapCenter->SearchNearObj(2, 100000, 0);
        // A target from the search does not count as picked, so the shorter range applies to it
        // from the next pass.
        targetPicked = 0;
    }
    // A map that bans riding takes the player off the mount.
    if (bans[6] && horseCenter->byRide) horseCenter->RequestRide(false, true);
    if (uint32_t(now - heartTick) > kHeartbeatMs) {
        heartTick = now;
        SendCmd(1, 19);
    }
}

void UserData::CheckFishAct() {
    MapAIObj* own = GetMyMapObj();
    if (!own) return;
    // Noted before the state test, so a hurt action is timed whether or not the player is fishing.
    if (own->GetAction() == OBJ_ACTION_HURT) hurtTick = xnGetTickCount();
    // The server's fishing state and the fishing window go together: a change of either is
    // reported once, and the pending skill attack is dropped.
    if (!own->states || own->states->CheckState(kFishState) != 1) return;
    const FishMenu* fish = pMainMenu ? pMainMenu->pFishMenu : nullptr;
    const bool open = fish && fish->pForm && fish->pForm->bOpened;
    // fishIdle holds the inverse of the window as last reported. Window open with fishIdle 1 is a
    // change: it becomes 0 and one command goes out, and the next call finds no difference.
    if (fishIdle == (open ? 1 : 0)) {
        fishIdle = open ? 0 : 1;
        if (g_pMapCommand) g_pMapCommand->skillId = 0;
        own->SetSkillAtk(nullptr);
        SendCmd(kMapGroup, kFishStateCmd);
    }
}

void UserData::UpdateCatchFishSkin() {
    if (!catchPending || !pMainMenu || !pMainMenu->pCastMenu) return;
    const CastMenu* cast = pMainMenu->pCastMenu;
    if (uint32_t(xnGetTickCount() - cast->dwStartTick) < cast->dwTime) return;
    const uint32_t now = xnGetTickCount();
    // A window that keeps the catch pending must not turn this into a request per frame.
    if (catchCancelTick && uint32_t(now - catchCancelTick) < kCatchCancelSpacingMs) return;
    catchCancelTick = now;
    // The payload is five bytes: the byte 5, then a zero 32-bit value.
    PacketWriter w(kGroup, 99, 5);
    w.PutU8(0, 5);
    w.PutU32(1, 0);
    SendPacket(w.Packet());
    catchPending = 0;
}
