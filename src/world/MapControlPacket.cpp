// The map group (101): objects entering view, moving, fighting, changing and leaving, map
// entry, the player's mana, fury and attributes while on the map.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/CfgRead.h"
#include "data/EnemyBaseCfg.h"
#include "data/RandNameConfig.h"
#include "data/SkillConfig.h"
#include "data/TransPointCfg.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "state/SkillCenter.h"
#include "state/StateCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DInterface.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/hud/ControlMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "world/EffectCenter.h"
#include "world/MObjActCtrl.h"
#include "world/MapAIObj.h"
#include "world/CCMObjSprite.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"
#include "world/MapPacket.h"

namespace MP = MapPacket;

namespace {

// "%s的宠物", "玩家的宠物", "平民"
const char kPetOf[] = "%s\xb5\xc4\xb3\xe8\xce\xef";  // %s的宠物
// Written as byte escapes, so the encoding of the source file cannot change the bytes that reach
// the title.
const char kSomeonesPet[] = "\xcd\xe6\xbc\xd2\xb5\xc4\xb3\xe8\xce\xef";  // 玩家的宠物
const char kCommoner[] = "\xc6\xbd\xc3\xf1";  // 平民

// Compared with mapIndex, not with mapId.
constexpr int kHomeCopyMap = 9;
// An effect whose runtype has this value is drawn between two view records and goes through
// AddMapEff instead of being attached to an object.
constexpr int kLinkEffKind = 7;
// With this style a hit of value 0 still counts as shown; with other styles a zero is dropped.
constexpr uint8_t kHitShownZero = 3;
// Passed as the style when the hit concerns neither the own object nor anything it owns.
constexpr uint8_t kNoNumber = 99;
constexpr uint8_t kHealStyle = 1;
constexpr int kPartnerLinkEff = 265;


// Covers 8002 to 8005; 8001 itself is outside.
bool IsWarMonster(uint32_t type) { return type > 8001 && type <= 8005; }

// The home dungeon's monsters take the team's level.
uint8_t HomeCopyLevel() {
    if (!pChar) return 1;
    const int lv = pChar->GetHomeCopyLv();
    // Clamped because the level field is one byte: an unclamped 300 would wrap to 44.
    return uint8_t(lv < 0 ? 0 : lv > 255 ? 255 : lv);
}

void LogShort(const ZPacket* packet, const PacketReader& r) {
    engine::logf(engine::LogLevel::Warn, "map: short packet %u/%u ignored (%u bytes)", unsigned(packet->byGroup),
                 unsigned(packet->byCmd), unsigned(r.Size()));
}

// A null text becomes an empty name.
void SetName(MapAIObj* o, const char* text) { CfgCopyName(o->name, int(sizeof o->name), text ? text : ""); }

// A monster's name from its type, or a random one when the type has none.
void SetMonsterName(MapAIObj* o, const EnemyBase* type) {
    if (!type->strName.empty()) {
        SetName(o, type->strName.c_str());
        return;
    }
    RandNameConfig* names = RandNameConfig::GetInstance();
    // The argument is 0 or 1, in the place where _recvPlayerIn passes the sex, so the random name
    // may be of either sort.
    SetName(o, names ? names->GetRndName(std::rand() % 2) : "");
}

} // namespace

