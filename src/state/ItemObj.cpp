/*
 * Wraps a synced item record together with its table entry and turns equipment bonuses into
 * attributes, a score and a transfer cost. Create ties the record to a table entry, and SetExData
 * later attaches the extension record that the star, stone and absorb getters unpack. Update is
 * the poll: it compares record states, marks changes as seen and refreshes the cached nParam.
 * GetAllParam builds the full attributes afresh on each call, and GetScore weighs that result.
 * Records belong to the item only when bOwnsRecords is set; otherwise the destructor hands the
 * main record back to the player's data.
 */
#include "state/ItemObj.h"

#include <atomic>

#include "core/xnClamp.h"
#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"

namespace {

// Only the low 16 bits of the id reach the table; a missing table gives null, just as an unknown
// id may.
ItemExBase* lookBase(int id) {
    ItemConfig* table = ItemConfig::GetInstance();
    return table ? table->GetItemBase(static_cast<unsigned short>(id)) : nullptr;
}

// a * (p + 10000) / 10000 in 32 bits, truncated toward zero.
int starScaled(int a, int per) { return static_cast<int>(static_cast<int64_t>(a) * (per + 10000) / 10000); }

std::atomic<size_t> g_liveItems{0};

} // namespace

ItemObj* ItemObj::Create(AmzDataBase* record, bool ownsRecords) {
    if (!record) return nullptr;
    ItemExBase* base = lookBase(record->GetVal(VAL_BASE));
    if (!base) {
        // The record is only marked here, not deleted, even when ownsRecords is true.
        record->byState = AmzDataBase::STATE_RELEASED;
        return nullptr;
    }
    return new ItemObj(record, base, ownsRecords);
}

ItemObj::ItemObj(AmzDataBase* record, ItemExBase* base, bool ownsRecords)
    : pBase(base), nParam{}, pAmzData(record), pExData{nullptr}, bOwnsRecords(ownsRecords) {
    if (pAmzData) pAmzData->byState = AmzDataBase::STATE_SEEN;
    ++g_liveItems;
}

size_t ItemObj::LiveCount() { return g_liveItems.load(); }

ItemObj::~ItemObj() {
    --g_liveItems;
    if (bOwnsRecords) {
        delete pAmzData;
        delete pExData[0];
    } else if (pAmzData && pChar && pChar->amzData) {
        // A shared record is removed through its store by kind and id, so it must not be deleted
        // here as well.
        pChar->amzData->RemoveAmzData(pAmzData->byKind, pAmzData->nID, true);
    }
    if (pChar && pChar->itemCenter) pChar->itemCenter->OnItemDeleted(this);
}

// A changed count or place only refreshes the menu; attributes are recomputed when the base id or
// the extension record changes. False comes back for a null or removed record, or when the new
// base id has no table entry.
bool ItemObj::Update() {
    if (!pAmzData || pAmzData->byState == AmzDataBase::STATE_REMOVED) return false;
    ItemCenter* center = pChar ? pChar->itemCenter : nullptr;
    if (pAmzData->byState == AmzDataBase::STATE_CHANGED) {
        if (!pBase || pAmzData->GetVal(VAL_BASE) != pBase->id) {
            pBase = lookBase(pAmzData->GetVal(VAL_BASE));
            if (!pBase) return false;
            RecalcParam();
        }
        pAmzData->byState = AmzDataBase::STATE_SEEN;
        if (center) center->_updateMenu();
    }
    if (pExData[0] && pExData[0]->byState == AmzDataBase::STATE_CHANGED) {
        pExData[0]->byState = AmzDataBase::STATE_SEEN;
        RecalcParam();
        if (center) center->_updateMenu();
    }
    return true;
}

int ItemObj::GetVal(unsigned char index) const {
    return (pAmzData && index < VAL_MAX) ? pAmzData->GetVal(index) : 0;
}

// Takes slot 0 of type 2 items only. On false the item keeps no pointer to the record; on true an
// owning item will delete it in its destructor.
bool ItemObj::SetExData(int slot, AmzDataBase* ex) {
    if (slot != 0 || !pBase || pBase->type != 2) return false;
    pExData[0] = ex;
    RecalcParam();
    return true;
}

