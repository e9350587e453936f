/*
 * Checks the player's pet requests on the client, sends those that pass as group 201 packets, and
 * answers the question boxes that failed checks open. A request on one pet first turns its 1-based
 * position into a record, then tests pet state, limits and cost in order; the first failing test
 * shows a tip or box and ends the request with 0. No pet record is changed here, so a result of 1
 * says that the packet was sent, not that the action succeeded. The box callback that sends a
 * packet itself finds the pet center again through the player record.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/ItemConfig.h"
#include "data/RandNameConfig.h"
#include "data/SlaveBaseCfg.h"
#include "net/PacketWriter.h"
#include "state/BagQuery.h"
#include "state/ClientFlagCenter.h"
#include "state/SlaveCCenter.h"
#include "state/SlavePacket.h"
#include "state/UserData.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/MallMenu.h"
#include "windows/trade/RechargeMenu.h"

namespace SlavePacket {

// The text is formatted here and handed on through "%s", so a percent sign in an inserted value is
// not read as a second format. Results longer than 511 bytes are cut.
void petTip(const char* format, ...) {
    if (!pMainMenu) return;
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    pMainMenu->PopTipMsg("%s", text);
}

// With no main menu the question is dropped and the callback never runs.
void petAsk(const char* text, void (*callback)(void*, int), void* user, unsigned char style) {
    if (pMainMenu) pMainMenu->PopAskMsgBox(text, callback, user, style);
}

} // namespace SlavePacket

namespace {

using namespace SlavePacket;

constexpr int kStrengthenItem = SLAVE_STRENGTHEN_ITEM;
constexpr int kSkillBookType = 4;
constexpr int kFreeSummonFlag = 12;
constexpr uint32_t kLifeGoldMin = 500000;
// Bytes, not characters: a GBK Chinese character takes two, so 4 to 10 bytes are the 2 to 5
// characters the length tip asks for.
constexpr int kNameMin = 4, kNameMax = 10;

// Without a player record both balances read 0, so a check against a positive cost refuses the
// request.
uint32_t gold() { return pChar ? pChar->money : 0; }
uint32_t diamonds() { return pChar ? pChar->rmb : 0; }

void openMall() {
    if (pMainMenu && pMainMenu->pMallMenu) pMainMenu->pMallMenu->Open();
}

void openActivity() {
    if (pMainMenu && pMainMenu->pActivityTab) pMainMenu->pActivityTab->Open(0, -1);
}

// Writes the id block of a 24-byte packet whose first four bytes hold the pet id. Ids go to
// offsets 4, 8, 12 and 16 and the count to 20; with six ids, the first four are written and the
// count says 4.
void packIds(PacketWriter& w, const int* ids, int count) {
    const int n = count < 4 ? count : 4;
    for (int i = 0; i < n; ++i) w.PutU32(4 + 4 * size_t(i), uint32_t(ids[i]));
    w.PutU32(20, uint32_t(n));
}

} // namespace

// Position 1 is pItems[0]. A pet marked removed still occupies its position but is reported as
// missing, so no request can act on it.
SlaveCData* SlaveCCenter::_at(int index) const {
    if (index < 1 || index > pList->nCount) return nullptr;
    auto* pet = static_cast<SlaveCData*>(pList->pItems[index - 1]);
    return pet->state == SlaveCData::STATE_REMOVED ? nullptr : pet;
}

SlaveCData* SlaveCCenter::_checkPet(int index) {
    SlaveCData* pet = _at(index);
    if (!pet) petTip("%s", kTipMissing);
    return pet;
}

// Returns true when the caller must stop. The box carries the pet's id, not its address, so an
// answer given later does not depend on the record still existing.
bool SlaveCCenter::_lifeOut(SlaveCData* pet) {
    if (pet->life > 0) return false;
    petAsk(kLifeOut, GoMallEvent5, reinterpret_cast<void*>(uintptr_t(pet->id)), 7);
    return true;
}

bool SlaveCCenter::_fighting(SlaveCData* pet) {
    if (!pet->active) return false;
    petTip("%s", kTipFighting);
    return true;
}

void SlaveCCenter::_sendId(uint8_t cmd, uint32_t id) {
    PacketWriter w(kGroup, cmd, 4);
    w.PutU32(0, id);
    SendPacket(w.Packet());
}

int SlaveCCenter::RequestActiveSlave(int index) {
    SlaveCData* pet = _checkPet(index);
    if (!pet) return 0;
    // A dead active pet blocks sending out any pet, not just itself, until its hp is above 0
    // again.
    if (pActive && pActive->hp <= 0) {
        petTip("%s", kTipReviving);
        return 0;
    }
    if (_lifeOut(pet)) return 0;
    _sendId(CMD_FIGHT, pet->id);
    return 1;
}

// Does not call _lifeOut, because a pet with no life left is exactly one this request must accept.
// Life 249 still passes, 250 is refused.
int SlaveCCenter::RequestRivive(int index) {
    SlaveCData* pet = _checkPet(index);
    if (!pet) return 0;
    if (pet->life >= kMaxLife) {
        petTip("%s", kTipLifeFull);
        return 0;
    }
    if (BagQuery::Count(kLifeItem) < 1) {
        char text[512];
        snprintf(text, sizeof text, kLifeItemBox, ItemConfig::NameOf(kLifeItem));
        petAsk(text, GoMallEvent5, reinterpret_cast<void*>(uintptr_t(pet->id)), 7);
        return 0;
    }
    _sendId(CMD_LIFE, pet->id);
    return 1;
}

int SlaveCCenter::RequestChangeName(int index, char* name) {
    SlaveCData* pet = _checkPet(index);
    if (!pet || _lifeOut(pet)) return 0;
    if (pet->active) {
        petTip("%s", kTipRenameFight);
        return 0;
    }
    if (!name || !name[0]) {
        petTip("%s", kTipNoName);
        return 0;
    }
    // Reading stops after 11 bytes, which is enough to tell that a name is too long without
    // scanning the rest of it.
    const size_t len = strnlen(name, kNameMax + 1);
    if (len < size_t(kNameMin) || len > size_t(kNameMax)) {
        petTip("%s", kTipNameLen);
        return 0;
    }
    RandNameConfig* names = RandNameConfig::GetInstance();
    if (names && names->CheckForbid(name)) {
        petTip("%s", kTipNameBad);
        return 0;
    }
    PacketWriter w(kGroup, CMD_RENAME, 24);
    w.PutU32(0, pet->id);
    w.PutText(4, 20, name);
    SendPacket(w.Packet());
    return 1;
}

int SlaveCCenter::RequestRelease(int index) {
    SlaveCData* pet = _checkPet(index);
    if (!pet || _fighting(pet)) return 0;
    _sendId(CMD_RELEASE, pet->id);
    return 1;
}

// The pet must have life left and not be fighting; then the bag item must be of the skill book
// type. The packet names the item by the index passed in.
int SlaveCCenter::RequestLearnSkill(int index, int item) {
    SlaveCData* pet = _checkPet(index);
    if (!pet || _lifeOut(pet) || _fighting(pet)) return 0;
    if (BagQuery::TypeOf(item) != kSkillBookType) {
        petAsk(kBookMissing, PetGoMallEvent, nullptr, 5);
        return 0;
    }
    PacketWriter w(kGroup, CMD_LEARN, 8);
    w.PutU32(0, pet->id);
    w.PutU32(4, uint32_t(item));
    SendPacket(w.Packet());
    return 1;
}

int SlaveCCenter::RequestStrengthen(int index, unsigned char k) {
    // An attribute outside 0..5 or a pet without a kind is refused as a missing pet.
    SlaveCData* pet = k < SlaveCData::ATTR_COUNT ? _at(index) : nullptr;
    if (!pet || !pet->pBase) {
        petTip("%s", kTipMissing);
        return 0;
    }
    if (_lifeOut(pet) || _fighting(pet)) return 0;
    // k was checked against ATTR_COUNT above, before it is used as an index here.
    if (pet->strengthen[k] >= SLAVE_STRENGTHEN_MAX) {
        petTip("%s", kTipStrMax);
        return 0;
    }
    SlaveStrengthenCfg* cfg = SlaveStrengthenCfg::GetInstance();
    // Costs and needs come from the row of the level to be reached: at strengthening 3 the row for
    // 4 is read.
    SlaveStrengthen* row = cfg ? cfg->GetBase(k, pet->strengthen[k] + 1) : nullptr;
    if (!row) {
        // The table ends before the top level: nothing more to strengthen to.
        petTip("%s", kTipStrMax);
        return 0;
    }
    if (pet->pBase->exchangelv < row->paramlvneed) {
        petTip(kTipStage, row->paramlvneed);
        return 0;
    }
    // A negative cost counts as 0; cast directly, -1 would become 4294967295 and refuse everybody.
    if (gold() < uint32_t(row->paramgoldneed < 0 ? 0 : row->paramgoldneed)) {
        petTip("%s", kTipGold);
        return 0;
    }
    if (BagQuery::Count(kStrengthenItem) < row->paramcostneed) {
        char text[512];
        snprintf(text, sizeof text, kStrItem, ItemConfig::NameOf(kStrengthenItem));
        petAsk(text, GoMallEvent2, nullptr, 5);
        return 0;
    }
    PacketWriter w(kGroup, CMD_STRENGTHEN, 5);
    w.PutU32(0, pet->id);
    w.PutU8(4, k);
    SendPacket(w.Packet());
    return 1;
}

// Tests level, stage, gold and material pets in that order. The evolution stage must be below 3
// before the cost is worked out from it.
int SlaveCCenter::RequestExchange(int index) {
    SlaveCData* pet = _at(index);
    if (!pet || !pet->pBase) {
        petTip("%s", kTipMissing);
        return 0;
    }
    if (_lifeOut(pet) || _fighting(pet)) return 0;
    if (pet->level < pet->pBase->lvlimit) {
        petTip(kTipLevel, int(pet->pBase->lvlimit));
        return 0;
    }
    if (pet->pBase->exchangelv >= 3) {
        petTip("%s", kTipTopStage);
        return 0;
    }
    // The price doubles with each stage: 1000000 at stage 0, 2000000 at stage 1, 4000000 at stage
    // 2.
    const uint32_t cost = 1000000u << pet->pBase->exchangelv;
    if (gold() < cost) {
        petTip("%s", kTipGold);
        return 0;
    }
    // Filled by the material check but used no further; the packet carries only the evolving pet's
    // id.
    int ids[SLAVE_EXCHANGE_SLOTS];
    if (!CheckExcEnough(pet, ids)) {
        petTip("%s", kTipMaterial);
        return 0;
    }
    _sendId(CMD_EXCHANGE, pet->id);
    return 1;
}

int SlaveCCenter::RequestVariat(int index, int* ids, int count) {
    SlaveCData* pet = _checkPet(index);
    if (!pet || _lifeOut(pet) || _fighting(pet)) return 0;
    SlaveVariatCfg* cfg = SlaveVariatCfg::GetInstance();
    if (!cfg || pet->variatLv >= cfg->GetMaxLv()) {
        petTip("%s", kTipVarMax);
        return 0;
    }
    if (count <= 0 || !ids) {
        petTip("%s", kTipVarNone);
        return 0;
    }
    // Like strengthening, the cost is that of the next level, so variation 0 reads row 1.
    SlaveVariat* row = cfg->GetBase(uint8_t(pet->variatLv + 1));
    if (!row) {
        petTip("%s", kTipVarCannot);
        return 0;
    }
    if (gold() < uint32_t(row->goldcost < 0 ? 0 : row->goldcost)) {
        petTip("%s", kTipGold);
        return 0;
    }
    PacketWriter w(kGroup, CMD_VARIAT, 24);
    w.PutU32(0, pet->id);
    packIds(w, ids, count);
    SendPacket(w.Packet());
    return 1;
}

// Kind 1 is paid in gold and limited per day, kinds 2 and 3 cost diamonds.
int SlaveCCenter::RequestGetPet(int kind) {
    const uint32_t today = pChar ? pChar->petsToday : 0;
    if (kind == 1 && today >= uint32_t(kSummonsPerDay)) {
        petTip("%s", kTipSummonDone);
        return 0;
    }
    const bool freeUsed = pChar && pChar->flagCenter && pChar->flagCenter->GetFlag(kFreeSummonFlag);
    // Too little gold refuses kind 1 only once the free summon flag is set: with 5000 gold and the
    // flag clear, the request is still sent.
    if (kind == 1 && gold() < 10000 && freeUsed) {
        petTip("%s", kTipGold);
        return 0;
    }
    if ((kind == 2 && diamonds() < 50) || (kind == 3 && diamonds() < 100)) {
        petAsk(kRecharge, RechargeReturn1Event, nullptr, 3);
        return 0;
    }
    PacketWriter w(kGroup, CMD_GET_PET, 4);
    w.PutU32(0, uint32_t(kind));
    SendPacket(w.Packet());
    return 1;
}

int SlaveCCenter::RequestQuickGetPet(int kind) {
    // Ten summons would use up the whole daily limit of ten, so a single one made today already
    // rules them out.
    if (kind == 1 && pChar && pChar->petsToday >= 1) {
        petTip("%s", kTipSummonLeft);
        return 0;
    }
    if (kind == 1 && gold() < 100000) {
        petTip("%s", kTipGold);
        return 0;
    }
    if ((kind == 2 && diamonds() < 400) || (kind == 3 && diamonds() < 800)) {
        petAsk(kRecharge, RechargeReturn1Event, nullptr, 3);
        return 0;
    }
    // The effect starts when the request goes out, without waiting for the server's reply.
    if (pMainMenu) pMainMenu->PlayEffect(kSummonEffect);
    PacketWriter w(kGroup, CMD_QUICK_GET, 4);
    w.PutU32(0, uint32_t(kind));
    SendPacket(w.Packet());
    return 1;
}

// Button 1 opens the mall; another answer pays gold for life. Gold is tested at the moment of the
// answer, since it may have changed while the box was open, and exactly 500000 is enough.
void SlaveCCenter::GoMallEvent5(void* user, int button) {
    if (button == 1) {
        openMall();
        return;
    }
    if (gold() < kLifeGoldMin) {
        petTip("%s", kTipGold50w);
        return;
    }
    // Turns the user value back into the pet id that the box was given.
    if (pChar && pChar->slaveCenter) pChar->slaveCenter->_sendId(CMD_LIFE_GOLD, uint32_t(uintptr_t(user)));
}

// An answer other than button 1 leads to the activity window, the other source of the item that
// the box text names.
void SlaveCCenter::PetGoMallEvent(void*, int button) {
    if (button == 1)
        openMall();
    else
        openActivity();
}

void SlaveCCenter::GoMallEvent2(void* user, int button) { PetGoMallEvent(user, button); }

void SlaveCCenter::RechargeReturn1Event(void*, int button) {
    if (button == 1 && pMainMenu && pMainMenu->pRechargeMenu) pMainMenu->pRechargeMenu->OpenForm(2);
}
