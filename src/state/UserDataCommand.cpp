// The command executor of the player record: the player's pending walk and attack become
// actions of the own map object and map requests (101/16, 101/17); gates and NPC clicks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GameScene.h"
#include "core/Geometry.h"
#include "core/ResControl.h"
#include "core/xnClamp.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/EnemyBaseCfg.h"
#include "data/SkillConfig.h"
#include "data/TransPointCfg.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketWriter.h"
#include "state/ClientFlagCenter.h"
#include "state/HorseCCenter.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "data/MCopyConfig.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MissionMenu.h"
#include "windows/hud/ShopMenu.h"
#include "windows/social/MarryNpcMenu.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObj.h"
#include "world/MapSprObj.h"

namespace {

constexpr uint8_t kGateCmd = 16;     // group 50
constexpr uint8_t kCopyGateCmd = 96; // group 50
constexpr uint8_t kNpcFuncCmd = 66;  // group 50

// Compared with "<=", so the executor runs again once 100 ms have passed.
constexpr uint32_t kCmdPaceMs = 99;
// Counted from gateFirstTick: the executor stays idle for 2 s after the first gate request, so no
// walk or attack goes out while a map change may be under way. Commands resume after that even
// without an answer.
constexpr uint32_t kGateHoldMs = 1999;
constexpr uint32_t kGateSpacingMs = 2000;
constexpr int kGatherReach = 149;
constexpr int kNpcReach = 199;
// Smaller than both reaches above, so an approach to a gather object or an NPC ends well inside
// them: 120 - 30 = 90 pixels from the target, against 149 and 199.
constexpr int kApproachRange = 120;
constexpr int kApproachInside = 30;

const char kNeedMining[] = "\xd0\xe8\xd2\xaa\xd1\xa7\xcf\xb0\xb2\xc9\xbf\xf3\xbc\xbc\xc4\xdc";  // 需要学习采矿技能
const char kNeedGathering[] = "\xd0\xe8\xd2\xaa\xd1\xa7\xcf\xb0\xb2\xc9\xbc\xaf\xbc\xbc\xc4\xdc";  // 需要学习采集技能
const char kDetonating[] =
    "\xd5\xfd\xd4\xda\xd2\xfd\xb1\xac\xd5\xa8\xd2\xa9\xcd\xb0\xd6\xd0\xa3\xae\xa3\xae\xa3\xae";  // 正在引爆炸药桶中．．．
const char kDailyLimit[] = "\xc3\xbf\xc8\xd5\xd6\xbb\xbf\xc9\xb2\xc9\xbc\xaf\x32\x30\xb8\xf6\xa3\xa1";  // 每日只可采集20个！
const char kGathering[] =
    "\xd5\xfd\xd4\xda\xb2\xc9\xbc\xaf\xce\xef\xc6\xb7\xd6\xd0\xa3\xae\xa3\xae\xa3\xae";  // 正在采集物品中．．．
const char kLevelGate[] = "\xd0\xe8\xd2\xaa\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd\x20\x25\x64\x20\xbc\xb6";  // 需要等级达到 %d 级
const char kResPackAsk[] =
    "\xce\xaa\xc1\xcb\xc4\xfa\xb8\xfc\xba\xc3\xb5\xc4\xbc\xcc\xd0\xf8\xd3\xce\xcf\xb7\xa3\xac\xc7\xeb\xc4\xfa"  // 为了您更好的继续游戏，请您
    "\xcf\xc2\xd4\xd8\xba\xf3\xd0\xf8\xd7\xca\xd4\xb4\xb0\xfc\xa3\xac\xca\xc7\xb7\xf1\xc1\xa2\xbc\xb4\xcf\xc2"  // 下载后续资源包，是否立即下
    "\xd4\xd8\x3f";  // 载?
const char kTeamedGate[] =
    "\xd7\xe9\xb6\xd3\xd7\xb4\xcc\xac\xcf\xc2\xb2\xbb\xbf\xc9\xbd\xf8\xc8\xeb\xb8\xc3\xb5\xd8\xcd\xbc";  // 组队状态下不可进入该地图
const char kNeedFishing[] = "\xc7\xeb\xcf\xc8\xd1\xa7\xcf\xb0\xb5\xf6\xd3\xe3\xbc\xbc\xc4\xdc";  // 请先学习钓鱼技能
const char kFishHurt[] =
    "\xd5\xfd\xd4\xda\xca\xdc\xb5\xbd\xb9\xa5\xbb\xf7\xa3\xac\xce\xde\xb7\xa8\xb5\xf6\xd3\xe3\xa3\xa1";  // 正在受到攻击，无法钓鱼！

AutoMenu* autoMenu() { return pMainMenu ? pMainMenu->pAutoMenu : nullptr; }

void startAuto(unsigned short x, unsigned short y) {
    if (AutoMenu* a = autoMenu()) a->SwitchActive(true, x, y);
}

// Passes the text through "%s", so a percent sign in it is not read as a format. kLevelGate holds
// a %d and therefore goes to PopTipMsg directly.
void tip(const char* gbk) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", gbk);
}