int ItemObj::GetExData(int slot, unsigned char index) const {
    if (slot != 0 || !pExData[0]) return 0;
    return pExData[0]->GetVal(index);
}

// The level is the signed low byte, so 0x105 reads as level 5 with the bit for the first extra
// bonus set.
int ItemObj::GetStarLv() const { return static_cast<int8_t>(GetExData(0, EX_STAR) & 0xFF); }

int ItemObj::GetStarLvEx() const { return GetExData(0, EX_STAR) & 0x100; }

// Two signed 16-bit ids share one value: with 0x00070005 in EX_STONE01, socket 0 gives 5 and
// socket 1 gives 7.
int ItemObj::GetStoneId(int pos) const {
    if (pos < 0 || pos >= SOCKETS) return 0;
    const int packed = GetExData(0, pos < 2 ? EX_STONE01 : EX_STONE23);
    return static_cast<int16_t>((pos & 1) ? (packed >> 16) : packed);
}

ItemExBase* ItemObj::GetStoneByPos(int pos) const {
    const int id = GetStoneId(pos);
    // The cast undoes the sign extension: 40000 is read as -25536 and becomes 40000 again for the
    // lookup.
    return id ? lookBase(static_cast<uint16_t>(id)) : nullptr;
}

int ItemObj::GetStarPer(int level) const {
    EquipStarConfig* stars = EquipStarConfig::GetInstance();
    EquipStarLv* record = stars ? stars->GetEquipStar(level) : nullptr;
    if (!record) return 0;
    int per = record->bonus;
    const int star = GetExData(0, EX_STAR);
    // Extra stars sit in the bits from 8 up, each adding its own bonus to that of the level.
    for (int i = 0; i < EquipStarConfig::EXTRA_COUNT; ++i)
        if (star & (1 << (8 + i))) per += stars->extraBonus[i];
    return per;
}

// The two halves of adds go to the first two nonzero attributes of the set. With adds 0x00030005
// the first gains 5 and the second 3 on top of their set values; later ones are ignored.
void ItemObj::_recalcAttr(int setId, int adds, int* out) {
    EquipAttrConfig* sets = EquipAttrConfig::GetInstance();
    EquipAttrBase* set = sets ? sets->GetEquipAttr(setId) : nullptr;
    if (!set) return;
    bool first = true;
    for (int i = 0; i < 9; ++i) {
        if (set->base[i] == 0) continue;
        if (first) {
            out[i] += set->base[i] + static_cast<int16_t>(adds & 0xFFFF);
            first = false;
        } else {
            out[i] += set->base[i] + (adds >> 16);
            break;
        }
    }
}

void ItemObj::_applyAttached(int* out) const {
    if (!pExData[0]) return;
    if (int id = GetExData(0, EX_ATTR1)) _recalcAttr(id, GetExData(0, EX_ADD1), out);
    if (int id = GetExData(0, EX_ATTR2)) _recalcAttr(id, GetExData(0, EX_ADD2), out);
}

// nParam holds base and attached attributes with the star bonus, but no stones or absorb; items
// other than type 2 keep zeros.
void ItemObj::RecalcParam() {
    for (int& a : nParam) a = 0;
    if (!pBase || pBase->type != 2) return;
    GetBaseData(nParam);
    const int per = GetStarPer(GetStarLv());
    for (int& a : nParam) a = starScaled(a, per);
}

void ItemObj::GetBaseData(int* out) const {
    for (int k = 0; k < 9; ++k) out[k] = pBase ? pBase->attributes[k] : 0;
    _applyAttached(out);
}

