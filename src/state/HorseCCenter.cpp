/*
 * Holds the player's horses and sends what the player wants done with them. Packets add or alter
 * records and mark their state; Update later acts on the marks, recomputing attributes and
 * deleting removed horses, so derived values lag behind until it runs. Most requests name a horse
 * by its list position counted from 1, check what the client can know, and either explain the
 * refusal or send. Requests that give experience go through _hold, which may keep the packet until
 * the player answers.
 */
#include "state/HorseCCenter.h"

#include <cstdint>
#include <cstring>

#include "data/CfgObjSkin.h"
#include "data/HorseBaseCfg.h"
#include "data/ItemConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/BagQuery.h"
#include "state/SlavePacket.h"
#include "state/UserData.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/MallMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "world/MapAIObj.h"

namespace {

using namespace SlavePacket;

constexpr const char* kHorseMissing = "\xD7\xF8\xC6\xEF\xB2\xBB\xB4\xE6\xD4\xDA";  // 坐骑不存在
constexpr const char* kHorseTop = "\xB8\xC3\xD7\xF8\xC6\xEF\xD2\xD1\xB4\xEF\xB5\xBD\xD7\xEE\xB8\xDF\xBC\xB6";  // 该坐骑已达到最高级
// The literal is split before the 5 because a hex escape takes in all hex digits that follow and
// would swallow it.
constexpr const char* kHorseOverLv = "\xD7\xF8\xC6\xEF\xB5\xC8\xBC\xB6\xB2\xBB\xC4\xDC\xB3\xAC\xB9\xFD\xC8\xCB\xCE\xEF\xB5\xC8\xBC\xB6" "5\xBC\xB6";  // 坐骑等级不能超过人物等级5级
constexpr const char* kHorseFeed2 = "%s\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xD7\xF8\xC6\xEF\xBD\xE7\xC3\xE6\xB9\xBA\xC2\xF2\xBB\xF2\xD5\xDF\xB2\xCE\xBC\xD3\xBB\xEE\xB6\xAF\xA1\xB0\xBB\xA4\xCB\xCD\xC9\xCC\xB6\xD3\xA1\xB1\xBB\xF1\xB5\xC3\xA1\xA3";  // %s不足，可通过“商城”坐骑界面购买或者参加活动“护送商队”获得。
constexpr const char* kHorseFeed3 = "%s\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xD7\xF8\xC6\xEF\xBD\xE7\xC3\xE6\xB9\xBA\xC2\xF2\xBB\xF2\xD5\xDF\xB2\xCE\xBC\xD3\xBB\xEE\xB6\xAF\xA1\xB0\xD0\xD2\xD4\xCB\xB4\xF3\xD7\xAA\xC5\xCC\xA1\xB1\xBB\xF1\xB5\xC3\xA1\xA3";  // %s不足，可通过“商城”坐骑界面购买或者参加活动“幸运大转盘”获得。
constexpr const char* kHorsePotential = "\xC7\xB1\xC1\xA6\xD6\xB5\xB2\xBB\xD7\xE3";  // 潜力值不足
constexpr const char* kHorsePending = "\xC7\xEB\xD1\xA1\xD4\xF1\xCA\xC7\xB7\xF1\xBD\xD3\xCA\xDC\xB4\xCB\xB4\xCE\xC5\xE0\xD1\xF8";  // 请选择是否接受此次培养
constexpr const char* kHorseNoCult = "\xC7\xEB\xCF\xC8\xB6\xD4\xB8\xC3\xD7\xF8\xC6\xEF\xBD\xF8\xD0\xD0\xC5\xE0\xD1\xF8";  // 请先对该坐骑进行培养
constexpr const char* kHorseNoEat = "\xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xCA\xB3\xD3\xC3\xB5\xC4\xD7\xF8\xC6\xEF";  // 请先选择食用的坐骑
constexpr const char* kHorseEquipped = "\xD7\xB0\xB1\xB8\xD6\xD0\xB5\xC4\xD7\xF8\xC6\xEF\xA3\xAC\xB2\xBB\xC4\xDC\xB2\xD9\xD7\xF7";  // 装备中的坐骑，不能操作
constexpr const char* kHorseAskOver = "\xD7\xF8\xC6\xEF\xB5\xC8\xBC\xB6\xB2\xBB\xC4\xDC\xB3\xAC\xB9\xFD\xC8\xCB\xCE\xEF\xB5\xC8\xBC\xB6" "5\xBC\xB6\xA3\xAC\xB3\xAC\xB9\xFD\xB5\xC4\xBE\xAD\xD1\xE9\xBD\xAB\xB2\xBB\xBB\xE1\xB1\xA3\xC1\xF4\xA3\xAC\xCA\xC7\xB7\xF1\xBC\xCC\xD0\xF8\xA3\xBF";  // 坐骑等级不能超过人物等级5级，超过的经验将不会保留，是否继续？
constexpr const char* kHorseNone = "\xCE\xB4\xD7\xB0\xB1\xB8\xD7\xF8\xC6\xEF";  // 未装备坐骑
constexpr const char* kHorseBan = "\xB5\xB1\xC7\xB0\xD7\xB4\xCC\xAC\xB2\xBB\xC4\xDC\xC9\xCF\xD7\xF8\xC6\xEF";  // 当前状态不能上坐骑
constexpr const char* kHorseShape = "\xB1\xE4\xC9\xED\xD7\xB4\xCC\xAC\xB2\xBB\xC4\xDC\xC9\xCF\xD7\xF8\xC6\xEF";  // 变身状态不能上坐骑

ObjSkinInfo* skinOf(int id) { return CfgObjSkin::GetInstance() ? CfgObjSkin::GetInstance()->GetObjSkin(id) : nullptr; }

int playerLevel() { return pChar ? pChar->level : 1; }

} // namespace

