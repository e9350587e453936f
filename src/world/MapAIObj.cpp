#include "world/MapAIObj.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/CSoundCenter.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/EnemyBaseCfg.h"
#include "data/TransPointCfg.h"
#include "state/UserData.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "world/MapControl.h"

namespace {

void* TickItem(uint32_t tick) { return reinterpret_cast<void*>(uintptr_t(tick)); }
uint32_t ItemTick(void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// Damage is shown negated; the most negative value has no 32-bit negation.
int32_t Negate(int32_t v) {
    const int64_t n = -int64_t(v);
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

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
      busyUntil(0), attackCdUntil(0), pendingHits(xnList::Create()) {}

MapAIObj::~MapAIObj() {
    for (int i = 0; i < effects->nCount; i++) delete static_cast<MapObjEff*>(effects->pItems[i]);
    for (int i = 0; i < fightNumbers->nCount; i++) delete static_cast<MapObjNum*>(fightNumbers->pItems[i]);
    for (int i = 0; i < pendingHits->nCount; i++) delete static_cast<MapObjHit*>(pendingHits->pItems[i]);
    effects->Free();
    removedEffects->Free();
    fightNumbers->Free();
    hitTimes->Free();
    pendingHits->Free();
    if (talkBubble) {
        if (pMainToopTip) pMainToopTip->ClearFace(talkBubble);
        delete talkBubble;
        talkBubble = nullptr;
    }
    if (g_pMapCenter) {
        if (g_pMapCenter->myObj == this) g_pMapCenter->myObj = nullptr;
        g_pMapCenter->_forgetTarget(this);
        // A player vanishes with an effect where it stood.
        if (kind == MAPOBJ_PLAYER) g_pMapCenter->AddMapEff(26, x, y, 0);
    }
}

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

void MapAIObj::_startAttack(MapAIObj* target, uint8_t state) {
    const uint32_t now = xnGetTickCount();
    busyUntil = int32_t(now + kAtkBusyMs);
    attackCdUntil = int32_t(now + kAtkCdMs);
    actState = state;
    if (target) {
        if (std::abs(target->x - x) + std::abs(target->y - y) > 10)
            direction = uint8_t(CalcDirection(x, y, target->x, target->y, 2));
        target->hitTimes->Add(TickItem(now + kHitDelayMs));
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

void MapAIObj::Update() {
    const uint32_t now = xnGetTickCount();
    if (kind == MAPOBJ_NPC) {
        _npcTalk(now);
        return;
    }
    _updateHits(now);
    if (!(kind == MAPOBJ_MONSTER && mode > 99)) {
        // Commands above 9 run even while the object is busy or dead.
        if ((!IsBusy() && !IsDead()) || (!rushTick && aiModel.cmd > 9)) RunAIModel();
    }
    lastUpdate = now;
}

// The base object keeps the server's command and acts on none; walking, sticking and
// wandering come with the object movement.
void MapAIObj::RunAIModel() {}

void MapAIObj::_updateHits(uint32_t now) {
    if (pendingHits->nCount == 0) return;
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

void MapAIObj::AddFightNum(int value, uint8_t style) {
    if (style == 99) return;
    if (style == 2 && IsMyObj(this)) {
        PlaySound(pChar && pChar->sex == 1 ? "Sound/male/crit" : "Sound/female/crit");
        return;
    }
    fightNumbers->Add(new MapObjNum{value, style});
}

void MapAIObj::AddDelayHit(int value, uint8_t style) {
    const uint32_t now = xnGetTickCount();
    if (IsMyObj(this) && style == 0 && value > 0) style = 5;
    pendingHits->Add(new MapObjHit{value, style, now});
    aiModel.time = now;
}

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

void MapAIObj::ObjDead() {
    hp = 0;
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