// Returns 0 for other groups and 1 for group 101, even when the packet is short or the command has
// no case. Each case that reads data checks the size first: break leads to the short packet log at
// the end, while return 1 means the packet was dealt with. Objects are looked up by kind and id,
// and a packet about an unknown object is passed over quietly.
int MapControl::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != MP::kGroup) return 0;
    PacketReader r(packet);
    // Covers the fixed part of a packet; lists of variable length are cut to the bytes present
    // where they are read.
    const auto need = [&r](size_t size) { return r.Has(0, size); };
    switch (packet->byCmd) {
    case MP::CMD_MONSTER_IN:
        // kStates is the offset at which the state list begins, so this guarantees all the fields
        // before it. An empty list is allowed.
        if (!need(MP::MonsterIn::kStates)) break;
        _recvMonsterIn(r, false);
        return 1;
    case MP::CMD_MONSTER_IN2:
        if (!need(MP::MonsterIn2::kStates)) break;
        _recvMonsterIn(r, true);
        return 1;
    case MP::CMD_PET_IN:
        if (!need(MP::PetIn::kStates)) break;
        _recvPetIn(r);
        return 1;
    case MP::CMD_PLAYER_IN:
        if (!need(MP::PlayerIn::kStates)) break;
        _recvPlayerIn(r);
        return 1;
    case MP::CMD_MONSTER_AI:
    case MP::CMD_PET_AI:
    case MP::CMD_PLAYER_AI: {
        if (!need(MP::kAiCmdSize)) break;
        // Indexed by the distance from CMD_MONSTER_AI, so the three commands have to stay
        // consecutive and in the order monster, pet, player.
        static const uint8_t kKinds[] = {MP::KIND_MONSTER, MP::KIND_PET, MP::KIND_PLAYER};
        if (MapAIObj* o = GetMapObj(kKinds[packet->byCmd - MP::CMD_MONSTER_AI], r.U32(0)))
            o->aiModel.SetCmd(r.U8(4), r.U32(5));
        return 1;
    }
    case MP::CMD_LEAVE:
        if (!need(MP::kLeaveSize)) break;
        // The packet names its map, so a late one from the former map cannot remove an object with
        // the same id on the new one.
        if (r.I32(1) == mapId) RemoveMapObj(r.U8(0), r.U32(5));
        return 1;
    case MP::CMD_ENTER_MAP:
        if (!need(MP::EnterMap::kSkills)) break;
        _recvEnterMap(r);
        return 1;
    case MP::CMD_STATES:
        if (!need(MP::kStatesHead)) break;
        // Replaces the whole set of states, whereas the two commands below change a single one.
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(1))) _recvStates(o, r, 5, MP::kStatesHead);
        return 1;
    case MP::CMD_ADD_STATE:
    case MP::CMD_REMOVE_STATE:
        if (!need(MP::kStateSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(1))) {
            if (packet->byCmd == MP::CMD_ADD_STATE)
                o->states->AddState(r.U16(5));
            else
                o->states->RemoveState(r.U16(5));
        }
        return 1;
    case MP::CMD_HP:
        if (!need(MP::kHpSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(1))) {
            o->hp = r.I32(5);
            // The stored value is updated first, so ObjDead runs with the final hp.
            if (o->hp <= 0) o->ObjDead();
        }
        return 1;
    case MP::CMD_HIT:
        if (!need(MP::Hit::kSize)) break;
        _recvHit(r);
        return 1;
    case MP::CMD_LOOK:
        if (!need(MP::kLookSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(1))) {
            const uint16_t body = r.U16(16);
            // Example: a monster of type 300 whose packet says body 300 gets wSkin and wSkinEx
            // from its record, and the packet's weapon and horse are ignored. Without a type
            // record the packet's three values are used as they are.
            if (o->kind == MAPOBJ_MONSTER && body == o->typeId && o->typeRecord) {
                // The monster's own type id as body skin: back to its table look.
                o->skins[MSKIN_BODY] = o->typeRecord->wSkin;
                o->skins[MSKIN_WEAPON] = o->typeRecord->wSkinEx;
                o->skins[MSKIN_HORSE] = 0;
            } else {
                o->skins[MSKIN_BODY] = body;
                o->skins[MSKIN_WEAPON] = r.U16(18);
                o->skins[MSKIN_HORSE] = r.U16(20);
            }
            o->speed = r.U16(14);
            o->speedChanged = 1;
            o->hp = r.I32(5);
            o->maxHp = r.I32(9);
            o->level = r.U8(13);
        }
        return 1;
    case MP::CMD_JUMP:
        if (!need(MP::kJumpSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(4), r.U32(0))) {
            // The new position has to be in place before AskBornEff, which tests it against the
            // view.
            o->x = r.U16(5);
            o->y = r.U16(7);
            AskBornEff(o);
        }
        return 1;
    case MP::CMD_ACT_SKILLS: {
        if (!need(1)) break;
        SkillCenter* skills = pChar ? pChar->skillCenter : nullptr;
        if (!skills) return 1;
        // The packet carries the full list, so the old skills go first. Without this a skill no
        // longer listed would stay active.
        skills->ClearActSkill();
        size_t n = r.U8(0);
        // The size check above guarantees at least one byte, so the subtraction cannot wrap. A
        // count of 5 with room for 3 records reads 3.
        const size_t fit = (r.Size() - 1) / MP::SkillRec::kSize;
        if (n > fit) n = fit;
        for (size_t i = 0; i < n; ++i) {
            const size_t at = 1 + i * MP::SkillRec::kSize;
            skills->SetActSkill(r.U16(at + MP::SkillRec::kId), r.U8(at + MP::SkillRec::kLevel),
                                r.U8(at + MP::SkillRec::kSlot), r.I32(at + MP::SkillRec::kValue));
        }
        // Comes after the loop so that the bar is rebuilt from the complete list.
        gfun_ResetSkillBar();
        return 1;
    }
    case MP::CMD_MANA:
        if (!need(MP::kManaSize)) break;
        if (pChar) {
            pChar->mp = r.I32(0);
            pChar->maxMp = r.I32(4);
        }
        return 1;
    case MP::CMD_TITLE:
        if (!need(MP::kTitleSize)) break;
        // The id and kind follow the text, so the object is found from the end of the packet and
        // the title copied from its start.
        if (MapAIObj* o = GetMapObj(r.U8(26), r.U32(22))) r.CopyText(0, MP::kTitleWidth, o->title, sizeof o->title);
        return 1;
    case MP::CMD_SPEED:
        if (!need(MP::kSpeedSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(4), r.U32(0))) {
            o->speed = r.U16(5);
            o->speedChanged = 1;
        }
        return 1;
    case MP::CMD_OWNER:
        if (!need(MP::kOwnerSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(3))) {
            o->camp = r.U8(1);
            // The title is derived from ownerId, so the owner is stored before _setPetTitle is
            // called.
            o->ownerId = r.U32(7);
            if (o->kind == MAPOBJ_PET) _setPetTitle(o);
        }
        return 1;
    case MP::CMD_WEATHER:
        if (!need(1)) break;
        SetWeather(r.U8(0));
        return 1;
    case MP::CMD_FURY:
        if (!need(2)) break;
        if (pChar) pChar->fury = r.U16(0);
        return 1;
    case MP::CMD_RUSH:
        if (!need(MP::kRushSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(4), r.U32(0))) o->SetRush(r.U16(6), r.U16(8), r.U8(5));
        return 1;
    case MP::CMD_STRIKE:
        if (!need(MP::kStrikeSize)) break;
        if (pMainMenu && pMainMenu->pControlMenu) pMainMenu->pControlMenu->StrikeSkill(r.U16(0));
        return 1;
    case MP::CMD_BAN: {
        if (!need(2)) break;
        const uint8_t index = r.U8(0), value = r.U8(1);
        // The index comes from the packet and is used to write into a fixed array, so values from
        // kBanCount up are ignored.
        if (pChar && index < UserData::kBanCount) {
            pChar->bans[index] = value;
            // The riding ban outlives map changes.
            if (index == 6) pChar->rideBanPending = value ? 1 : 0;
        }
        return 1;
    }
    case MP::CMD_HP_MAX:
        if (!need(MP::kHpMaxSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(1))) {
            // The maximum is stored before the current value, and a value of 0 or less ends the
            // object just as CMD_HP does.
            o->maxHp = r.I32(5);
            o->hp = r.I32(9);
            if (o->hp <= 0) o->ObjDead();
        }
        return 1;
    case MP::CMD_ATTRS:
        if (!need(4 * MP::kAttrCount)) break;
        if (pChar)
            for (int i = 0; i < MP::kAttrCount; ++i) pChar->attrs[i] = r.I32(4 * size_t(i));
        // Marks the attribute window as out of date; it is not redrawn from here.
        if (pMainMenu && pMainMenu->pUserParamMenu) pMainMenu->pUserParamMenu->byDirty = 1;
        return 1;
    case MP::CMD_RESET_CD:
        if (!need(2)) break;
        if (pChar && pChar->skillCenter) pChar->skillCenter->ResetSkillCD(r.U16(0));
        return 1;
    case MP::CMD_VIP:
        if (!need(MP::kVipSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(5), r.U32(1))) o->vipLevel = r.U8(0);
        return 1;
    case MP::CMD_HEAL:
        if (!need(MP::kHealSize)) break;
        // AddDelayHit takes damage as a positive value, so the healed amount goes in with its sign
        // turned: a heal of 50 is passed as -50.
        if (MapAIObj* o = GetMapObj(r.U8(4), r.U32(0))) o->AddDelayHit(MapAIObj::Negate(r.I32(5)), kHealStyle);
        return 1;
    case MP::CMD_CAMP:
        if (!need(MP::kCampSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(1))) o->camp = r.U8(5);
        return 1;
    case MP::CMD_LINE3:
        if (!need(MP::kLine3Size)) break;
        if (MapAIObj* o = GetMapObj(r.U8(36), r.U32(32))) r.CopyText(0, MP::kLine3Width, o->line3, sizeof o->line3);
        return 1;
    case MP::CMD_PARTNER:
        if (!need(MP::kPartnerSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(8), r.U32(4))) {
            const int32_t partner = r.I32(0);
            // Stored even when it is 0 or negative, which ends a link; in that case nothing is
            // drawn.
            o->linkId = partner;
            if (partner <= 0 || !actCtrl) return 1;
            // Drawn only when both name each other.
            MapAIObj* p = GetMapObj(MAPOBJ_PLAYER, uint32_t(partner));
            // Example: players 7 and 9 become partners. The packet for 7 finds that 9 does not
            // name it yet and draws nothing; the packet for 9 then finds 7 naming it and queues
            // the effect. Both also need a view record, since the effect hangs on those records
            // rather than on the objects.
            MapSprObj* from = actCtrl->GetObjByID(MAPOBJ_PLAYER, o->id);
            MapSprObj* to = actCtrl->GetObjByID(MAPOBJ_PLAYER, uint32_t(partner));
            if (p && from && to && p->linkId == int32_t(o->id))
                AddMapEff(kPartnerLinkEff, intptr_t(from), intptr_t(to), 0);
        }
        return 1;
    case MP::CMD_MODE:
        if (!need(MP::kModeSize)) break;
        if (MapAIObj* o = GetMapObj(r.U8(0), r.U32(1))) {
            // Unlike CMD_OWNER, this changes the owner without renewing a pet's title.
            o->mode = r.U8(5);
            o->ownerId = r.U32(6);
        }
        return 1;
    default:
        // 8, 14 to 17, 30, 33, 41 and anything above 42: taken, nothing to do.
        return 1;
    }
    LogShort(packet, r);
    return 1;
}