// Rebuilds skins and attributes from the table row, the level and the training values, so it must
// run after any of these change; Update does this for marked horses. Without a row the attributes
// stay zero and both skin pointers are null, so users of pSkin must check it.
void HorseCData::RecalParam() {
    for (int& v : attrs) v = 0;
    pBase = HorseBaseCfg::GetInstance() ? HorseBaseCfg::GetInstance()->GetBasic(baseId) : nullptr;
    if (!pBase) {
        pSkin = pNextSkin = nullptr;
        return;
    }
    // Levels 30, 50 and 70 each begin a new stage: 49 is still stage 1, 50 is stage 2. At the last
    // stage the next skin is the current one.
    const int stage = level < 30 ? 0 : (level < 50 ? 1 : (level < 70 ? 2 : 3));
    skinId = pBase->skin[stage];
    pSkin = skinOf(skinId);
    pNextSkin = skinOf(pBase->skin[stage < 3 ? stage + 1 : 3]);
    const int base[ATTR_COUNT] = {pBase->hp, pBase->mp, pBase->ad, pBase->dd, pBase->ap, pBase->dp};
    const int up[ATTR_COUNT] = {pBase->hpup, pBase->mpup, pBase->adup, pBase->ddup, pBase->apup, pBase->dpup};
    for (int i = 0; i < ATTR_COUNT; ++i) {
        // With base 100, growth 10, level 5 and training 7 this gives 100 + 4 * 10 + 7 = 147. The
        // cast widens before the multiplication, so the clamp sees the true value instead of an
        // overflowed one.
        const long long v = base[i] + (long long)(level - 1) * up[i] + cult[i];
        attrs[i] = int(v < 0 ? 0 : (v > INT32_MAX ? INT32_MAX : v));
    }
}

// Plays the added experience through the level table and returns the level reached. With store
// false it is a preview that changes nothing, which _hold relies on. A horse at level 3 with 40
// points, needing 100 and given 150, reaches level 4 and takes 90 points into the next round.
int HorseCData::AddExp(int add, bool store) {
    HorseBaseCfg* cfg = HorseBaseCfg::GetInstance();
    HorseBasic* row = cfg ? cfg->GetBasic(baseId) : nullptr;
    if (!row) return level;
    int lv = level, cur = exp, steps = 0;
    // The step cap ends the loop even if the table gives a need of 0, which would never use up
    // add.
    while (add > 0 && steps < 101) {
        ++steps;
        // At the level limit the rest of the experience is dropped.
        if (lv >= row->lvlimit) break;
        const int need = cfg->GetLvExp(lv);
        if ((long long)cur + add >= need) {  // wide: exp comes from the server
            ++lv;
            add = int((long long)cur + add - need);
            cur = 0;
        } else {
            cur += add;
            add = 0;
        }
    }
    if (steps > 0 && store) {
        level = uint8_t(lv);
        exp = cur;
        state = STATE_CHANGED;
    }
    return lv;
}