// Camp 0 is hostile to nobody, so such objects are approached but not attacked.
bool hostile(const MapAIObj* own, const MapAIObj* t) { return t->camp != 0 && t->camp != own->camp; }

// The id itself travels in the pointer value and points at nothing. fun_cbCastKillEnemy turns it
// back into a number and must not dereference it.
void* idParam(uint32_t id) { return reinterpret_cast<void*>(uintptr_t(id)); }

// Faces the target when it is more than a few pixels away.
void turnTo(MapAIObj* own, const MapAIObj* t) {
    // Sum of both axis offsets, not the true distance: offsets of 6 and 5 turn the object, 5 and 5
    // leave its direction alone.
    if (std::abs(t->x - own->x) + std::abs(t->y - own->y) > 10)
        own->direction = uint8_t(CalcDirection(own->x, own->y, t->x, t->y, 2));
}

// x in the low 16 bits, y in the high 16, the form CMD_WALK gets here: (300, 200) becomes
// 0x00C8012C. Higher bits of either value are cut off.
uint32_t packPoint(int x, int y) { return (uint32_t(y & 0xFFFF) << 16) | uint32_t(x & 0xFFFF); }

} // namespace

void UserData::fun_cbCastKillEnemy(void* id) {
    const uint32_t monster = uint32_t(reinterpret_cast<uintptr_t>(id));
    // The cast ran for seconds: the monster may have gone meanwhile.
    MapAIObj* obj = g_pMapCenter ? g_pMapCenter->GetMapObj(MAPOBJ_MONSTER, monster) : nullptr;
    if (!obj || !pChar) return;
    // The local object is emptied first, then a normal attack (skill 0) on it is sent to the
    // server.
    obj->hp = 0;
    pChar->_sendAtkTarget(0, MAPOBJ_MONSTER, monster);
}

namespace {

// Walks to `range` - 30 from the target (integer arithmetic); true when the walk was taken.
bool approach(UserData* self, MapAIObj* own, const MapAIObj* t, int d, int range) {
    // Also keeps the division below from dividing by zero, as d is greater than a non-negative
    // range from here on.
    if (d <= range) return false;
    // Map points are 16-bit, yet a far target's offset times the walk overflows 32 bits.
    const int64_t k = int64_t(d) - range + kApproachInside;
    // Goes k/d of the way along the line to the target. With d = 300 and range = 120, k is 210:
    // from x = 100 towards x = 400 the walk ends at 310, 90 pixels short of the target.
    const int x = xnClampI32(own->x + (int64_t(t->x) - own->x) * k / d);
    const int y = xnClampI32(own->y + (int64_t(t->y) - own->y) * k / d);
    // The server hears of the walk only when the local AI model took it, so a refused walk sends
    // nothing.
    if (own->aiModel.SetCmd(MObjAIModel::CMD_WALK, packPoint(x, y))) {
        self->_sendMoveTarget(x, y);
        return true;
    }
    return false;
}

} // namespace