// Replaces all states of the object with the list in the packet. countAt is the offset of the one
// byte count and statesAt that of the first two byte state id; the caller has checked that the
// count can be read.
void MapControl::_recvStates(MapAIObj* obj, PacketReader& r, size_t countAt, size_t statesAt) {
    size_t n = r.U8(countAt);
    // The sizes are compared before subtracting, because an unsigned difference would wrap to a
    // huge number. With 7 bytes left, 3 states fit and the odd byte is ignored.
    const size_t fit = r.Size() > statesAt ? (r.Size() - statesAt) / 2 : 0;
    if (n > fit) n = fit;
    obj->states->ClearState();
    for (size_t i = 0; i < n; ++i) obj->states->AddState(r.U16(statesAt + 2 * i));
}

// Handles two layouts of the same event. The first takes skins, level and maximum hp mostly from
// the type table, the second carries its own skins and maximum. Both end with the AI command, the
// birth effect and the states.
void MapControl::_recvMonsterIn(PacketReader& r, bool second) {
    namespace A = MP::MonsterIn;
    namespace B = MP::MonsterIn2;
    const uint32_t typeId = r.U16(second ? B::kType : A::kType);
    EnemyBase* type = EnemyBaseCfg::GetInstance() ? EnemyBaseCfg::GetInstance()->GetEnemyBase(int(typeId)) : nullptr;
    // Returns before anything is added, because the name, look and level below are taken from the
    // type record.
    if (!type) return;
    // The object id is at offset 0 in both layouts, so it needs no choice between them.
    MapAIObj* o = static_cast<MapAIObj*>(monsters->AddMapObj(r.U32(0), MAPOBJ_MONSTER));
    o->typeId = typeId;
    o->typeRecord = type;
    o->guidePoint = MonsterPathLeadCfg::GetInstance() ? MonsterPathLeadCfg::GetInstance()->GetPathObj(int(typeId))
                                                      : nullptr;
    SetMonsterName(o, type);
    if (!second) {
        o->x = r.U16(A::kX);
        o->y = r.U16(A::kY);
        o->hp = r.I32(A::kHp);
        o->speed = r.U16(A::kSpeed);
        o->skins[MSKIN_BODY] = type->wSkin;
        o->skins[MSKIN_WEAPON] = type->wSkinEx;
        // A table value of 0 means the packet's hp is also the maximum. The next line keeps hp
        // from exceeding it: table 500 with packet 800 gives 800.
        o->maxHp = type->nHp ? type->nHp : o->hp;
        if (o->maxHp < o->hp) o->maxHp = o->hp;
        o->camp = r.U8(A::kCamp);
        o->mode = r.U8(A::kMode);
        o->ownerId = r.U32(A::kOwner);
        // On the home map the level comes from the player's data instead of the type table.
        o->level = mapIndex == kHomeCopyMap ? HomeCopyLevel() : type->byLv;
        // A first byte of 0 means the packet brings no title, and the field is left as it is.
        if (r.U8(A::kTitle)) r.CopyText(A::kTitle, A::kTitleWidth, o->title, sizeof o->title);
        o->isBoss = type->byAtkType == 2 ? 1 : 0;
        o->aiModel.SetCmd(r.U8(A::kAiCmd), r.U32(A::kAiParam));
        AskBornEff(o);
        _recvStates(o, r, A::kStateCount, A::kStates);
        return;
    }
    o->x = r.U16(B::kX);
    o->y = r.U16(B::kY);
    o->hp = r.I32(B::kHp);
    o->maxHp = r.I32(B::kMaxHp);
    o->speed = r.U16(B::kSpeed);
    o->skins[MSKIN_BODY] = r.U16(B::kBody);
    o->skins[MSKIN_WEAPON] = r.U16(B::kWeapon);
    o->skins[MSKIN_HORSE] = r.U16(B::kHorse);
    o->camp = r.U8(B::kCamp);
    // No mode is read from this layout, so it is set to 0 instead of keeping whatever the object
    // held.
    o->mode = 0;
    o->ownerId = r.U32(B::kOwner);
    o->level = type->byLv;
    // For these types the name set above and the table level are both replaced. Without the
    // ranking window the name stays, but the level is still taken from the packet.
    if (IsWarMonster(typeId)) {
        // The fortress war's monsters carry the names the war ranking window holds.
        if (pMainMenu && pMainMenu->pWarRankMenu) SetName(o, pMainMenu->pWarRankMenu->szLastName);
        o->level = r.U8(B::kLevel);
    }
    o->aiModel.SetCmd(r.U8(B::kAiCmd), r.U32(B::kAiParam));
    AskBornEff(o);
    _recvStates(o, r, B::kStateCount, B::kStates);
}