HorseCCenter::HorseCCenter() : pList(xnList::Create()) {}

HorseCCenter::~HorseCCenter() {
    ClearList();
    _dropPending();
    pList->Free();
}

// Deletes the horses at once, without waiting for Update. pEquip is cleared because it points at
// one of them, and pointers got earlier from GetHorse are dead afterwards.
void HorseCCenter::ClearList() {
    byRide = 0;
    pEquip = nullptr;
    for (int i = 0; i < pList->nCount; ++i) delete static_cast<HorseCData*>(pList->pItems[i]);
    pList->Clear();
    byChanged = 1;
}

HorseCData* HorseCCenter::GetHorse(unsigned long id) {
    for (int i = 0; i < pList->nCount; ++i) {
        auto* horse = static_cast<HorseCData*>(pList->pItems[i]);
        if (horse->id == id) return horse;
    }
    return nullptr;
}

// Runs from the end so that deleting entry i leaves the indices still to visit unchanged. Added
// and removed horses raise byChanged because the list itself differs; changed ones only get their
// values recomputed.
void HorseCCenter::Update() {
    for (int i = pList->nCount - 1; i >= 0; --i) {
        auto* horse = static_cast<HorseCData*>(pList->pItems[i]);
        switch (horse->state) {
        case HorseCData::STATE_ADDED:
            horse->state = HorseCData::STATE_CLEAN;
            horse->RecalParam();
            byChanged = 1;
            break;
        case HorseCData::STATE_CHANGED:
            horse->state = HorseCData::STATE_CLEAN;
            horse->RecalParam();
            break;
        case HorseCData::STATE_REMOVED:
            // Cleared before the delete, or pEquip would dangle.
            if (pEquip == horse) pEquip = nullptr;
            pList->Delete(i);
            delete horse;
            byChanged = 1;
            break;
        default: break;
        }
    }
}

// Reads only what the server's record holds and leaves state, equipped and pending alone. The name
// spans bytes 8 to 27, and the training values follow from 42, four bytes each.
void HorseCCenter::_readRecord(PacketReader& r, size_t off, HorseCData* horse) {
    horse->owner = r.U32(off + 0);
    horse->id = r.U32(off + 4);
    horse->name = r.Text(off + 8, 20);
    horse->baseId = r.I32(off + 28);
    horse->spare = r.U8(off + 32);
    horse->level = r.U8(off + 33);
    horse->exp = r.I32(off + 34);
    horse->devour = r.I32(off + 38);
    for (int i = 0; i < HorseCData::CULT_COUNT; ++i) horse->cult[i] = r.I32(off + 42 + 4 * size_t(i));
}

int HorseCCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_HORSE_LIST: {
        // Only the records that lie whole inside the payload.
        uint32_t count = r.U32(0);
        const size_t fit = r.Size() >= 4 ? (r.Size() - 4) / kRecordSize : 0;
        if (count > fit) count = uint32_t(fit);
        for (uint32_t i = 0; i < count; ++i) {
            auto* horse = new HorseCData();
            _readRecord(r, 4 + size_t(i) * kRecordSize, horse);
            pList->Add(horse);
        }
        return 1;
    }
    case CMD_HORSE_ONE: {
        if (!r.Has(0, kRecordSize)) return 1;
        HorseCData rec;
        _readRecord(r, 0, &rec);
        // The record is read into a local first because its id decides between updating and
        // adding. A horse marked removed but not yet deleted is found too; its mark becomes
        // changed, so it stays.
        HorseCData* horse = GetHorse(rec.id);
        if (!horse) {
            horse = new HorseCData();
            pList->Add(horse);
        } else {
            horse->state = HorseCData::STATE_CHANGED;
        }
        // These are the client's own values and not part of the record: a refresh must not lose
        // the worn mark or a training result awaiting an answer.
        const uint8_t state = horse->state;
        const uint8_t equipped = horse->equipped;
        int32_t pending[HorseCData::CULT_COUNT];
        std::memcpy(pending, horse->pending, sizeof pending);
        horse->owner = rec.owner;
        horse->id = rec.id;
        horse->name = rec.name;
        horse->baseId = rec.baseId;
        horse->spare = rec.spare;
        horse->level = rec.level;
        horse->exp = rec.exp;
        horse->devour = rec.devour;
        std::memcpy(horse->cult, rec.cult, sizeof rec.cult);
        std::memcpy(horse->pending, pending, sizeof pending);
        horse->state = state;
        horse->equipped = equipped;
        return 1;
    }
    case CMD_HORSE_EXP: {
        const uint32_t id = r.U32(0);
        const int32_t exp = r.I32(4);
        const uint8_t level = r.U8(8);
        if (r.IsShort()) return 1;
        if (HorseCData* horse = GetHorse(id)) {
            horse->exp = exp;
            horse->level = level;
            horse->state = HorseCData::STATE_CHANGED;
        }
        return 1;
    }
    case CMD_HORSE_REMOVE: {
        const uint32_t id = r.U32(0);
        if (r.IsShort()) return 1;
        // Only marked here: Update deletes it, and until then _checkHorse treats it as missing.
        if (HorseCData* horse = GetHorse(id)) horse->state = HorseCData::STATE_REMOVED;
        return 1;
    }
    case CMD_HORSE_EQUIP: {
        const uint32_t id = r.U32(0);
        const uint8_t ride = r.U8(4);
        if (r.IsShort()) return 1;
        // Id 0 or the id already worn takes the horse off; another known id replaces it. With 7
        // worn, a packet for 7 leaves none, and one for 9 moves the mark to 9. An unknown id
        // leaves the worn horse alone, but the riding flag is still taken over.
        if (pEquip && (id == 0 || pEquip->id == id)) {
            pEquip->equipped = 0;
            pEquip = nullptr;
        } else if (HorseCData* horse = id ? GetHorse(id) : nullptr) {
            if (pEquip) pEquip->equipped = 0;
            horse->equipped = 1;
            pEquip = horse;
        }
        byRide = ride;
        return 1;
    }
    case CMD_HORSE_CULT: {
        const uint32_t id = r.U32(0);
        int32_t values[HorseCData::CULT_COUNT];
        for (int i = 0; i < HorseCData::CULT_COUNT; ++i) values[i] = r.I32(4 + 4 * size_t(i));
        if (r.IsShort()) return 1;
        // Kept apart from cult, which RecalParam adds in, so the attributes are unaffected and the
        // horse needs no mark.
        if (HorseCData* horse = GetHorse(id)) std::memcpy(horse->pending, values, sizeof values);
        return 1;
    }
    case CMD_HORSE_RIDING: {
        const uint8_t ride = r.U8(0);
        if (!r.IsShort()) byRide = ride;
        return 1;
    }
    default: return 0;
    }
}

// Positions count from 1, so 1 is entry 0. It shows the tip itself, which is why callers just
// return 0 on null.
HorseCData* HorseCCenter::_checkHorse(int index) {
    HorseCData* horse = index >= 1 && index <= pList->nCount ? static_cast<HorseCData*>(pList->pItems[index - 1]) : nullptr;
    if (horse && horse->state == HorseCData::STATE_REMOVED) horse = nullptr;
    if (!horse) petTip("%s", kHorseMissing);
    return horse;
}

void HorseCCenter::_dropPending() {
    if (pPending) ZPacket::Free(pPending);
    pPending = nullptr;
}