// Returning 0 lets the caller go on to a normal attack or a walk. Returning 1 ends its run, also
// when the skill is only waiting for its cooldown.
int UserData::_checkUseSkill(unsigned short skill, MapAIObj* t) {
    if (bans[3]) return 0;
    MapAIObj* own = GetMyMapObj();
    SkillConfig* skills = SkillConfig::GetInstance();
    const SkillBase* base = skills ? skills->GetSkillBase(skill) : nullptr;
    // A skill that is unknown or that the player cannot use is removed from the pending command.
    // The ban above returns without touching it.
    if (!own || !base || !skillCenter->CheckUserSkill(skill)) {
        if (g_pMapCommand) g_pMapCommand->skillId = 0;
        return 0;
    }
    // Skills are cast on foot.
    horseCenter->RequestRide(false, true);
    if (!t) {
        // During the cooldown nothing is cast and skillId is not cleared here, yet the use still
        // counts as handled.
        if (!own->IsAtkCD()) {
            if (g_pMapCommand) g_pMapCommand->skillId = 0;
            own->SetSkillAtk(nullptr);
            _sendAtkTarget(skill, 0, 0);
        }
        return 1;
    }
    const int d = CalcDistance(t->x, t->y, own->x, own->y);
    const int range = base->atkrange;
    // Skill types 0 and 3 need a target of the player's own camp, the others a hostile one. In
    // both cases a distance equal to the range is still in range.
    const bool ownSide = base->stype == 0 || base->stype == 3;
    const bool castable = ownSide ? (range >= d && t->camp == own->camp) : (hostile(own, t) && range >= d);
    if (castable) {
        if (!own->IsAtkCD()) {
            if (g_pMapCommand) g_pMapCommand->skillId = 0;
            own->SetSkillAtk(t);
            _sendAtkTarget(skill, t->kind, t->id);
        }
        return 1;
    }
    // In range but on the wrong side: no walk would help, so the caller may fall back to a normal
    // attack. Out of range, the approach below counts as handled even if the walk is refused.
    if (range >= d) return 0;
    approach(this, own, t, d, range);
    return 1;
}