// Looks for the owner's name in pChar first, which works even while the own object is not among
// the players, and then among the players on the map. An owner found in neither place gives the
// fixed text. ownerId has to be set before the call.
void MapControl::_setPetTitle(MapAIObj* pet) {
    const char* owner = nullptr;
    if (pChar && pet->ownerId == pChar->uin) {
        owner = pChar->name;
    } else if (MapAIObj* p = static_cast<MapAIObj*>(players->GetMapObj(pet->ownerId))) {
        owner = p->name;
    }
    if (owner)
        std::snprintf(pet->title, sizeof pet->title, kPetOf, owner);
    else
        CfgCopyName(pet->title, int(sizeof pet->title), kSomeonesPet);
}

void MapControl::_recvPetIn(PacketReader& r) {
    namespace P = MP::PetIn;
    MapAIObj* o = static_cast<MapAIObj*>(pets->AddMapObj(r.U32(P::kId), MAPOBJ_PET));
    r.CopyText(P::kName, P::kNameWidth, o->name, sizeof o->name);
    o->skins[MSKIN_BODY] = r.U16(P::kBody);
    o->x = r.U16(P::kX);
    o->y = r.U16(P::kY);
    o->hp = r.I32(P::kHp);
    o->maxHp = r.I32(P::kMaxHp);
    o->speed = r.U16(P::kSpeed);
    o->ownerId = r.U32(P::kOwner);
    o->level = r.U8(P::kLevel);
    o->camp = r.U8(P::kCamp);
    const int32_t effect = r.I32(P::kEffect);
    // One packet field serves twice: it is kept as linkId whatever its value, and shown as an
    // effect when positive.
    o->linkId = effect;
    _setPetTitle(o);
    if (effect > 0) o->AddEff(effect, 0, 0, 0, true);
    o->aiModel.SetCmd(r.U8(P::kAiCmd), r.U32(P::kAiParam));
    AskBornEff(o);
    _recvStates(o, r, P::kStateCount, P::kStates);
}