// Sends at once while the preview stays below the player's level + 5, else asks first.
void HorseCCenter::_hold(ZPacket* packet, HorseCData* horse, int gain) {
    // Takes over the packet, which is freed after sending, after the answer, by the next held
    // request or with the center. For a player at level 40, a preview of 44 is sent at once and 45
    // asks.
    _dropPending();
    pPending = packet;
    if (horse->AddExp(gain, false) < playerLevel() + kOverLevel) {
        SendPacket(pPending);
        _dropPending();
        return;
    }
    // The box gets this as its user value, so the center has to be alive when the answer comes.
    petAsk(kHorseAskOver, MsgboxFeedhorse, this, 1);
}

int HorseCCenter::RequestEquipHorse(int index) {
    HorseCData* horse = _checkHorse(index);
    if (!horse) return 0;
    PacketWriter w(kGroup, CMD_HORSE_WEAR, 4);
    w.PutU32(0, horse->id);
    SendPacket(w.Packet());
    return 1;
}

int HorseCCenter::RequestFeedHorse(int index, bool big, int count) {
    HorseCData* horse = _checkHorse(index);
    if (!horse) return 0;
    if (horse->pBase && horse->level >= horse->pBase->lvlimit) {
        petTip("%s", kHorseTop);
        return 0;
    }
    if (horse->level >= playerLevel() + kOverLevel) {
        petTip("%s", kHorseOverLv);
        return 0;
    }
    const int item = big ? kBigFeedItem : kFeedItem;
    if (count <= 0 || BagQuery::Count(item) < count) {
        char text[512];
        snprintf(text, sizeof text, big ? kHorseFeed3 : kHorseFeed2, ItemConfig::NameOf(item));
        petAsk(text, GoMallEvent3, nullptr, 5);
        return 0;
    }
    PacketWriter w(kGroup, CMD_HORSE_FEED, 9);
    w.PutU32(0, horse->id);
    w.PutU8(4, big ? 1 : 0);
    w.PutU32(5, uint32_t(count));
    // Big feed counts 20 points and ordinary feed 5, so 12 ordinary ones preview 60. The bytes are
    // cloned because the packet may wait for an answer after the local writer is gone.
    _hold(ZPacket::Clone(w.Bytes(), w.TotalSize()), horse, count * (big ? 20 : 5));
    // A 0 here means that the packet is held for the player's answer, not that the request was
    // refused.
    return pPending ? 0 : 1;
}

int HorseCCenter::RequestCultivateHorse(int index, unsigned char mode) {
    if (mode > 3) return 0;
    HorseCData* horse = _checkHorse(index);
    if (!horse) return 0;
    // Modes 0 and 2 pay in gold, 1 and 3 in diamonds. The large modes need ten times as much: mode
    // 0 takes 1 potential, 10000 gold and 4 items, mode 2 takes 10, 100000 and 40.
    const bool large = mode >= 2;
    if (horse->cult[6] < (large ? 10 : 1)) {
        petTip("%s", kHorsePotential);
        return 0;
    }
    // A non-zero entry 6 is the sign that a result awaits an answer; until that is settled no new
    // training is sent.
    if (horse->pending[6]) {
        petTip("%s", kHorsePending);
        return 0;
    }
    const uint32_t gold = pChar ? pChar->money : 0, diamonds = pChar ? pChar->rmb : 0;
    if ((mode == 0 && gold < 10000) || (mode == 2 && gold < 100000)) {
        petTip("%s", kTipGold);
        return 0;
    }
    if ((mode == 1 && diamonds < 4) || (mode == 3 && diamonds < 40)) {
        petAsk(kRecharge, RechargeReturn5Event, nullptr, 3);
        return 0;
    }
    if (BagQuery::Count(kCultItem) < (large ? 40 : 4)) {
        char text[512];
        snprintf(text, sizeof text, kHorseFeed2, ItemConfig::NameOf(kCultItem));
        petAsk(text, GoMallEvent3, nullptr, 5);
        return 0;
    }
    PacketWriter w(kGroup, CMD_HORSE_TRAIN, 5);
    w.PutU32(0, horse->id);
    w.PutU8(4, mode);
    SendPacket(w.Packet());
    return 1;
}