void UserData::_checkUserCommand(bool now) {
    const uint32_t tick = xnGetTickCount();
    // The unsigned difference stays right when the millisecond counter wraps around. The stamp is
    // taken before the checks below, so a run that finds the object busy uses up its turn too.
    if (!now && uint32_t(tick - cmdTick) <= kCmdPaceMs) return;
    cmdTick = tick;
    MapAIObj* own = GetMyMapObj();
    MapCommand* cmd = g_pMapCommand;
    // A non-null own object implies a map control, which is why g_pMapCenter is used unchecked
    // from here on. A busy object keeps its command for a later run, while a dead or fully banned
    // one loses it below.
    if (!own || !cmd || own->IsBusy()) return;
    if (bans[0] || own->IsDead()) {
        cmd->Reset(false);
        return;
    }
    if (gateFirstTick && uint32_t(tick - gateFirstTick) <= kGateHoldMs) return;
    const int action = own->GetAction();
    // Any action other than the two standing ones breaks off a running cast bar.
    if (action != OBJ_ACTION_STAND && action != OBJ_ACTION_HSTAND && pMainMenu) pMainMenu->StopCast();

    // A guide to an NPC turns into the interaction once the NPC is in sight.
    const _BaseGuidePt* guide = cmd->guidePoint;
    if (guide && guide->byKind == GUIDEPT_NPC) {
        MapAIObj* npc = g_pMapCenter->GetMapObj(MAPOBJ_NPC, guide->nID);
        if (npc && !g_pMapCenter->CheckLineBlock(own->x, own->y, npc->x, npc->y, true)) {
            cmd->CmdNormalAtk(npc, true);
            // Cleared once the NPC has become the target, so later runs do not issue the same
            // command again.
            cmd->guidePoint = nullptr;
        }
    } else if (guide && guide->byKind == GUIDEPT_MONSTER && guide->nMap == g_pMapCenter->mapId &&
               g_pMapCenter->selected && level > 3) {
        // A guide to monsters attacks the selected one of its kind, else picks the nearest.
        MapAIObj* sel = g_pMapCenter->selected->obj;
        // The selected monster must be of the guide's type and in a clear line. Otherwise the
        // search in the else branch looks for one of that type, and a later run can attack it.
        if (sel && sel->kind == MAPOBJ_MONSTER && sel->typeId == uint32_t(guide->nID) &&
            !g_pMapCenter->CheckLineBlock(own->x, own->y, sel->x, sel->y, true)) {
            startAuto(uint16_t(guide->nX), uint16_t(guide->nY));
            cmd->CmdNormalAtk(sel, true);
        } else
            g_pMapCenter->SearchNearObj(1, 1000000, uint32_t(guide->nID));
    }

    // Auto-play in a dungeon keeps fighting: the selected monster, else the copy's goal.
    AutoMenu* autoPlay = autoMenu();
    // autoAtkTick is the earliest time of the next automatic command: 5 s after an attack order, 2
    // s after a walk to the goal. If no goal is found it stays unchanged and the lookup repeats on
    // the next run.
    if (g_pMapCenter->mapId > 999 && autoPlay && autoPlay->bActive && tick > autoAtkTick) {
        if (g_pMapCenter->selected) {
            if (MapAIObj* sel = g_pMapCenter->selected->obj) {
                cmd->CmdNormalAtk(sel, true);
                autoAtkTick = tick + 5000;
            }
        } else {
            MCopyConfig* copies = MCopyConfig::GetInstance();
            const MCopyBase* copy = copies ? copies->GetMCopyByMBase(uint16_t(g_pMapCenter->mapIndex)) : nullptr;
            MonsterPathLeadCfg* spots = MonsterPathLeadCfg::GetInstance();
            const PathObj* goal = copy && spots ? spots->GetPathObj(copy->wWinID) : nullptr;
            if (goal) {
                autoAtkTick = tick + 2000;
                cmd->CmdPoint(goal->nX, goal->nY, true, false);
            }
        }
    }

    uint16_t skill = 0;
    MapAIObj* t = cmd->PopAtkCmd(skill);
    if (t) {
        // With an obstacle in between, this run neither attacks nor approaches.
        if (g_pMapCenter->CheckLineBlock(own->x, own->y, t->x, t->y, true)) return;
        int range = atkRange;
        const int d = CalcDistance(t->x, t->y, own->x, own->y);
        EnemyBaseCfg* enemies = EnemyBaseCfg::GetInstance();
        // The record attached to the object comes first, the table lookup by type second. Other
        // kinds of object get null and so skip the gathering branch.
        const EnemyBase* base =
            t->kind == MAPOBJ_MONSTER ? (t->typeRecord ? t->typeRecord
                                                       : (enemies ? enemies->GetEnemyBase(int(t->typeId)) : nullptr))
                                      : nullptr;
        if (base && base->byAtkType == ENEMY_ATKTYPE_GATHER) {
            if (d <= kGatherReach) {
                if (horseCenter->byRide) horseCenter->RequestRide(false, true);
                // The record id decides the case: 1500 needs the mining skill, 1501 and 1502 the
                // gathering skill, 1061 and 1119 show the detonation text, and the rest use the
                // ordinary gathering bar.
                const int kind = base->nID;
                if (kind == 1500 && !CheckSkill(MAKE_SKILL_MINE)) {
                    tip(kNeedMining);
                } else if ((kind == 1501 || kind == 1502) && !CheckSkill(MAKE_SKILL_GATHER)) {
                    tip(kNeedGathering);
                } else if (kind == 1061 || kind == 1119) {
                    // The bar gets the monster's id rather than its pointer, because the object
                    // may be gone when the callback runs.
                    if (pMainMenu) pMainMenu->StartCast(unsigned(t->hp), kDetonating, fun_cbCastKillEnemy, idParam(t->id), false);
                    turnTo(own, t);
                } else if (kind == 1520 && flagCenter->GetFlag(62) > 19) {
                    tip(kDailyLimit);
                    return;
                } else {
                    if (pMainMenu) pMainMenu->StartCast(unsigned(t->hp), kGathering, fun_cbCastKillEnemy, idParam(t->id), false);
                    turnTo(own, t);
                }
                // Reached after a started cast and after a missing-skill tip alike, so the next
                // run does not start the bar or show the tip again.
                cmd->target = nullptr;
                cmd->Reset(false);
                return;
            }
            range = kApproachRange;
        } else if (t->kind == MAPOBJ_NPC) {
            if (d <= kNpcReach) {
                cmd->target = nullptr;
                _clickNpc(t);
                cmd->Reset(false);
                return;
            }
            range = kApproachRange;
        } else if (hostile(own, t)) {
            // The skill has priority. When it cannot be used on this target the result is 0 and
            // the normal attack below gets its chance.
            if (skill && _checkUseSkill(skill, t)) return;
            if (range >= d) {
                if (horseCenter->byRide) horseCenter->RequestRide(false, true);
                // In range but on cooldown or banned from attacking: the player stays put instead
                // of walking closer.
                if (own->IsAtkCD() || bans[4]) return;
                own->SetNAtk(t);
                g_pMapCenter->AddCharNAtkEff(own, t);
                _sendAtkTarget(0, t->kind, t->id);
                return;
            }
        }
        // Shared by the cases still out of reach. A target that is neither hostile, an NPC nor a
        // gather object is also walked up to, and within atkRange nothing happens.
        approach(this, own, t, d, range);
        return;
    }

    if (skill) {
        SkillConfig* skills = SkillConfig::GetInstance();
        const SkillBase* base = skills ? skills->GetSkillBase(skill) : nullptr;
        // Without a target only skills of aoetype 0 are cast. Others fall through to the walk.
        if (base && base->aoetype == 0 && _checkUseSkill(skill, nullptr)) return;
    }
    if (own->actState != 0 && own->actState != 1) return;
    if (bans[2]) {
        cmd->Reset(false);
        return;
    }
    int x = own->x, y = own->y;
    // Arrived among the monsters a guide leads to: auto-play takes over there.
    const _BaseGuidePt* monsters = cmd->guidePoint && cmd->guidePoint->byKind == GUIDEPT_MONSTER && level > 3
                                       ? cmd->guidePoint
                                       : nullptr;
    // x and y start as the player's own position, so a point equal to it reads as an arrival
    // below. With no further point, auto-play starts if the guide's place is at most 299 pixels
    // away.
    if (!cmd->PopNextPoint(g_pMapCenter->mapId, x, y)) {
        if (monsters && CalcDistance(own->x, own->y, monsters->nX, monsters->nY) <= 299) startAuto(0, 0);
        return;
    }
    if (x == own->x && y == own->y) {
        if (own->actState == 1) {
            if (monsters) startAuto(0, 0);
            own->aiModel.SetCmd(MObjAIModel::CMD_IDLE, 0);
            // actState returns to 0 only if the model really went idle. Otherwise it stays 1 and a
            // later run can try again.
            if (own->aiModel.cmd == MObjAIModel::CMD_IDLE) own->actState = 0;
        }
        return;
    }
    if (own->aiModel.SetCmd(MObjAIModel::CMD_WALK, packPoint(x, y))) _sendMoveTarget(x, y);
}