void MapControl::_recvPlayerIn(PacketReader& r) {
    namespace P = MP::PlayerIn;
    // The cast relies on the player manager creating MapPlayer objects; the fields sex and job
    // need that type.
    MapPlayer* o = static_cast<MapPlayer*>(players->AddMapObj(r.U32(P::kId), MAPOBJ_PLAYER));
    o->x = r.U16(P::kX);
    o->y = r.U16(P::kY);
    o->sex = r.U8(P::kSex);
    o->job = r.U8(P::kJob);
    // A first byte of 0 marks a player without a name. The title bytes are then numbers for the
    // name generator and not text, so they must not be copied as a title.
    if (r.U8(P::kName)) {
        r.CopyText(P::kName, P::kNameWidth, o->name, sizeof o->name);
        r.CopyText(P::kTitle, P::kTitleWidth, o->title, sizeof o->title);
        r.CopyText(P::kLine3, P::kLine3Width, o->line3, sizeof o->line3);
    } else {
        // No name: the three bytes of the second line pick a generated one.
        RandNameConfig* names = RandNameConfig::GetInstance();
        SetName(o, names ? names->GetRndName(o->sex, r.U8(P::kTitle), r.U8(P::kTitle + 1), r.U8(P::kTitle + 2))
                         : "");
        CfgCopyName(o->title, int(sizeof o->title), kCommoner);
    }
    // Just stored here. A later CMD_PARTNER packet compares it with the other player's id before
    // drawing the link.
    o->linkId = r.I32(P::kLink);
    o->hp = r.I32(P::kHp);
    o->maxHp = r.I32(P::kMaxHp);
    o->speed = r.U16(P::kSpeed);
    o->skins[MSKIN_BODY] = r.U16(P::kBody);
    o->skins[MSKIN_WEAPON] = r.U16(P::kWeapon);
    o->skins[MSKIN_HORSE] = r.U16(P::kHorse);
    o->level = r.U8(P::kLevel);
    o->camp = r.U8(P::kCamp);
    o->mode = r.U8(P::kMode);
    o->vipLevel = r.U8(P::kVip);
    o->aiModel.SetCmd(r.U8(P::kAiCmd), r.U32(P::kAiParam));
    AskBornEff(o);
    _recvStates(o, r, P::kStateCount, P::kStates);
    // Only this packet names another player's skins: the loader starts on their sheets now,
    // while the frame goes on with the map's entry, instead of when the figure is made.
    CCMObjSprite::PrefetchSkins(o->skins[MSKIN_BODY], o->skins[MSKIN_WEAPON], o->skins[MSKIN_HORSE]);
}

