/*
 * Follows the server's timed activities and leads the player to them. PacketProcess fills the open
 * and started lists with rows of the activity table, queues notices, and handles commands that
 * open windows, walk to an NPC or ask a question. The methods for entering an activity take an
 * index into these filtered lists, not into the packet. A started list also sets byWarn, which
 * OpenActWarnMenu turns into one window once the HUD is open and the reward states are known.
 */
#include "state/GameActivityCenter.h"

#include <cstdio>
#include <cstdint>
#include <string>

#include "core/xnList.h"
#include "data/GameActivityCfg.h"
#include "core/Geometry.h"
#include "data/ItemConfig.h"
#include "data/MCopyConfig.h"
#include "data/TransPointCfg.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "net/PacketCenter.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/ItemCenter.h"
#include "state/LoginAwardCenter.h"
#include "state/MounthAwardCenter.h"
#include "state/RechargeAwardCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/ActivityJoinMenu.h"
#include "windows/activity/ActivityMenu.h"
#include "windows/activity/RechargeAwardMenu.h"
#include "windows/activity/TurntableMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"

namespace {

using Cmd = GameActivityCenter::Cmd;


// A GBK format string whose arguments must keep this order: the cost in units of ten thousand,
// then the dungeon's name.
const char kAskCopyCost[] =
    "\xca\xc7\xb7\xf1\xcf\xfb\xba\xc4" "%uW" "\xbd\xf0\xb1\xd2\xa3\xac\xbd\xf8\xc8\xeb\xbb\xee\xb6\xaf\xb8\xb1\xb1\xbe %s ?";  // 是否消耗%uW金币，进入活动副本 %s ?
const char kAskCopy[] = "\xca\xc7\xb7\xf1\xbd\xf8\xc8\xeb\xbb\xee\xb6\xaf\xb8\xb1\xb1\xbe %s ?";  // 是否进入活动副本 %s ?

void sendId(uint8_t cmd, int32_t id) {
    PacketWriter w(GameActivityCenter::kGroup, cmd, 4);
    w.PutU32(0, uint32_t(id));
    g_packetCenter.Socket().SendPacket(w.Packet());
}

// The answer of the dungeon question: the copy id rides in the user value.
void onCopyAnswer(void* user, int answer) {
    // An answer other than 1 ends the matter without telling the server.
    if (answer != 1) return;
    PacketWriter w(GameActivityCenter::kGroup, GameActivityCenter::CMD_ENTER_COPY, 2);
    w.PutU16(0, uint16_t(reinterpret_cast<uintptr_t>(user)));
    g_packetCenter.Socket().SendPacket(w.Packet());
}

// "是否消耗" name "，直接传送至NPC"; "缺少" name "，将自动寻路前往".
const char kAskTeleport[] = "\xca\xc7\xb7\xf1\xcf\xfb\xba\xc4%s\xa3\xac\xd6\xb1\xbd\xd3\xb4\xab\xcb\xcd\xd6\xc1NPC";  // 是否消耗%s，直接传送至NPC
const char kNoTeleport[] = "\xc8\xb1\xc9\xd9%s\xa3\xac\xbd\xab\xd7\xd4\xb6\xaf\xd1\xb0\xc2\xb7\xc7\xb0\xcd\xf9";  // 缺少%s，将自动寻路前往
// Shown for the teleport item when the item table lacks it: "传送符".
const char kTeleportName[] = "\xb4\xab\xcb\xcd\xb7\xfb";  // 传送符

void walkTo(_BaseGuidePt* point) {
    if (g_pMapCommand && point) g_pMapCommand->CmdPathObj(point);
}

// The answer of the teleport question: the NPC point rides in the user value; it is looked
// up again by id, so a table reloaded meanwhile cannot leave it dangling.
void onTeleportAnswer(void* user, int answer) {
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    PathObj* point = npcs ? npcs->GetNpcPath(int(reinterpret_cast<intptr_t>(user))) : nullptr;
    if (!point) return;
    // Only 0 declines the teleport, and declining still walks to the NPC.
    if (answer != 0)
        sendId(GameActivityCenter::CMD_TELEPORT_NPC, int32_t(point->nID));
    else
        walkTo(point);
}

std::string teleportName() {
    ItemConfig* items = ItemConfig::GetInstance();
    ItemExBase* base = items ? items->GetItemBase(uint16_t(GameActivityCenter::kTeleportItem)) : nullptr;
    return base ? base->name : kTeleportName;
}

} // namespace

GameActivityCenter::GameActivityCenter() {
    pListOpen = xnList::Create();
    pListStarted = xnList::Create();
    pListNotice = xnList::Create();
}

// Only the lists are released: the rows belong to the activity table and the notices are plain
// numbers.
GameActivityCenter::~GameActivityCenter() {
    pListOpen->Free();
    pListStarted->Free();
    pListNotice->Free();
}