void UserData::_checkMapPosEvent() {
    MapAIObj* own = GetMyMapObj();
    xnList* gates = g_pMapCenter ? g_pMapCenter->gates : nullptr;
    if (!own || !gates) return;
    const uint32_t tick = xnGetTickCount();
    bool inside = false;
    for (int i = 0; i < gates->nCount; i++) {
        const _TransPoint* gate = static_cast<const _TransPoint*>(gates->pItems[i]);
        // The edge counts as outside: with nSrcRange 60, a distance of 59 is inside and 60 is not.
        if (CalcDistance(gate->nX, gate->nY, own->x, own->y) >= gate->nSrcRange) continue;
        inside = true;
        // The player still counts as inside while waiting, so gateTipShown survives until all
        // gates have been left. Until then it holds back every gate, not just the one that showed
        // the tip.
        if (uint32_t(tick - gateTick) <= kGateSpacingMs || gateTipShown == 1) continue;
        if (gate->byIsMapCopy && team.GetTeamedCount()) {
            // A dungeon is entered alone or through the dungeon list: said once per stay.
            tip(kTeamedGate);
            gateTipShown = 1;
            break;
        }
        if (gate->byIsMapCopy) {
            PacketWriter w(kGroup, kCopyGateCmd, 2);
            w.PutU16(0, uint16_t(gate->nDestMap));
            SendPacket(w.Packet());
        } else if (gate->byLvLimit > level) {
            if (pMainMenu) pMainMenu->PopTipMsg(kLevelGate, int(gate->byLvLimit));
        } else if (ResControlObj* pack = ResControl::GetInstance() ? ResControl::GetInstance()->GetByLv(gate->byLvLimit)
                                                                   : nullptr) {
            engine::UserDefaults* store = engine::UserDefaults::getInstance();
            // Stored and flushed before the question appears, so the value is already saved when
            // ResUrlAskMsg runs. A pack without szRes stores an empty string.
            store->setStringForKey("ResUrl1", pack->szRes ? pack->szRes : "");
            store->flush();
            if (pMainMenu) pMainMenu->PopAskMsgBox(kResPackAsk, ResUrlAskMsg, this, 1);
        } else {
            PacketWriter w(kGroup, kGateCmd, 4);
            w.PutU32(0, gate->nID);
            SendPacket(w.Packet());
            // The server's answer enters the gate's map a frame or more later: its loading
            // picture and the figures its tables place are decoded on the loader meanwhile.
            GameScene::ChooseLoadingSprAhead();
            GameScene::HoldMapFiguresAhead(gate->nDestMap, gate->nDestMap);
        }
        if (gateFirstTick == 0) gateFirstTick = tick;
        // Tips and questions set the stamps like real requests, so standing in a gate repeats them
        // at most about every 2 s. As tick is the same for the whole loop, a second overlapping
        // gate finds a difference of 0 and is skipped.
        gateTick = tick;
    }
    if (!inside) gateTipShown = 0;
}

