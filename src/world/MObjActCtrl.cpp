/*
 * Mirrors live map objects into view records, which the queries for view, touch and target search
 * walk. LinkCtrl takes a first snapshot and borrows the object's queues; Update then refreshes
 * position, hp, skins and pose and advances the animation frame. DisLinkCtrl cuts the borrowed
 * pointers and moves the record to a second list, from which Update frees it later. Linked records
 * are read through obj without a null check, so an object has to be unlinked before it is
 * destroyed.
 */
#include "world/MObjActCtrl.h"

#include <cstdio>
#include <cstdlib>

#include "core/CSoundCenter.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/TransPointCfg.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketWriter.h"
#include "state/StateCenter.h"
#include "state/UserData.h"
#include "world/MapAIObj.h"
#include "world/MapBarrier.h"
#include "world/MapControl.h"
#include "world/MapSprObj.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/FishMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

bool HideOtherPlayers() { return engine::UserDefaults::getInstance()->getBoolForKey("set_hideuser", false); }

bool AttackPlayers() {
    char key[40];
    std::snprintf(key, sizeof key, "set_lockplayer_%u", pChar ? unsigned(pChar->uin) : 0u);
    return engine::UserDefaults::getInstance()->getBoolForKey(key, false);
}

bool Translucent(const MapAIObj* o) { return o->states && o->states->byTranslucent; }

bool InMyTeam(const MapAIObj* o) {
    return pMainMenu && pMainMenu->pTeamMenu && pMainMenu->pTeamMenu->IsTeamMember(o->id);
}

bool IsPlayerOrPet(uint8_t kind) { return kind == MAPOBJ_PLAYER || kind == MAPOBJ_PET; }

bool AutoPlaying() { return pMainMenu && pMainMenu->pAutoMenu && pMainMenu->pAutoMenu->bActive; }

// Mining and gathering points: auto-play leaves them to the player.
bool IsGatherPoint(uint32_t typeId) { return typeId >= 1500 && typeId <= 1502; }

// Moving or fighting ends a fishing session: tell the server and close the rod window.
void CancelFishing(MapAIObj* me) {
    // Standing and MACT_ATK2 keep the session. The result of GetAction is compared with MACT_
    // values here and in Update, so they must keep the numbering of the OBJ_ACTION_ values it
    // returns.
    const int a = me->GetAction();
    if (a == MACT_STAND || a == MACT_ATK2 || !me->states || !me->states->CheckState(MapAIObj::kFishState)) return;
    PacketWriter w(50, 99, 5);
    w.PutU8(0, 5);
    w.PutU32(1, 0);
    if (pChar) pChar->SendPacket(w.Packet());
    if (pMainMenu && pMainMenu->pFishMenu) pMainMenu->pFishMenu->Close();
}

} // namespace

MObjActCtrl::MObjActCtrl() : linkedRecords(xnList::Create()), unlinkedRecords(xnList::Create()) {}

MObjActCtrl::~MObjActCtrl() {
    for (xnList* list : {linkedRecords, unlinkedRecords}) {
        for (int i = 0; i < list->nCount; i++) delete static_cast<MapSprObj*>(list->pItems[i]);
        list->Free();
    }
}

// Returns 0 for null, else 1. An object already linked gets a second record, so link it once;
// DisLinkCtrl removes one record per call.
int MObjActCtrl::LinkCtrl(MapAIObj* o) {
    if (!o) return 0;
    MapSprObj* rec = new MapSprObj();
    rec->obj = o;
    rec->action = uint8_t(o->GetAction());
    rec->dir = o->direction;
    rec->maxHp = o->maxHp;
    rec->hp = o->hp;
    rec->x = o->x;
    rec->y = o->y;
    rec->kind = o->kind;
    rec->name = o->name;
    rec->title = o->title;
    rec->line3 = o->line3;
    // These point at the object's live values, so a changed mode or vipLevel needs no copy in
    // Update, but they would dangle if DisLinkCtrl did not clear them.
    rec->checkMark = &o->mode;
    rec->vipLevel = &o->vipLevel;
    rec->effAddQueue = o->effects;
    rec->effDelQueue = o->removedEffects;
    rec->hitQueue = o->fightNumbers;
    rec->bubble = o->talkBubble;
    rec->InitSkin(o->skins[MSKIN_BODY]);
    linkedRecords->Add(rec);
    return 1;
}

int MObjActCtrl::DisLinkCtrl(MapObj* o) {
    // Plain objects have no record; compared by address only.
    for (int i = 0; i < linkedRecords->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(linkedRecords->pItems[i]);
        if (static_cast<MapObj*>(rec->obj) != o) continue;
        rec->obj = nullptr;
        // The references pointed into the object.
        rec->name = rec->title = rec->line3 = nullptr;
        rec->checkMark = rec->vipLevel = nullptr;
        rec->effAddQueue = rec->effDelQueue = rec->hitQueue = nullptr;
        rec->bubble = nullptr;
        if (g_pMapCenter && g_pMapCenter->selected == rec) g_pMapCenter->selected = nullptr;
        // From here on frameTick holds the time of unlinking, from which Update measures
        // kUnlinkedKeepMs.
        rec->frameTick = xnGetTickCount();
        linkedRecords->Delete(i);
        unlinkedRecords->Add(rec);
        return 1;
    }
    return 0;
}