// Enters the new map and then restores what belongs to the own player: identity, mana, fury and
// active skills. The own object is not created here; Update looks it up once its own packet has
// arrived.
void MapControl::_recvEnterMap(PacketReader& r) {
    namespace E = MP::EnterMap;
    // Read before entering: the map change may reach windows that send or draw.
    char roleName[E::kNameWidth + 1];
    r.CopyText(E::kName, E::kNameWidth, roleName, sizeof roleName);
    const int32_t newMapId = r.I32(E::kMapId);
    EnterMap(newMapId, r.U16(E::kMapIndex));
    // Has to follow EnterMap, which resets the particles and sets the weather back to 0.
    SetWeather(r.U8(E::kWeather));
    myId = r.U32(E::kId);
    myKind = r.U8(E::kKind);
    // EnterMap has emptied the managers, so the old pointer must not be used again. Null makes
    // Update search by the new myId and myKind.
    myObj = nullptr;
    SkillCenter* skills = pChar ? pChar->skillCenter : nullptr;
    if (pChar) {
        pChar->gateFirstTick = 0;
        pChar->maxMp = r.I32(E::kMaxMana);
        pChar->mp = r.I32(E::kMana);
        pChar->fury = r.U16(E::kFury);
        pChar->atkRange = r.U16(E::kAtkRange);
    }
    if (DComponent* caption = pMainInterface ? pMainInterface->GetComponent("team", "name1") : nullptr)
        caption->SetCaption(roleName, 1);
    if (skills) skills->ClearActSkill();
    if (pChar) pChar->ChgMapEvent();
    if (!skills) {
        // Without a skill centre there is nothing to fill in, but the bar is still reset for the
        // new map.
        gfun_ResetSkillBar();
        return;
    }
    size_t n = r.U8(E::kSkillCount);
    // PacketProcess has checked that the packet reaches kSkills, so the subtraction cannot wrap;
    // the count is then cut to the records that fit.
    const size_t fit = (r.Size() - E::kSkills) / MP::SkillRec::kSize;
    if (n > fit) n = fit;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = E::kSkills + i * MP::SkillRec::kSize;
        skills->SetActSkill(r.U16(at + MP::SkillRec::kId), r.U8(at + MP::SkillRec::kLevel),
                            r.U8(at + MP::SkillRec::kSlot), r.I32(at + MP::SkillRec::kValue));
    }
    gfun_ResetSkillBar();
}