void UserData::_clickNpc(MapAIObj* npc) {
    if (!npc) return;
    const uint32_t id = npc->id;
    // The mission menu is asked first. When it takes the NPC, none of the roles below apply.
    if (pMainMenu && pMainMenu->pMissionMenu && pMainMenu->pMissionMenu->CheckNpcQ(int(id))) return;
    if (id >= 5000 && id <= 5199) {
        if (!CheckSkill(MAKE_SKILL_FISH)) {
            // hurtTick 0 means no hit is recorded. A hit 2999 ms ago still refuses fishing, one
            // 3000 ms ago does not.
            tip(kNeedFishing);
        } else if (hurtTick && uint32_t(xnGetTickCount() - hurtTick) < 3000) {
            tip(kFishHurt);
        } else {
            fishOpen = 1;
            SendCmd(kGroup, PlayerPacket::REQ_FISH_START);
        }
        return;
    }
    if (id == 1161) {
        if (pMainMenu && pMainMenu->pMarryNpcMenu) pMainMenu->pMarryNpcMenu->Open();
        return;
    }
    if (id == 1162) {
        if (DForm* form = pMainInterface ? pMainInterface->GetDForm("shitu5") : nullptr) form->Open(1);
        return;
    }
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    PathObj* guide = npcs ? npcs->GetNpcPath(int(id)) : nullptr;
    if (!guide) return;
    // nShop selects the role: -1 speaks a random line, 0 to 100 opens that shop locally, 1001 and
    // above is sent to the server as 50/66. Values between 101 and 1000 do nothing.
    if (guide->nShop == -1) {
        // The count check also protects the remainder below from a division by zero.
        if (guide->talkLines->nCount == 0 || !pMainMenu) return;
        const std::string* line = static_cast<const std::string*>(guide->talkLines->pItems[lrand48() % guide->talkLines->nCount]);
        pMainMenu->PopTalkMsg(guide->szName, line->c_str(), guide->nSkin);
    } else if (guide->nShop >= 0 && guide->nShop <= 100) {
        if (pMainMenu && pMainMenu->pShopMenu) pMainMenu->pShopMenu->Open(guide->nShop);
    } else if (guide->nShop >= 1001) {
        PacketWriter w(kGroup, kNpcFuncCmd, 4);
        w.PutU32(0, uint32_t(guide->nShop));
        SendPacket(w.Packet());
    }
}
