/*
 * Turns group 201 packets into a list of pets and keeps that list computed, sorted and free of
 * removed entries. PacketProcess creates pets or edits their raw fields and marks each touched pet
 * with a state; it neither recalculates nor deletes. Update later acts on those marks: it
 * recalculates attributes from the config tables, deletes removed pets and sorts the list. Pet
 * pointers, pActive among them, therefore stay valid between packets but not across Update or
 * ClearList. byChanged tells the windows to redraw, and dwReviveTick holds one revive deadline
 * shared by all pets.
 */
#include "state/SlaveCCenter.h"

#include <cstdint>
#include <cstring>

#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/ItemConfig.h"
#include "data/SkillConfig.h"
#include "data/SlaveBaseCfg.h"
#include "data/StateConfig.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "state/SlavePacket.h"
#include "core/xnList.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/ShowPetGetMenu.h"

namespace {

using namespace SlavePacket;

// Attribute sums are done in 64 bits and pinned here, so extreme table values saturate instead of
// wrapping.
int clampInt(long long v) { return int(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v)); }

// Attribute changed by a passive state's modifier type (hp, mp, ad, dd, ap, dp), -1 none.
int attrOfModifier(int type) {
    switch (type) {
    case 1: return 0;
    case 3: return 1;
    case 4: return 2;
    // Types 5 and 6 are crossed against the attribute order: 6 is dd (3) and 5 is ap (4).
    case 6: return 3;
    case 5: return 4;
    case 7: return 5;
    default: return -1;
    }
}