// Rebuilds the list from little-endian ids: the bytes 2C 01 give 300. It reads 2 * count bytes, so
// the caller must bound count by the payload. Ids without a table row or not meant for the
// player's country are left out, and without a table the list ends up empty.
void GameActivityCenter::_fillByCountry(xnList* list, const uint8_t* ids, size_t count) {
    list->Clear();
    GameActivityCfg* table = GameActivityCfg::GetInstance();
    const int country = pChar ? pChar->country : 0;
    for (size_t i = 0; table && i < count; i++) {
        GameActivity* a = table->GetObj(ids[2 * i] | (ids[2 * i + 1] << 8));
        if (a && a->IsForCountry(country)) list->Add(a);
    }
}

void GameActivityCenter::_closeActivityWindows() {
    if (!pMainMenu) return;
    if (pMainMenu->pActivityTab) pMainMenu->pActivityTab->Close();
    if (pMainMenu->pActivityJoinMenu) pMainMenu->pActivityJoinMenu->CloseForm();
}

int GameActivityCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    // Ids that fit in the payload from `at`, at most `count`.
    const auto fitting = [&r](size_t at, int32_t count) -> size_t {
        // The size is tested first because the subtraction is unsigned and would wrap. A 15-byte
        // payload read from offset 9 has room for 3 ids, so a count of 5 gives 3; a negative count
        // gives 0.
        const size_t room = r.Size() > at ? (r.Size() - at) / 2 : 0;
        return count <= 0 ? 0 : (size_t(count) < room ? size_t(count) : room);
    };
    switch (packet->byCmd) {
    case CMD_OPEN_LIST: {
        if (!r.Has(0, kListHead)) {
            // A lone 0 byte is a complete answer meaning unchanged, so only an empty payload or a
            // cut-off list is logged.
            if (r.Size() == 0 || r.U8(0) != 0)
                engine::logf(engine::LogLevel::Warn, "activity: short open list (%zu bytes)", r.Size());
            return 1;
        }
        if (r.U8(0) == 0) return 1;
        const size_t n = fitting(kListHead, r.I32(5));
        _fillByCountry(pListOpen, r.Bytes(kListHead, n * 2), n);
        byOpenChanged = 1;
        // RequestForInfo sends this stamp back, so it is taken over only together with the list it
        // belongs to.
        dwListStamp = r.U32(1);
        return 1;
    }
    case CMD_STARTED: {
        if (!r.Has(0, 4)) return 1;
        const size_t n = fitting(4, r.I32(0));
        _fillByCountry(pListStarted, r.Bytes(4, n * 2), n);
        // Started activities invite; an open sign-in reminds first.
        byWarn = pListStarted->nCount > 0 ? WARN_INVITE : WARN_NONE;
        // The sign-in state is refreshed before it is asked for. It overrides the invitation, as
        // byWarn holds a single reminder.
        if (pChar && pChar->monthAward) {
            pChar->monthAward->RefreshFlag();
            if (pChar->monthAward->CheckTodaySign()) byWarn = WARN_SIGN;
        }
        return 1;
    }
    case CMD_NOTICE: {
        if (!r.Has(0, 2)) return 1;
        const uint16_t id = r.U16(0);
        GameActivityCfg* table = GameActivityCfg::GetInstance();
        // Ids missing from the table are dropped. When a 33rd notice comes in, entry 0, the
        // oldest, goes.
        if (table && table->GetObj(id)) {
            xnListAddInt(pListNotice, id);
            while (pListNotice->nCount > kMaxNotices) pListNotice->Delete(0);
        }
        return 1;
    }
    case CMD_WHEEL:
        if (pMainMenu && pMainMenu->pTurntableMenu) pMainMenu->pTurntableMenu->Open(2);
        _closeActivityWindows();
        return 1;
    case CMD_GUILD_INFO:
    case CMD_GUILD_QUEST:
        if (pMainMenu && pMainMenu->pFamilyTab) pMainMenu->pFamilyTab->Open(1, packet->byCmd == CMD_GUILD_INFO ? 0 : 4);
        _closeActivityWindows();
        return 1;
    case CMD_GO_NPC: {
        const int32_t npc = r.I32(0);
        // The check follows the read: the reader notes a read past the end, and the value is used
        // only if that did not happen.
        if (r.IsShort()) return 1;
        GoToNpc(npc);
        _closeActivityWindows();
        return 1;
    }
    case CMD_ASK_COPY: {
        if (!r.Has(0, 6)) return 1;
        const uint16_t copyId = r.U16(0);
        const uint32_t cost = r.U32(2);
        MCopyConfig* copies = MCopyConfig::GetInstance();
        MCopyBase* copy = copies ? copies->GetMCopy(copyId) : nullptr;
        if (!copy) return 1;
        char text[256];
        // A cost of 50000 is shown as 5W, and a cost of 0 selects the text without a price.
        if (cost) std::snprintf(text, sizeof text, kAskCopyCost, unsigned(cost / 10000), copy->strName.c_str());
        else std::snprintf(text, sizeof text, kAskCopy, copy->strName.c_str());
        // The id travels inside the pointer value itself, so nothing has to stay alive until the
        // answer comes.
        if (pMainMenu) pMainMenu->PopAskMsgBox(text, onCopyAnswer, reinterpret_cast<void*>(uintptr_t(copyId)), 1);
        return 1;
    }
    default:
        return 0;
    }
}