// Sends the answer to a training result. The pending values are not cleared here; they stay until
// a further training packet overwrites them.
int HorseCCenter::RequestCultivateRlt(int index, bool accept) {
    HorseCData* horse = _checkHorse(index);
    if (!horse) return 0;
    if (!horse->pending[6]) {
        petTip("%s", kHorseNoCult);
        return 0;
    }
    PacketWriter w(kGroup, CMD_HORSE_ANSWER, 5);
    w.PutU32(0, horse->id);
    w.PutU8(4, accept ? 1 : 0);
    SendPacket(w.Packet());
    return 1;
}

int HorseCCenter::RequestEatHorse(int index, int* ids, int count) {
    HorseCData* horse = _checkHorse(index);
    if (!horse) return 0;
    if (count <= 0 || !ids) {
        petTip("%s", kHorseNoEat);
        return 0;
    }
    // The layout has four id slots from offset 4 and the count at 20, so ids past the fourth are
    // ignored. With two ids, the slots at 4 and 8 are filled and the count is 2.
    const int n = count < 4 ? count : 4;
    PacketWriter w(kGroup, CMD_HORSE_EAT, 24);
    w.PutU32(0, horse->id);
    int gain = 0;
    HorseBaseCfg* cfg = HorseBaseCfg::GetInstance();
    for (int i = 0; i < n; ++i) {
        w.PutU32(4 + 4 * size_t(i), uint32_t(ids[i]));
        HorseCData* food = GetHorse(uint32_t(ids[i]));
        // A horse not in the list adds nothing to the preview, though its id is still sent.
        if (food && cfg) gain += cfg->GetFeedExp(food->level, food->exp);
    }
    w.PutU32(20, uint32_t(n));
    _hold(ZPacket::Clone(w.Bytes(), w.TotalSize()), horse, gain);
    return pPending ? 0 : 1;
}

int HorseCCenter::RequestReleaseHorse(int index) {
    HorseCData* horse = _checkHorse(index);
    if (!horse) return 0;
    if (horse->equipped) {
        petTip("%s", kHorseEquipped);
        return 0;
    }
    PacketWriter w(kGroup, CMD_HORSE_FREE, 4);
    w.PutU32(0, horse->id);
    SendPacket(w.Packet());
    return 1;
}

int HorseCCenter::RequestRide(bool ride, bool tips) {
    if (!pEquip || pEquip->state == HorseCData::STATE_REMOVED) {
        if (ride && tips) petTip("%s", kHorseNone);
        return 0;
    }
    // This and the shape check apply only to mounting, so a ban or a changed shape does not keep
    // the player from getting off.
    if (ride && pChar && pChar->bans[6]) {
        petTip("%s", kHorseBan);
        return 0;
    }
    MapAIObj* me = UserData::GetMyMapObj();
    if (ride && me && me->skins[MSKIN_BODY] > kShapeSkin) {
        if (tips) petTip("%s", kHorseShape);
        return 0;
    }
    if (byRide == (ride ? 1 : 0)) return 0;
    PacketWriter w(kGroup, CMD_HORSE_RIDE, 1);
    w.PutU8(0, ride ? 1 : 0);
    SendPacket(w.Packet());
    // Taken over without waiting for the server, so the player's figure changes at once; a later
    // riding or equip packet overwrites the flag. A horse without a skin gives 0.
    byRide = ride ? 1 : 0;
    if (me) me->skins[MSKIN_HORSE] = uint16_t(ride && pEquip->pSkin ? pEquip->pSkin->nID : 0);
    return 1;
}

void HorseCCenter::GoMallEvent3(void*, int button) {
    if (!pMainMenu) return;
    if (button == 1) {
        if (pMainMenu->pMallMenu) pMainMenu->pMallMenu->Open();
    } else if (pMainMenu->pActivityTab) {
        pMainMenu->pActivityTab->Open(0, -1);
    }
}

void HorseCCenter::RechargeReturn5Event(void*, int button) {
    if (button == 1 && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}

void HorseCCenter::MsgboxFeedhorse(void* user, int button) {
    auto* center = static_cast<HorseCCenter*>(user);
    // Without a held packet there is nothing to answer. Only button 1 sends, but the packet is
    // dropped either way, so a second call cannot send it again.
    if (!center || !center->pPending) return;
    if (button == 1) center->SendPacket(center->pPending);
    center->_dropPending();
}