// Plays one blow. Attacker and target may each be unknown on this client, so each use is guarded
// separately. The order is: fight time, attack movement or hit time, hit value, and last the
// skill's effects.
void MapControl::_recvHit(PacketReader& r) {
    namespace H = MP::Hit;
    MapAIObj* a = GetMapObj(r.U8(H::kAtkKind), r.U32(H::kAtkId));
    MapAIObj* t = GetMapObj(r.U8(H::kDefKind), r.U32(H::kDefId));
    const uint16_t skillId = r.U16(H::kSkill);
    const uint8_t style = r.U8(H::kStyle);
    const uint8_t phase = r.U8(H::kPhase);
    const int32_t value = r.I32(H::kValue);
    // Null for a plain attack, which has skill id 0, and for an id the table does not know.
    SkillBase* s = skillId && SkillConfig::GetInstance() ? SkillConfig::GetInstance()->GetSkillBase(skillId) : nullptr;
    const uint32_t now = xnGetTickCount();
    const bool shown = value != 0 || style == kHitShownZero;

    // The null test matters: with the own object not yet found, an unknown attacker would
    // otherwise compare equal to it.
    if (a && a == myObj) {
        if (pChar) pChar->fightTick = now;
        // The flame marks a blow larger than the hp left: 50 against 40 plays it, 40 against 40
        // does not. It is judged before AddDelayHit below receives the value. Gathering targets
        // are excluded.
        if (t && t->kind == MAPOBJ_MONSTER && t->typeRecord && t->typeRecord->byAtkType != ENEMY_ATKTYPE_GATHER &&
            t->hp < value)
            PlayFuryEff(t->x, t->y);
    }
    // Being hit counts as fighting just as hitting does.
    if (t && t == myObj && pChar) pChar->fightTick = now;

    if (phase == 0) {
        if (a) {
            // Ends the running AI command before the attack starts, so the attacker does not go on
            // with its former movement.
            a->aiModel.SetCmd(MObjAIModel::CMD_IDLE, 0);
            if (a != myObj) {
                // Other attackers get their movement here: a skill, or a normal attack with its
                // extra effect by job.
                if (skillId) {
                    a->SetSkillAtk(t);
                } else {
                    a->SetNAtk(t);
                    AddCharNAtkEff(a, t);
                }
            } else if (skillId && pChar && pChar->skillCenter) {
                // The own attack was played when it was asked for; the server confirms it.
                pChar->skillCenter->ResetSkillCD(skillId);
            }
        }
    } else if (t && shown) {
        // The hit is timed for when the skill arrives: with a delay of 300 it is due 300 ms from
        // now, and without a skill record at once.
        t->AddHitTime(now + uint32_t(s ? s->edelay : 0));
    }

    // The value is passed on even when its number is not for this player; just the style changes.
    if (shown && t) t->AddDelayHit(value, CheckDispHitNum(a, t) ? style : kNoNumber);

    // What follows comes from the skill's record, so plain attacks end here.
    if (!s) return;
    if (a) {
        // A directed start effect gets the offset from target to attacker; the others are placed
        // on the attacker without one.
        if (s->seffdir && t)
            a->AddEff(s->seff, a->x - t->x, a->y - t->y, 0, false);
        else
            a->AddEff(s->seff, 0, 0, 0, true);
    }
    if (s->feff && t) {
        const EffectObj* fly = EffectCenter::GetInstance() ? EffectCenter::GetInstance()->GetEffObj(s->feff) : nullptr;
        // A link effect needs both view records. AddMapEff drops the request when one of the
        // lookups gives null.
        if (fly && fly->runtype == kLinkEffKind) {
            // Drawn between the two objects' view records.
            if (a && actCtrl)
                AddMapEff(s->feff, intptr_t(actCtrl->GetObjByID(a->kind, a->id)),
                          intptr_t(actCtrl->GetObjByID(t->kind, t->id)), 0);
        } else if (phase == 0) {
            // The effect belongs to the target and starts at the attacker's offset: attacker at x
            // 100 and target at x 160 give -60. Without a delay or a known attacker it starts on
            // the target itself.
            const bool flies = s->edelay != 0 && a;
            t->AddEff(s->feff, flies ? a->x - t->x : 0, flies ? a->y - t->y : 0, 0, true);
        }
    }
    // Delayed by the same edelay as the hit, so the effect on the target appears together with it.
    // Unlike the flying effect it does not depend on the phase.
    if (t) t->AddEff(s->eeff, 0, 0, uint32_t(s->edelay), true);
}