// Needs the player's own object for the camp comparison; without it nothing runs, not even the
// freeing of unlinked records.
void MObjActCtrl::Update() {
    MapAIObj* me = UserData::GetMyMapObj();
    if (!me) return;
    CancelFishing(me);
    const uint32_t now = xnGetTickCount();
    for (int i = 0; i < linkedRecords->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(linkedRecords->pItems[i]);
        MapAIObj* o = rec->obj;
        rec->bubble = o->talkBubble;
        int a = o->GetAction();
        // A running rush overrides the pose the object reports. Type 1 also sets redraw to 2 in
        // alternate 50 ms slices: at tick 1020 the quotient 20 is even, at 1060 it is 21.
        if (o->rushTick) {
            switch (o->rushType) {
            case 1:
                a = MACT_RUN;
                if ((now / 50) % 2 == 0) rec->redraw = 2;
                break;
            case 2:
            case 5: a = MACT_STAND; break;
            case 3:
            case 4: a = MACT_HURT; break;
            default: break;
            }
        }
        if (a < 0 || a >= MACT_MAX) a = MACT_MAX - 1;
        if (a != rec->action) {
            rec->frame = 0;
            rec->action = uint8_t(a);
            if (!rec->redraw) rec->redraw = 1;
        }
        rec->dir = o->direction;
        rec->InitSkin(o->skins[MSKIN_BODY]);
        rec->SetSkinPA(o->skins[MSKIN_WEAPON]);
        rec->SetSkinPB(o->skins[MSKIN_HORSE]);

        if (now - rec->frameTick > uint32_t(MapSprObj::FrameMs(rec->action))) {
            if (rec->frameTick) rec->frame = uint8_t(rec->frame + 1);
            if (rec->frame >= s_sznActionFrm[rec->action]) {
                rec->frame = 0;
                // Leaving the attack state is tied to this wrap of the animation, so the length of
                // the attack pose follows the frame table and not kAtkBusyMs of the object.
                if (o->actState == 2 || o->actState == 3) {
                    // The attack plays once, then the next action shows.
                    o->actState = 0;
                    int next = o->GetAction();
                    rec->action = uint8_t(next >= 0 && next < MACT_MAX ? next : MACT_MAX - 1);
                }
            }
            _playActionSound(rec, a);
            rec->frameTick = now;
            if (!rec->redraw) rec->redraw = 1;
        }
        rec->x = o->x;
        rec->y = o->y;
        rec->maxHp = o->maxHp;
        rec->hp = o->hp;
        // An object of camp 0 is never hostile: with the player in camp 1, camp 2 gives 1 while
        // camps 0 and 1 give 0.
        rec->hostile = (o->camp && o->camp != me->camp) ? 1 : 0;
    }
    for (int i = unlinkedRecords->nCount - 1; i >= 0; i--) {
        MapSprObj* rec = static_cast<MapSprObj*>(unlinkedRecords->pItems[i]);
        if (now - rec->frameTick > kUnlinkedKeepMs) {
            unlinkedRecords->Delete(i);
            delete rec;
        }
    }
}

// Plays on frame 1, and Update calls it right after moving the frame on, so a sound starts once
// per pass through the animation. Body skins with an id above 1999 stay silent.
void MObjActCtrl::_playActionSound(MapSprObj* rec, int a) {
    if (!g_pSoundCenter || rec->kind != MAPOBJ_PLAYER || !rec->bodySkin || rec->bodySkin->nID > 1999) return;
    if (rec->frame != 1) return;
    const MapPlayer* p = dynamic_cast<const MapPlayer*>(rec->obj);
    const int sex = p ? p->sex : 0, job = p ? p->job : 0;
    char path[96];
    const char* sound = nullptr;
    switch (a) {
    case MACT_HURT:
        if (lrand48() % 10 == 0) sound = sex == 1 ? "Sound/male/behurt" : "Sound/female/behurt";
        break;
    case MACT_HRUN:
        if (rec->mountSkin && !rec->mountSkin->strSound.empty()) {
            // path is declared outside the switch because sound may still point to it at the call
            // below.
            std::snprintf(path, sizeof path, "Sound/%s", rec->mountSkin->strSound.c_str());
            sound = path;
        } else {
            sound = "Sound/horse_run";
        }
        break;
    case MACT_ATK2: sound = sex == 1 ? "Sound/male/atk" : "Sound/female/atk"; break;
    case MACT_ATK1:
        sound = job == 1 ? "Sound/skill_zs" : job == 2 ? "Sound/skill_fs" : job == 3 ? "Sound/skill_hq" : "Sound/skill_ms";
        break;
    default: break;
    }
    if (sound) g_pSoundCenter->PlayerEffect(sound, false);
}