void GameActivityCenter::RequestForInfo() { sendId(CMD_ASK_LIST, int32_t(dwListStamp)); }

void GameActivityCenter::RequestEnter(int index) {
    if (index < 0 || index >= pListOpen->nCount) return;
    sendId(CMD_ENTER, static_cast<GameActivity*>(pListOpen->pItems[index])->nID);
}

// Sends the same command as RequestEnter, but the index counts within the started list.
void GameActivityCenter::RequestEnterEx(int index) {
    if (index < 0 || index >= pListStarted->nCount) return;
    sendId(CMD_ENTER, static_cast<GameActivity*>(pListStarted->pItems[index])->nID);
}

void GameActivityCenter::RequestBossInfo() { SendCmd(kGroup, CMD_ASK_BOSSES); }

void GameActivityCenter::RequestFind(int index) {
    ACBossCfg* bosses = ACBossCfg::GetInstance();
    if (!bosses || index < 0 || index >= bosses->pList->nCount) return;
    auto* boss = static_cast<ACBossInfo*>(bosses->pList->pItems[index]);
    MonsterPathLeadCfg* points = MonsterPathLeadCfg::GetInstance();
    // A boss without a path point causes no movement, since walkTo ignores null.
    walkTo(points ? points->GetPathObj(boss->nID) : nullptr);
}

void GameActivityCenter::GoToNpc(int npcId) {
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    PathObj* point = npcs ? npcs->GetNpcPath(npcId) : nullptr;
    if (!point) return;
    MapAIObj* own = g_pMapCenter ? g_pMapCenter->myObj : nullptr;
    // Only the last two digits of the current map id are compared, so map 305 matches a point on
    // map 5. The distance means something only when both are on the same map, hence the order of
    // the tests.
    if (own && g_pMapCenter->mapId % 100 == point->nMap &&
        CalcDistance(own->x, own->y, point->nX, point->nY) < kNearDistance) {
        walkTo(point);
        return;
    }
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    const std::string name = teleportName();
    char text[256];
    // With the item at hand nothing moves until the question is answered; onTeleportAnswer then
    // teleports or walks.
    if (items && items->GetItemCountByID(kTeleportItem, 1) >= 1) {
        std::snprintf(text, sizeof text, kAskTeleport, name.c_str());
        if (pMainMenu) pMainMenu->PopAskMsgBox(text, onTeleportAnswer, reinterpret_cast<void*>(intptr_t(point->nID)), 1);
        return;
    }
    std::snprintf(text, sizeof text, kNoTeleport, name.c_str());
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
    walkTo(point);
}

void GameActivityCenter::OpenActWarnMenu() {
    DForm* hud = pMainInterface ? pMainInterface->GetDForm("main4") : nullptr;
    if (!hud || !hud->bOpened || !byWarn || !pChar) return;
    // A reconnection enters the game anew: the HUD still open belongs to the scene being
    // replaced, and a window opened now would come up in the new scene before its HUD,
    // under it. The reminder waits for the new scene's HUD.
    if (engine::Director::getInstance()->getNextScene()) return;
    RechargeAwardCenter* recharge = pChar->rechargeAward;
    // Returning here leaves byWarn set, so a later call tries again once the reward state has
    // arrived.
    if (!recharge || !recharge->byRefreshed) return;
    // An unclaimed recharge reward takes the place of the pending reminder: with byWarn cleared,
    // the sign-in or invitation is not shown after it.
    if (recharge->byUnclaimed) {
        if (pMainMenu && pMainMenu->pRechargeAwardMenu) pMainMenu->pRechargeAwardMenu->Open(2);
        byWarn = 0;
        return;
    }
    LoginAwardCenter* login = pChar->loginAward;
    if (!login || !login->byRefreshed) return;
    // The login rewards' page when a login gift waits, else the sign-in or the invitations.
    if (login->byCanGet || byWarn == WARN_SIGN) {
        // A waiting login gift picks page 5 even when the reminder was an invitation; page 1 is
        // the sign-in.
        if (pMainMenu && pMainMenu->pAwardTab) pMainMenu->pAwardTab->Open(2, login->byCanGet ? 5 : 1);
    } else if (byWarn == WARN_INVITE) {
        if (pMainMenu && pMainMenu->pActivityJoinMenu) pMainMenu->pActivityJoinMenu->OpenFrom();
    }
    // Cleared even when the window to open does not exist, so the reminder is not tried on every
    // frame.
    byWarn = WARN_NONE;
}