// Sorts by higher stage, higher level, higher quality, then lower base id, folded into one
// weighted sum in which a stage counts as much as 100 levels. Stage 2 level 10 against stage 1
// level 60 gives -10000000 + 5000000, so the stage 2 pet comes first. A pet without a base row
// counts as stage 0, quality 0.
int comparePets(const void* pa, const void* pb) {
    const SlaveCData* a = *static_cast<SlaveCData* const*>(pa);
    const SlaveCData* b = *static_cast<SlaveCData* const*>(pb);
    int stageA = a->pBase ? a->pBase->exchangelv : 0, stageB = b->pBase ? b->pBase->exchangelv : 0;
    int qualA = a->pBase ? a->pBase->quality : 0, qualB = b->pBase ? b->pBase->quality : 0;
    long long v = (long long)(stageB - stageA) * 10000000 + (long long)(b->level - a->level) * 100000 +
                  (long long)(qualB - qualA) * 10000 + ((long long)b->baseId - a->baseId);
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// Rebuilds the attributes from zero, so repeated calls do not accumulate bonuses. The order
// matters: growth, then strengthening, then passive skills, each working on the result before it.
// An unknown base id leaves all six at zero.
void SlaveCData::RecalParam() {
    for (int& v : attrs) v = 0;
    pBase = SlaveBaseCfg::GetInstance() ? SlaveBaseCfg::GetInstance()->GetBaseInfo(baseId) : nullptr;
    if (!pBase) return;
    pSkin = CfgObjSkin::GetInstance() ? CfgObjSkin::GetInstance()->GetObjSkin(pBase->skin) : nullptr;
    pVariat = variatLv && SlaveVariatCfg::GetInstance() ? SlaveVariatCfg::GetInstance()->GetBase(variatLv) : nullptr;
    const int base[ATTR_COUNT] = {pBase->hp, pBase->mp, pBase->ad, pBase->dd, pBase->ap, pBase->dp};
    const int up[ATTR_COUNT] = {pBase->hpup, pBase->mpup, pBase->adup, pBase->ddup, pBase->apup, pBase->dpup};
    SlaveStrengthenCfg* strCfg = SlaveStrengthenCfg::GetInstance();
    for (int i = 0; i < ATTR_COUNT; ++i) {
        // Growth starts after level 1: base 100 with 20 per level gives 200 at level 6. A
        // strengthening param of 15 then makes it 200 * 115 / 100 = 230.
        attrs[i] = clampInt(base[i] + (long long)(level - 1) * up[i]);
        SlaveStrengthen* row = strCfg && strengthen[i] > 0 ? strCfg->GetBase(uint8_t(i), strengthen[i]) : nullptr;
        if (row) attrs[i] = clampInt((long long)attrs[i] * (row->param + 100LL) / 100);
    }
    SkillConfig* skills = SkillConfig::GetInstance();
    StateConfig* states = StateConfig::GetInstance();
    if (!skills || !states) return;
    for (int s = 0; s < SKILL_SLOTS; ++s) {
        if (skillIds[s] < 1) continue;
        SkillBase* skill = skills->GetSkillBase(skillIds[s]);
        if (!skill || skill->type != 0 || skillLvs[s] <= 0) continue;
        // The level is passed as one byte, so it is capped at 255 first; 256 would otherwise wrap
        // to 0.
        SEffLvInfo* lv = skill->GetSELv(uint8_t(skillLvs[s] > 255 ? 255 : skillLvs[s]), true);
        if (!lv) continue;
        for (int e = 0; e < skill->pListState->nCount; ++e) {
            auto* entry = static_cast<SkillState*>(skill->pListState->pItems[e]);
            // The skill level picks the state by offset: stateid 500 with lvstl 2 looks up state
            // 502.
            StateBase* st = states->GetStateBase(uint16_t(entry->stateid + lv->lvstl));
            if (!st) continue;
            for (int m = 0; m < st->pListModifier->nCount; ++m) {
                auto* mod = static_cast<StateModifier*>(st->pListModifier->pItems[m]);
                int a = attrOfModifier(mod->spmtype);
                // spmpper is in ten-thousandths and compounds: 230 with 1000 becomes 253, and a
                // second 1000 makes it 278, fractions being dropped.
                if (a >= 0) attrs[a] = clampInt(attrs[a] + (long long)mod->spmpper * attrs[a] / 10000);
            }
        }
    }
}

SlaveCCenter::SlaveCCenter() : pList(xnList::Create()) {}

SlaveCCenter::~SlaveCCenter() {
    // The pets must be deleted while the list can still reach them.
    ClearList();
    pList->Free();
}

void SlaveCCenter::ClearList() {
    for (int i = 0; i < pList->nCount; ++i) delete static_cast<SlaveCData*>(pList->pItems[i]);
    pList->Clear();
    pActive = nullptr;
    byChanged = 1;
}

// Also finds pets marked removed that Update has not deleted yet, so callers that care must check
// the state.
SlaveCData* SlaveCCenter::GetSlave(unsigned long id) {
    if (id == 0) return nullptr;
    for (int i = 0; i < pList->nCount; ++i) {
        auto* pet = static_cast<SlaveCData*>(pList->pItems[i]);
        if (pet->id == id) return pet;
    }
    return nullptr;
}

bool SlaveCCenter::CheckCount() const { return pList->nCount < kMaxPets + byExtraSlots; }

// Looks for one other pet per cost entry and writes its id to the entry's slot in out; slots
// without a match stay 0. An empty cost list counts as enough.
bool SlaveCCenter::CheckExcEnough(SlaveCData* pet, int* out) {
    if (out) std::memset(out, 0, sizeof(int) * SLAVE_EXCHANGE_SLOTS);
    if (!pet || !pet->pBase) return false;
    int found = 0, scan = 0, prev = 0;
    for (const auto& entry : pet->pBase->exchangecost) {
        // Entries with the same base id continue behind the last hit so that no pet is counted
        // twice: with matches at positions 3 and 7, the first entry takes 3 and the second 7. This
        // needs equal base ids to be adjacent in the cost list, because a new id restarts the
        // scan.
        if (entry.second != prev) {
            scan = 0;
            prev = entry.second;
        }
        int hit = -1;
        for (int i = scan; i < pList->nCount; ++i) {
            auto* other = static_cast<SlaveCData*>(pList->pItems[i]);
            if (other != pet && other->baseId == entry.second) {
                hit = i;
                break;
            }
        }
        if (hit < 0) {
            // Further entries for this base id now fail at once, while the loop goes on to fill
            // the slots of other ids.
            scan = pList->nCount;
            continue;
        }
        if (out && entry.first >= 0 && entry.first < SLAVE_EXCHANGE_SLOTS)
            out[entry.first] = int(static_cast<SlaveCData*>(pList->pItems[hit])->id);
        ++found;
        scan = hit + 1;
    }
    return found == int(pet->pBase->exchangecost.size());
}

void SlaveCCenter::Update() {
    // The signed difference keeps the comparison right when the tick counter wraps past zero.
    if (dwReviveTick && int32_t(xnGetTickCount() - dwReviveTick) >= 0) dwReviveTick = 0;
    bool handled = false;
    // Runs backwards so that deleting entry i does not shift the entries still to be visited.
    for (int i = pList->nCount - 1; i >= 0; --i) {
        auto* pet = static_cast<SlaveCData*>(pList->pItems[i]);
        switch (pet->state) {
        case SlaveCData::STATE_ADDED:
        case SlaveCData::STATE_KIND:
            pet->state = SlaveCData::STATE_CLEAN;
            pet->RecalParam();
            byChanged = 1;
            handled = true;
            break;
        case SlaveCData::STATE_CHANGED:
            pet->state = SlaveCData::STATE_CLEAN;
            pet->RecalParam();
            handled = true;
            break;
        case SlaveCData::STATE_REMOVED:
            // The active pointer must go before the pet does, or it would dangle.
            if (pActive == pet) pActive = nullptr;
            pList->Delete(i);
            delete pet;
            byChanged = 1;
            handled = true;
            break;
        default: break;
        }
    }
    // Sorted only after the loop, since moving entries during it would upset the index.
    if (handled) pList->Sort(comparePets);
}

// Reads 89 bytes from off; the caller checks that they are there. State, active flag and map
// object id are not in the record, so a new pet keeps its initial STATE_ADDED.
void SlaveCCenter::_readRecord(PacketReader& r, size_t off, SlaveCData* pet) {
    pet->owner = r.U32(off + 0);
    pet->id = r.U32(off + 4);
    pet->name = r.Text(off + 8, 20);
    pet->baseId = r.I32(off + 28);
    pet->spare = r.U8(off + 32);
    pet->level = r.U8(off + 33);
    pet->variatLv = r.U8(off + 34);
    pet->exp = r.I32(off + 35);
    pet->hp = r.I32(off + 39);
    pet->life = r.I32(off + 43);
    for (int i = 0; i < SlaveCData::ATTR_COUNT; ++i) pet->strengthen[i] = r.I32(off + 47 + 4 * i);
    for (int i = 0; i < SlaveCData::SKILL_SLOTS; ++i) pet->skillIds[i] = r.U16(off + 71 + 2 * i);
    for (int i = 0; i < SlaveCData::SKILL_SLOTS; ++i) pet->skillLvs[i] = r.U8(off + 83 + i);
}

void SlaveCCenter::_updateFromRecord(PacketReader& r, size_t off) {
    SlaveCData* pet = GetSlave(r.U32(off + 4));
    if (!pet) {
        pet = new SlaveCData();
        _readRecord(r, off, pet);
        pList->Add(pet);
        return;
    }
    // A late record must not overwrite the removal mark, or Update would keep the pet.
    if (pet->state == SlaveCData::STATE_REMOVED) return;
    SlaveCData rec;
    _readRecord(r, off, &rec);
    pet->level = rec.level;
    pet->exp = rec.exp;
    pet->spare = rec.spare;
    pet->variatLv = rec.variatLv;
    pet->hp = rec.hp;
    // Wide: the server's values may lie anywhere in 32 bits.
    const long long wide = (long long)rec.life - pet->life;
    // The lower bound is -INT32_MAX, not INT32_MIN, so that -diff below cannot overflow.
    const int diff = int(wide > INT32_MAX ? INT32_MAX : (wide < -INT32_MAX ? -INT32_MAX : wide));
    if (diff > 0) {
        petTip(kTipLifeGain, diff);
    } else if (diff < 0) {
        // Any loss of life is taken as a death: going from 12 to 9 starts the ten-second wait and
        // reports 3 points lost.
        dwReviveTick = xnGetTickCount() + kReviveMs;
        // The box gets the pet's id instead of its pointer, as the pet may be deleted before the
        // player answers.
        if (rec.life <= 0)
            petAsk(kLifeOut, GoMallEvent5, reinterpret_cast<void*>(uintptr_t(pet->id)), 7);
        else
            petTip(kTipDead, -diff);
    }
    pet->life = rec.life;
    std::memcpy(pet->strengthen, rec.strengthen, sizeof pet->strengthen);
    std::memcpy(pet->skillIds, rec.skillIds, sizeof pet->skillIds);
    std::memcpy(pet->skillLvs, rec.skillLvs, sizeof pet->skillLvs);
    pet->name = rec.name;
    pet->state = SlaveCData::STATE_CHANGED;
    // A new base id needs the stronger mark, which makes Update raise byChanged as well.
    if (rec.baseId != pet->baseId) {
        pet->baseId = rec.baseId;
        pet->state = SlaveCData::STATE_KIND;
    }
}

// Naming the pet that is already active switches it off. Id 0 or an unknown id leaves no pet
// active.
void SlaveCCenter::_setActive(uint32_t id, uint32_t mapObjId) {
    if (pActive && pActive->id == id) {
        pActive->active = 0;
        pActive = nullptr;
        return;
    }
    if (pActive) pActive->active = 0;
    pActive = nullptr;
    SlaveCData* pet = GetSlave(id);
    if (!pet) return;
    pet->active = 1;
    pet->mapObjId = mapObjId;
    pActive = pet;
}

// Returns 0 for other groups and for commands not handled here, such as the mount commands of the
// same group. A handled command returns 1 even when its payload is too short and nothing is
// applied.
int SlaveCCenter::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_LIST: {
        // Only the records that lie whole inside the payload.
        uint32_t count = r.U32(0);
        // The size test keeps the subtraction from wrapping on payloads under 4 bytes. With 204
        // bytes, 200 / 89 lets 2 records through, whatever the count says.
        size_t fit = r.Size() >= 4 ? (r.Size() - 4) / kRecordSize : 0;
        if (count > fit) count = uint32_t(fit);
        for (uint32_t i = 0; i < count; ++i) {
            auto* pet = new SlaveCData();
            _readRecord(r, 4 + size_t(i) * kRecordSize, pet);
            pList->Add(pet);
        }
        return 1;
    }
    case CMD_ONE:
        if (r.Has(0, kRecordSize)) _updateFromRecord(r, 0);
        return 1;
    case CMD_EXP: {
        uint32_t id = r.U32(0);
        int32_t exp = r.I32(4);
        uint8_t level = r.U8(8);
        if (r.IsShort()) return 1;
        if (SlaveCData* pet = GetSlave(id)) {
            pet->exp = exp;
            pet->level = level;
            pet->state = SlaveCData::STATE_CHANGED;
        }
        return 1;
    }
    case CMD_REMOVE: {
        uint32_t id = r.U32(0);
        if (r.IsShort()) return 1;
        // Only marked here; the pet stays in the list until the next Update.
        if (SlaveCData* pet = GetSlave(id)) pet->state = SlaveCData::STATE_REMOVED;
        return 1;
    }
    case CMD_ACTIVE: {
        uint32_t id = r.U32(0), obj = r.U32(4);
        if (!r.IsShort()) _setActive(id, obj);
        return 1;
    }
    case CMD_GET_ONE: {
        int32_t baseId = r.I32(0);
        if (r.IsShort()) return 1;
        ShowPetGetMenu* result = pMainMenu ? pMainMenu->pShowPetGetMenu : nullptr;
        if (result) result->ReFreshMenu();
        // Base id 0 means the summon failed: the tip appears and the result window is not opened.
        if (baseId == 0) {
            petTip(kTipGetFail);
            return 1;
        }
        if (SlaveBasic* row = SlaveBaseCfg::GetInstance()->GetBaseInfo(baseId))
            if (result) result->pListResult->Add(row);
        if (result) result->Open();
        return 1;
    }
    case CMD_GET_TEN: {
        // All ten ids must be present, but ids without a base row are skipped, so fewer than ten
        // results may be listed.
        if (!r.Has(0, 4 * kSummonSlots)) return 1;
        ShowPetGetMenu* result = pMainMenu ? pMainMenu->pShowPetGetMenu : nullptr;
        if (!result) return 1;
        result->ReFreshMenu();
        for (int i = 0; i < kSummonSlots; ++i)
            if (SlaveBasic* row = SlaveBaseCfg::GetInstance()->GetBaseInfo(r.I32(4 * i))) result->pListResult->Add(row);
        result->Open();
        return 1;
    }
    default: return 0;
    }
}
