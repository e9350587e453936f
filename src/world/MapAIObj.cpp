/*
 * Runs one live map object: it turns the AI command into movement, times attacks and incoming
 * hits, and queues effects, numbers and talk bubbles for the view. Update is the frame step: it
 * lands a hit that is due, then runs the command and the move, with busy and dead objects mostly
 * held back. A swing leaves a landing time in the target's hitTimes, and _updateHits pairs these
 * in order with the damage in pendingHits. GetAction derives the pose from hp, mount and actState.
 */
#include "world/MapAIObj.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CSoundCenter.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/EnemyBaseCfg.h"
#include "data/TransPointCfg.h"
#include "state/StateCenter.h"
#include "state/UserData.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"

namespace {

// hitTimes stores ticks in the list's pointer slots, so its items must not be dereferenced or
// deleted.
void* TickItem(uint32_t tick) { return reinterpret_cast<void*>(uintptr_t(tick)); }
uint32_t ItemTick(void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

void PlaySound(const char* name) {
    if (g_pSoundCenter) g_pSoundCenter->PlayerEffect(name, false);
}

bool IsMyObj(const MapAIObj* o) { return g_pMapCenter && g_pMapCenter->myObj == o; }

}  // namespace

MapAIObj::MapAIObj()
    : x(0), y(0), name{}, title{}, line3{}, skins{}, actState(0), direction(uint8_t((std::rand() % 4) * 2)),
      rushTick(0), rushType(0), maxHp(100), hp(100), typeId(0), speed(225), speedChanged(0), targetX(0),
      targetY(0), ownerId(0), level(1), camp(0), mode(0), vipLevel(0), linkId(0), typeRecord(nullptr),
      guidePoint(nullptr), talkBubble(nullptr), effects(xnList::Create()), removedEffects(xnList::Create()),
      fightNumbers(xnList::Create()), hitTimes(xnList::Create()), states(nullptr), attackTarget(nullptr),
      isBoss(0), lastUpdate(xnGetTickCount()), vx(0), vy(0), fracX(0), fracY(0), hurtStamp(0), hurtShown(0),
      busyUntil(0), attackCdUntil(0), pendingHits(xnList::Create()) {
    states = new StateCenter(this);
}

// Damage is shown negated; the most negative value has no 32-bit negation.
int32_t MapAIObj::Negate(int32_t v) {
    const int64_t n = -int64_t(v);
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

// Deletes the entries of the three lists that own theirs; hitTimes and removedEffects hold plain
// numbers. The view record borrows some of these lists, so DisLinkCtrl has to come first.
MapAIObj::~MapAIObj() {
    for (int i = 0; i < effects->nCount; i++) delete static_cast<MapObjEff*>(effects->pItems[i]);
    for (int i = 0; i < fightNumbers->nCount; i++) delete static_cast<MapObjNum*>(fightNumbers->pItems[i]);
    for (int i = 0; i < pendingHits->nCount; i++) delete static_cast<MapObjHit*>(pendingHits->pItems[i]);
    effects->Free();
    removedEffects->Free();
    fightNumbers->Free();
    hitTimes->Free();
    pendingHits->Free();
    delete states;
    states = nullptr;
    if (talkBubble) {
        if (pMainToopTip) pMainToopTip->ClearFace(talkBubble);
        delete talkBubble;
        talkBubble = nullptr;
    }
    if (g_pMapCenter) {
        if (g_pMapCenter->myObj == this) g_pMapCenter->myObj = nullptr;
        if (g_pMapCommand && g_pMapCommand->target == this) g_pMapCommand->target = nullptr;
        g_pMapCenter->_forgetTarget(this);
        // A player vanishes with an effect where it stood.
        if (kind == MAPOBJ_PLAYER) g_pMapCenter->AddMapEff(26, x, y, 0);
    }
}

// Death outranks the mount, and the mount outranks attack and hurt poses. Not a pure query: a call
// within 49 ms of hurtStamp starts the hurt pose by setting hurtShown, which then holds it for
// kHurtPoseMs.
int MapAIObj::GetAction() {
    if (hp <= 0) return OBJ_ACTION_DEAD;
    if (skins[MSKIN_HORSE]) return actState == 1 ? OBJ_ACTION_HRUN : OBJ_ACTION_HSTAND;
    switch (actState) {
    case 0: {
        const uint32_t now = xnGetTickCount();
        if (now - hurtShown < kHurtPoseMs) return OBJ_ACTION_HURT;
        if (hurtStamp && now - hurtStamp <= 49) {
            hurtShown = now;
            return OBJ_ACTION_HURT;
        }
        return OBJ_ACTION_STAND;
    }
    case 1: return OBJ_ACTION_RUN;
    case 2: return OBJ_ACTION_ATK1;
    case 3: return kind == MAPOBJ_PLAYER ? OBJ_ACTION_ATK2 : OBJ_ACTION_ATK1;
    default: return OBJ_ACTION_STAND;
    }
}

// Shared by both attacks; target may be null for a skill. The swing books its landing time with
// the target, where the damage from AddDelayHit waits for it, and restarts the attacker's idle
// wait through aiModel.time.
void MapAIObj::_startAttack(MapAIObj* target, uint8_t state) {
    const uint32_t now = xnGetTickCount();
    busyUntil = int32_t(now + kAtkBusyMs);
    attackCdUntil = int32_t(now + kAtkCdMs);
    actState = state;
    if (target) {
        if (std::abs(target->x - x) + std::abs(target->y - y) > 10)
            direction = uint8_t(CalcDirection(x, y, target->x, target->y, 2));
        target->AddHitTime(now + kHitDelayMs);
    }
    aiModel.time = now;
    attackTarget = target;
}

void MapAIObj::SetNAtk(MapAIObj* target) {
    if (!target || target->hp <= 0) return;
    _startAttack(target, 2);
}

void MapAIObj::SetSkillAtk(MapAIObj* target) {
    if (target && target->hp <= 0) return;
    _startAttack(target, 3);
}

// NPCs return after talking, because they use lastUpdate as the time of their next line. For the
// others it is the base of the next step and is set last, after MoveStep has read it.
void MapAIObj::Update() {
    const uint32_t now = xnGetTickCount();
    if (kind == MAPOBJ_NPC) {
        _npcTalk(now);
        return;
    }
    if (states->CheckState(kFishState)) direction = GetFishDir();
    states->Update();
    _updateHits(now);
    // A rush whose busy time ran out in the frame still takes its last step, or it would
    // stop short by up to a frame of its way.
    if (rushTick && now - uint32_t(rushTick) > kRushBusyMs) MoveStep(now);
    // Monsters with mode above 99 take their place from the leader and skip the AI and movement
    // below.
    if (kind == MAPOBJ_MONSTER && mode > 99) {
        _followLeader();
    } else if (!IsBusy() && !IsDead()) {
        RunAIModel();
        MoveStep(now);
    } else if (rushTick) {
        MoveStep(now);
    } else if (aiModel.cmd > 9) {
        // Commands above 9 run even while the object is busy or dead.
        RunAIModel();
    }
    lastUpdate = now;
}

bool MapAIObj::_mayWander() const {
    if (speed <= 10) return false;
    if (kind == MAPOBJ_PET) return true;
    return kind == MAPOBJ_MONSTER && mode == 1 && typeRecord && typeRecord->byType != 0;
}

void MapAIObj::RunAIModel() {
    switch (aiModel.cmd) {
    case MObjAIModel::CMD_WALK: {
        // param packs the point with x in the low and y in the high 16 bits: x 300, y 200 is 200 *
        // 65536 + 300 = 13107500.
        const int tx = int(aiModel.param & 0xffff), ty = int(aiModel.param >> 16);
        actState = 1;
        // A server-set speed restarts the move each pass, which recomputes the velocity.
        if (speedChanged || tx != targetX || ty != targetY) StartMove(tx, ty);
        break;
    }
    case MObjAIModel::CMD_STICK: {
        MapAIObj* host = g_pMapCenter ? g_pMapCenter->GetMapObj(MAPOBJ_MONSTER, aiModel.param) : nullptr;
        if (host) {
            x = host->x;
            y = host->y;
        }
        break;
    }
    case MObjAIModel::CMD_IDLE: {
        if (!_mayWander()) break;
        if (xnGetTickCount() - aiModel.time <= aiModel.param) break;
        // Integer division finds the corner of the current square of kWanderBlock, and the random
        // part stays below its size, so the walk ends in the same square.
        const int wx = (x / kWanderBlock) * kWanderBlock + std::rand() % kWanderBlock;
        const int wy = (y / kWanderBlock) * kWanderBlock + std::rand() % kWanderBlock;
        aiModel.SetCmd(MObjAIModel::CMD_WALK, (uint32_t(wy & 0xffff) << 16) | uint32_t(wx & 0xffff));
        break;
    }
    default:
        break;
    }
}

// Sets target, facing and velocity; MoveStep does the walking. A target equal to the position
// changes nothing, and a way of 10 or less, both axes added, keeps the facing.
void MapAIObj::StartMove(int tx, int ty) {
    if (tx == x && ty == y) return;
    targetX = tx;
    targetY = ty;
    actState = 1;
    const int dx = tx - x, dy = ty - y;
    if (std::abs(dx) + std::abs(dy) > 10) {
        // These monster types walk on the four diagonals only.
        const bool diagonal = kind == MAPOBJ_MONSTER && typeId >= 1504 && typeId <= 1506;
        direction = uint8_t(CalcDirection(x, y, tx, ty, diagonal ? 200 : 2));
    }
    // The lower limit of 1 avoids a division by zero. Velocity is per second: dx 30 and dy 40 with
    // distance 50 at speed 225 give vx 135 and vy 180.
    int d = CalcDistance(x, y, tx, ty);
    if (d < 1) d = 1;
    vx = float(double(dx) * speed / d);
    vy = float(double(dy) * speed / d);
}

// Moves by elapsed time and carries the fraction over: vx 135 for 16 ms is 2.16, so x moves 2 and
// 0.16 is added to the next step. Without this, steps below 1 would be lost and slow objects would
// stand still.
void MapAIObj::MoveStep(uint32_t now) {
    if (actState != 1 && !rushTick) return;
    const double t = double(int32_t(now - lastUpdate));
    const double stepX = double(vx) * t / 1000.0 + fracX;
    const double stepY = double(vy) * t / 1000.0 + fracY;
    // Arrives on an axis whose rest is shorter than the step, else keeps the fraction.
    auto axis = [](double step, int32_t& pos, int32_t target, float& v, float& frac) {
        if (std::fabs(double(target - pos)) < std::fabs(step)) {
            pos = target;
            v = 0;
            return;
        }
        const double whole = std::trunc(step);
        frac = float(step - whole);
        pos += int32_t(whole);
    };
    axis(stepX, x, targetX, vx, fracX);
    axis(stepY, y, targetY, vy, fracY);
    if (vx != 0 || vy != 0) return;
    rushTick = 0;
    // Idle is set before _checkUserCommand, which may give a new walk; the last test then sees
    // that walk and leaves actState alone.
    aiModel.SetCmd(MObjAIModel::CMD_IDLE, 0);
    // The own object takes its next waypoint at once on arrival.
    if (IsMyObj(this) && pChar) pChar->_checkUserCommand(true);
    if (aiModel.cmd == MObjAIModel::CMD_IDLE) actState = 0;
}

// Idle comes first, so that no earlier walk goes on after the rush. Types 3 to 5 face against the
// movement. The velocity covers the way in the type's duration: 100 in 200 ms is 500 per second.
// rushTick marks the rush until arrival or until IsBusy clears it.
void MapAIObj::SetRush(int tx, int ty, uint8_t type) {
    if (tx == x && ty == y) return;
    aiModel.SetCmd(MObjAIModel::CMD_IDLE, 0);
    targetX = tx;
    targetY = ty;
    actState = 0;
    const int dx = tx - x, dy = ty - y;
    const bool far = std::abs(dx) + std::abs(dy) > 10;
    int durationMs = 0;
    bool away = false;
    switch (type) {
    case 1: durationMs = 500; break;
    case 2: durationMs = 200; break;
    case 3: durationMs = 300; away = true; break;
    case 4:
    case 5: durationMs = 500; away = true; break;
    default: break;
    }
    if (durationMs) {
        if (far) direction = uint8_t(away ? CalcDirection(tx, ty, x, y, 2) : CalcDirection(x, y, tx, ty, 2));
        vx = float(double(dx) * 1000.0 / durationMs);
        vy = float(double(dy) * 1000.0 / durationMs);
    }
    rushTick = int32_t(xnGetTickCount());
    rushType = type;
}

// Faces the first fishing spot in the list that is closer than kFishRange; with none, the current
// direction comes back, so Update can assign the result as it is. The PathObj items are not
// deleted here.
uint8_t MapAIObj::GetFishDir() {
    if (!states->CheckState(kFishState) || !g_pMapCenter || !NpcPathLeadCfg::GetInstance()) return direction;
    xnList* list = xnList::Create();
    NpcPathLeadCfg::GetInstance()->GetNpcListByMIndex(g_pMapCenter->mapIndex, list);
    uint8_t dir = direction;
    for (int i = 0; i < list->nCount; i++) {
        const PathObj* p = static_cast<const PathObj*>(list->pItems[i]);
        if (p->nEffect != kFishSpotEff || CalcDistance(x, y, p->nX, p->nY) >= kFishRange) continue;
        dir = uint8_t(CalcDirection(x, y, p->nX, p->nY, 2));
        break;
    }
    list->Free();
    return dir;
}

// Puts the object straight into its slot, without velocity: mode 203 gives slot 3. ownerId names
// the leading monster, and without that one the object stays as it was.
void MapAIObj::_followLeader() {
    MapAIObj* leader = g_pMapCenter ? g_pMapCenter->GetMapObj(MAPOBJ_MONSTER, ownerId) : nullptr;
    if (!leader) return;
    int fx = x, fy = y;
    GetBattleGPos(fx, fy, leader->x, leader->y, leader->direction, mode % 100);
    if (fx == x && fy == y) {
        actState = 0;
    } else {
        x = fx;
        y = fy;
        actState = 1;
    }
    direction = leader->direction;
}

// Handles at most one hit per call, pairing the oldest time with the oldest hit. Landing damage
// above 0 sets hurtStamp, from which GetAction starts the hurt pose. The signed difference keeps
// the time test right when the tick counter wraps.
void MapAIObj::_updateHits(uint32_t now) {
    if (pendingHits->nCount == 0) {
        // The swing and its landing each queue a time for one hit: a time that passed with no
        // hit waiting would hand its past to a later hit, which then lands without its delay.
        while (hitTimes->nCount > 0 && int32_t(now - ItemTick(hitTimes->pItems[0])) > 0) hitTimes->Delete(0);
        return;
    }
    MapObjHit* hit = static_cast<MapObjHit*>(pendingHits->pItems[0]);
    if (hitTimes->nCount > 0) {
        if (int32_t(now - ItemTick(hitTimes->pItems[0])) <= 0) return;
        hitTimes->Delete(0);
        pendingHits->Delete(0);
        AddFightNum(Negate(hit->value), hit->style);
        if (hit->value > 0) hurtStamp = now;
    } else {
        // Its landing time never came: show it anyway.
        if (now - hit->tick <= kHitGiveUpMs) return;
        pendingHits->Delete(0);
        AddFightNum(Negate(hit->value), hit->style);
    }
    delete hit;
}

void MapAIObj::AddEff(int effId, int offX, int offY, uint32_t delayMs, bool flying) {
    if (effId == 0) return;
    effects->Add(new MapObjEff{effId, offX, offY, uint8_t(flying ? 1 : 0), xnGetTickCount() + delayMs});
}

// Removes the first entry with this id still in effects; otherwise the id itself goes into
// removedEffects, which the view record holds as effDelQueue.
void MapAIObj::RemoveEff(int effId) {
    if (effId == 0) return;
    for (int i = 0; i < effects->nCount; i++) {
        MapObjEff* e = static_cast<MapObjEff*>(effects->pItems[i]);
        if (e->effId != effId) continue;
        effects->Delete(i);
        delete e;
        return;
    }
    // The view record took it already.
    removedEffects->Add(reinterpret_cast<void*>(intptr_t(effId)));
}

// Style 99 shows nothing; style 2 on the own object is heard as a sound instead of shown as a
// number.
void MapAIObj::AddFightNum(int value, uint8_t style) {
    if (style == 99) return;
    if (style == 2 && IsMyObj(this)) {
        PlaySound(pChar && pChar->sex == 1 ? "Sound/male/crit" : "Sound/female/crit");
        return;
    }
    fightNumbers->Add(new MapObjNum{value, style});
}

void MapAIObj::AddHitTime(uint32_t tick) {
    while (hitTimes->nCount >= kMostHitTimes) hitTimes->Delete(0);
    hitTimes->Add(TickItem(tick));
}

// Holds the damage until _updateHits finds a landing time for it. Damage of style 0 to the own
// object becomes style 5, and the idle wait restarts.
void MapAIObj::AddDelayHit(int value, uint8_t style) {
    const uint32_t now = xnGetTickCount();
    if (IsMyObj(this) && style == 0 && value > 0) style = 5;
    pendingHits->Add(new MapObjHit{value, style, now});
    aiModel.time = now;
}

// Has a side effect: a rush older than kRushBusyMs is ended here by clearing rushTick, so Update
// takes the last step before asking. An object with command 10 is always busy.
bool MapAIObj::IsBusy() {
    const uint32_t now = xnGetTickCount();
    bool rushing = false;
    if (rushTick) {
        if (now - uint32_t(rushTick) <= kRushBusyMs)
            rushing = true;
        else
            rushTick = 0;
    }
    if (aiModel.cmd == 10) return true;
    if (busyUntil && int32_t(now - uint32_t(busyUntil)) < 0) return true;
    return rushing;
}

bool MapAIObj::IsAtkCD() const {
    return attackCdUntil && int32_t(xnGetTickCount() - uint32_t(attackCdUntil)) <= 0;
}

bool MapAIObj::IsDead() const { return hp <= 0; }

// Players keep their states and just make a sound. Two monster types get effect 100 and a shake
// request, gathering types neither effect nor sound, and the rest effect 27 with the common sound.
// A missing typeRecord is looked up by typeId.
void MapAIObj::ObjDead() {
    hp = 0;
    if (kind != MAPOBJ_PLAYER) states->ClearState();
    if (kind == MAPOBJ_PLAYER) {
        const MapPlayer* p = dynamic_cast<const MapPlayer*>(this);
        PlaySound(p && p->sex == 1 ? "Sound/male/die" : "Sound/female/die");
        return;
    }
    if (kind == MAPOBJ_MONSTER) {
        if (typeId == 1061 || typeId == 1119) {
            AddEff(100, 0, 0, 0, true);
            if (g_pMapCenter) g_pMapCenter->shakeRequest = 1;
            return;
        }
        const EnemyBase* type = typeRecord;
        if (!type && EnemyBaseCfg::GetInstance()) type = EnemyBaseCfg::GetInstance()->GetEnemyBase(int(typeId));
        if (type && type->byAtkType == ENEMY_ATKTYPE_GATHER) return;
    }
    AddEff(27, 0, 0, 0, true);
    PlaySound("Sound/1/die");
}

ToopTip9Spr* MapAIObj::_newBubble() { return new ToopTip9Spr(0, 120, 200, 100, 2, "9spr2"); }

// With a tooltip centre the bubble's ownership passes to its list, so the bubble is marked closed
// instead of deleted and must not be used through talkBubble again.
void MapAIObj::_dropBubble() {
    if (!talkBubble) return;
    if (pMainToopTip) {
        // The tooltip centre deletes closed tips of its own list in its next update.
        pMainToopTip->ClearFace(talkBubble);
        talkBubble->bClosed = true;
        pMainToopTip->pListTip->Add(talkBubble);
    } else {
        delete talkBubble;
    }
    talkBubble = nullptr;
}

void MapAIObj::SetTalkInfo(const char* text) {
    if (kind != MAPOBJ_PLAYER) return;
    _dropBubble();
    talkBubble = _newBubble();
    if (pMainToopTip) pMainToopTip->ShowTalkTip(talkBubble, text);
}

void MapAIObj::SetTalkInfo(const ChatInfo* chat) {
    if (kind != MAPOBJ_PLAYER) return;
    _dropBubble();
    talkBubble = _newBubble();
    if (pMainToopTip) pMainToopTip->ShowTalkTip(talkBubble, chat);
}

// For NPCs lastUpdate is the tick after which the next line may show, set ahead by kTalkMinMs plus
// a random part below kTalkSpreadMs. One bubble is reused for all lines.
void MapAIObj::_npcTalk(uint32_t now) {
    if (!guidePoint || !guidePoint->bTalkFree || guidePoint->talkLines->nCount == 0) return;
    if (!talkBubble) talkBubble = _newBubble();
    if (int32_t(now - lastUpdate) <= 0) return;
    xnList* lines = guidePoint->talkLines;
    const std::string& line = *static_cast<std::string*>(lines->pItems[std::rand() % lines->nCount]);
    if (pMainToopTip) pMainToopTip->ShowTalkTip(talkBubble, line.c_str());
    lastUpdate = now + kTalkMinMs + uint32_t(std::rand()) % kTalkSpreadMs;
}

MapPlayer::MapPlayer() : job(1), sex(1) {}

MapPlayer::~MapPlayer() = default;