// Empties out and fills it with records still owned by this class. When other players are hidden,
// my own object and those whose ownerId is mine stay; without myObj all players and pets go.
void MObjActCtrl::GetInViewObj(int left, int top, int right, int bottom, xnList* out) {
    if (!out) return;
    out->Clear();
    MapAIObj* me = g_pMapCenter ? g_pMapCenter->myObj : nullptr;
    const bool hide = HideOtherPlayers();
    const bool slow = g_pMapCenter && g_pMapCenter->slowFrames > MapControl::kCrowdSlowFrames;
    for (int i = 0; i < linkedRecords->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(linkedRecords->pItems[i]);
        MapAIObj* o = rec->obj;
        // Commands above 9 take an object out of view, such as the one that sticks to a monster.
        if (o->aiModel.cmd > 9) continue;
        if (rec->x < left || rec->x > right || rec->y < top || rec->y > bottom) continue;
        if (IsPlayerOrPet(rec->kind)) {
            if (hide && o != me && (!me || o->ownerId != me->id)) continue;
            // After slow frames, players and pets below level 40 are left out once 21 records of
            // whatever kind are in out, so the link order decides who stays.
            if (slow && out->nCount > 20 && o->level < 40) continue;
        }
        // Others see a translucent object not at all; the player and the team see it faintly.
        if (Translucent(o) && o != me && !InMyTeam(o)) continue;
        out->Add(rec);
    }
}

// Among the records under the point the one with the largest y wins; on equal y the earlier linked
// one stays. Objects with hp 0 can be picked only if they are players.
MapSprObj* MObjActCtrl::CheckSelObj(int x, int y) {
    MapAIObj* me = g_pMapCenter ? g_pMapCenter->myObj : nullptr;
    const bool hide = HideOtherPlayers();
    int bestY = -999;
    MapSprObj* result = nullptr;
    for (int i = 0; i < linkedRecords->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(linkedRecords->pItems[i]);
        if (rec->y <= bestY) continue;
        if (rec->hp == 0 && rec->kind != MAPOBJ_PLAYER) continue;
        if (hide && IsPlayerOrPet(rec->kind)) continue;
        if (!rec->bodySkin || rec->obj == me) continue;
        if (rec->bodySkin->HitTest(x - rec->x, rec->y - y)) {
            result = rec;
            bestY = rec->y;
        }
    }
    return result;
}

// Picks the target in one pass, with best as the score to beat. A baseId of 0 accepts all types.
// Players and pets count only when hostile and the setting is on, and then outrank the other kinds
// at whatever distance.
MapSprObj* MObjActCtrl::SearchObj(int x, int y, int camp, uint32_t best, uint32_t baseId) {
    MapAIObj* me = g_pMapCenter ? g_pMapCenter->myObj : nullptr;
    MapBarrier* barrier = g_pMapCenter ? g_pMapCenter->blockBarrier : nullptr;
    const bool lockPlayers = AttackPlayers();
    const bool autoPlay = AutoPlaying();
    MapSprObj* result = nullptr;
    bool resultIsPlayer = false;
    for (int i = 0; i < linkedRecords->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(linkedRecords->pItems[i]);
        MapAIObj* o = rec->obj;
        if (o == me) continue;
        if (baseId && o->typeId != baseId) continue;
        if (autoPlay && IsGatherPoint(o->typeId)) continue;
        if (camp != 2 && rec->hostile != camp) continue;
        bool preferred = false;
        if (IsPlayerOrPet(rec->kind)) {
            if (!lockPlayers || !rec->hostile) continue;
            preferred = true;
        } else if (rec->kind == MAPOBJ_MONSTER && !rec->hostile) {
            continue;
        }
        if (rec->hp == 0) continue;
        if (barrier && barrier->CheckLineBlock(x, y, rec->x, rec->y)) continue;
        if (!preferred && resultIsPlayer) continue;
        const uint32_t d = uint32_t(CalcDistance2(x, y, rec->x, rec->y));
        bool take = false;
        if (!result || (preferred && !resultIsPlayer) || d < best) {
            best = d;
            take = true;
        }
        // Distances are squared, so a marked object beats one about 31 times nearer: against best
        // 400 a d of 90000 is below 400000 and leaves best at 90, hard for later objects to beat.
        // The product needs 64 bits.
        if (o->guidePoint && o->guidePoint->byMark == 3 && uint64_t(d) < uint64_t(best) * 1000) {
            best = d / 1000;
            take = true;
        }
        // An attacker of the player gets a factor of 9, three times the distance: d 2500 against
        // best 400 is below 3600 and leaves 277.
        if (me && o->attackTarget == me && uint64_t(d) < uint64_t(best) * 9) {
            best = d / 9;
            take = true;
        }
        if (take) {
            result = rec;
            resultIsPlayer = preferred;
        }
    }
    return result;
}

// Kind and id must both match; null means no such object is linked.
MapSprObj* MObjActCtrl::GetObjByID(uint8_t kind, uint32_t id) {
    for (int i = 0; i < linkedRecords->nCount; i++) {
        MapSprObj* rec = static_cast<MapSprObj*>(linkedRecords->pItems[i]);
        if (rec->kind == kind && rec->obj->id == id) return rec;
    }
    return nullptr;
}