// The order matters: stars scale base and attached attributes, then stones and absorb are added
// unscaled. With 1000 base, a star bonus of 1500 and a stone of 50, the result is 1150 + 50 =
// 1200. The caller provides room for nine values.
void ItemObj::GetAllParam(int* out) const {
    for (int k = 0; k < 9; ++k) out[k] = pBase ? pBase->attributes[k] : 0;
    if (!pExData[0]) return;
    _applyAttached(out);
    EquipStarConfig* stars = EquipStarConfig::GetInstance();
    if (GetExData(0, EX_STAR) != 0 && stars && stars->GetEquipStar(GetStarLv())) {
        const int per = GetStarPer(GetStarLv());
        for (int k = 0; k < 9; ++k) out[k] = starScaled(out[k], per);
    }
    for (int pos = 0; pos < SOCKETS; ++pos) {
        if (ItemExBase* stone = GetStoneByPos(pos))
            for (int k = 0; k < 9; ++k) out[k] += stone->attributes[k];
    }
    const int absorb = static_cast<int8_t>(GetExData(0, EX_ABSORB) & 0xFF);
    EquipEatConfig* eat = EquipEatConfig::GetInstance();
    EquipEatLv* lv = (absorb != 0 && eat) ? eat->GetEquipEat(absorb) : nullptr;
    if (lv) {
        // The equipment slot decides whether absorbing raises both defenses or both attack values.
        if (eat->GetAddParam(pBase ? pBase->slot : 0)) {
            out[ATTR_ADDEF] += lv->defense;
            out[ATTR_APDEF] += lv->defense;
        } else {
            out[ATTR_AD] += lv->damage;
            out[ATTR_AP] += lv->damage;
        }
    }
}

int ItemObj::GetScore() const {
    static const int kWeight[9] = {4, 6, 12, 12, 15, 15, 20, 30, 40};
    int all[9];
    GetAllParam(all);
    // Summed wide: big attributes of a foreign table or of attached sets would wrap 32 bits
    // and turn a strong piece's score negative.
    int64_t s = 0;
    for (int k = 0; k < 9; ++k) s += int64_t(all[k]) * kWeight[k];
    double divisor = 30.5;
    const uint32_t mask = pBase ? pBase->jobMask : 0;
    static const double kJobDivisor[5] = {30.5, 30.5, 29.2, 34.4, 28.5};
    // The lowest job bit from 1 to 4 picks the divisor, so a mask of 0b1100 uses job 2 and 29.2;
    // with none of them set, 30.5 stays.
    for (int job = 1; job <= 4; ++job) {
        if (mask & (1u << job)) {
            divisor = kJobDivisor[job];
            break;
        }
    }
    return xnClampI32(int64_t(double(s) / divisor));
}

// Sums star, stone and absorb shares. Star 12 (4), one stone whose id ends in 3 (3) and absorb 15
// (2) cost 9.
int ItemObj::GetTransferCost() const {
    if (!pExData[0]) return 0;
    int cost = 0;
    const int star = GetStarLv();
    if (star <= 5) cost += 0;
    else if (star <= 8) cost += 1;
    else if (star <= 11) cost += 2;
    else if (star == 12) cost += 4;
    else if (star == 13) cost += 6;
    else if (star == 14) cost += 8;
    else if (star == 15) cost += 10;
    else if (star == 16) cost += 15;
    else cost += 20;
    static const int kGrade[10] = {0, 1, 2, 3, 3, 3, 4, 4, 4, 5};
    for (int pos = 0; pos < SOCKETS; ++pos) {
        const int id = GetStoneId(pos);
        if (id) cost += kGrade[(id < 0 ? -id : id) % 10];
    }
    const int absorb = static_cast<int8_t>(GetExData(0, EX_ABSORB) & 0xFF);
    if (absorb <= 0) cost += 0;
    else if (absorb <= 10) cost += 1;
    else if (absorb <= 20) cost += 2;
    else if (absorb <= 30) cost += 5;
    else if (absorb <= 40) cost += 10;
    else cost += 20;
    return cost;
}

// Extra star bits and attached attribute sets alone do not count here.
bool ItemObj::CheckAddPer() const {
    if (!pExData[0]) return false;
    if (GetStarLv() != 0 || (GetExData(0, EX_ABSORB) & 0xFF) != 0) return true;
    for (int pos = 0; pos < SOCKETS; ++pos)
        if (GetStoneId(pos)) return true;
    return false;
}

bool ItemObj::IsEquip() const {
    // Without a record GetVal gives 0, which is the bag, so the answer is false.
    const int place = GetVal(VAL_PLACE);
    return place >= PLACE_EQUIP && place <= PLACE_EQUIP + 9;
}
