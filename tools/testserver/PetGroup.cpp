/*
 * Keeps the pets and mounts of each entered role in memory and answers the requests that change
 * them. Entry loads the role's stable from the store, or deals and saves a first one, puts it in
 * the map by role id and sends it as lists. A later request finds it there, so one that comes
 * before entry is refused. Requests run under one mutex and go by command number to the pet or the
 * mount handler, which changes the stable in place and sends the result; a handled request is then
 * saved.
 */
#include "PetGroup.h"

#include <algorithm>

#include "LineServer.h"
#include "data/HorseBaseCfg.h"
#include "ServerWorld.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"
#include "state/SlavePacket.h"

namespace {

namespace SP = SlavePacket;

// GBK: "小火狐", "黄骠马".
const char kFoxName[] = "\xd0\xa1\xbb\xf0\xba\xfc";  // 小火狐
const char kHorseName[] = "\xbb\xc6\xe6\xe2\xc2\xed";  // 黄驸马

constexpr int32_t kFoxHp = 300;
constexpr int32_t kFoxLife = 100;
constexpr int32_t kMaxLife = 250;
constexpr int32_t kLifeGain = 50;
constexpr int kSummonTen = 10;
constexpr int kHorseLevelCap = 80;
constexpr int32_t kDevourExp = 100;
constexpr int32_t kDevourPotential = 100;
constexpr int32_t kStartPotential = 30;

std::vector<uint8_t> idPayload(uint32_t id) {
    PacketWriter w(SP::kGroup, 0, 4);
    w.PutU32(0, id);
    return payloadOf(w);
}

// Pets and mounts of a role: ids that no other role's share.
uint32_t petId(uint32_t role) { return role * 10u + 1u; }
uint32_t horseId(uint32_t role) { return role * 10u + 2u; }
// The counter is raised before use, so with next at 0 role 7 gets 7101. The counter is part of the
// stable and moves on with it.
uint32_t newId(uint32_t role, uint32_t& next) { return role * 1000u + 100u + ++next; }

// The summoned kind of a summon kind: gold, diamonds, more diamonds.
int32_t summonBase(int kind, int n) { return kind == 1 ? 3 : (kind == 2 ? (n % 2 ? 3 : 1) : 2); }

// The pointer leads into the vector itself, so it must be looked up again after anything is erased
// or added. Null means that no entry has the id.
template <class T>
T* findId(std::vector<T>& list, uint32_t id) {
    for (T& t : list)
        if (t.id == id) return &t;
    return nullptr;
}

// Pets and mounts share their identity and the head of their record.
template <class T>
T named(uint32_t id, const std::string& name, int32_t base, uint8_t level) {
    T t;
    t.id = id;
    t.name = name;
    t.base = base;
    t.level = level;
    return t;
}

// Fills the first 34 bytes that both records share: owner, id, 20 bytes of name, base and, at 33,
// the level. Byte 32 is not written here. The fields of each kind follow from 34.
template <class T>
void putHead(PacketWriter& w, uint32_t owner, const T& t) {
    w.PutU32(0, owner);
    w.PutU32(4, t.id);
    w.PutText(8, 20, t.name.c_str());
    w.PutU32(28, uint32_t(t.base));
    w.PutU8(33, t.level);
}

void sendWear(LineServer& line, Session& session, uint32_t id) {
    PacketWriter w(SP::kGroup, SP::CMD_HORSE_EQUIP, 5);
    w.PutU32(0, id);
    w.PutU8(4, 0);
    line.Send(session, SP::kGroup, SP::CMD_HORSE_EQUIP, payloadOf(w));
}

// Returns false for an id that is not in the list, which lets callers pass unknown or repeated ids
// and count only real removals.
template <class T>
bool eraseId(std::vector<T>& list, uint32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const T& t) { return t.id == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

} // namespace

uint8_t PetGroup::Group() const { return SP::kGroup; }

std::vector<uint8_t> PetGroup::PetRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                         uint8_t level, int32_t hp, int32_t life) {
    // The fields that are not passed, such as skills and strengthening, keep the defaults of Pet.
    Pet pet = named<Pet>(id, name, base, level);
    pet.hp = hp;
    pet.life = life;
    return PetRecord(owner, pet);
}

// The fields run without gaps from 34 to the last skill level at 88, so the record size must cover
// at least 89 bytes. The six skills and their six levels are parallel arrays.
std::vector<uint8_t> PetGroup::PetRecord(uint32_t owner, const Pet& pet) {
    PacketWriter w(SP::kGroup, SP::CMD_ONE, uint16_t(SP::kPetRecordSize));
    putHead(w, owner, pet);
    w.PutU8(34, pet.variat);
    w.PutU32(35, uint32_t(pet.exp));
    w.PutU32(39, uint32_t(pet.hp));
    w.PutU32(43, uint32_t(pet.life));
    for (int i = 0; i < 6; ++i) w.PutU32(47 + 4 * size_t(i), uint32_t(pet.strengthen[i]));
    for (int i = 0; i < 6; ++i) w.PutU16(71 + 2 * size_t(i), pet.skills[i]);
    for (int i = 0; i < 6; ++i) w.PutU8(83 + size_t(i), pet.skillLvs[i]);
    return payloadOf(w);
}

std::vector<uint8_t> PetGroup::HorseRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                           uint8_t level) {
    return HorseRecord(owner, named<Horse>(id, name, base, level));
}

std::vector<uint8_t> PetGroup::HorseRecord(uint32_t owner, const Horse& horse) {
    PacketWriter w(SP::kGroup, SP::CMD_HORSE_ONE, uint16_t(SP::kHorseRecordSize));
    putHead(w, owner, horse);
    w.PutU32(34, uint32_t(horse.exp));
    w.PutU32(38, uint32_t(horse.devour));
    // Seven values: the six attributes and, at index 6, the potential that cultivation spends and
    // devouring adds to. They end at byte 69.
    for (int i = 0; i < 7; ++i) w.PutU32(42 + 4 * size_t(i), uint32_t(horse.cult[i]));
    return payloadOf(w);
}

std::vector<uint8_t> PetGroup::List(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out(4, 0);
    const uint32_t n = uint32_t(records.size());
    // The count goes out with its low byte first: two records give 02 00 00 00.
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(n >> (8 * i));
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// The ids follow from the role alone: role 7 gets pet 71 and mount 72. The mount is marked as worn
// by its id, so worn must match an entry of horses.
TestStore::Stable PetGroup::StartingStable(uint32_t role) {
    TestStore::Stable s;
    Pet fox;
    fox.id = petId(role);
    fox.name = kFoxName;
    fox.base = kFirstPetBase;
    fox.hp = kFoxHp;
    fox.life = kFoxLife;
    Horse horse;
    horse.id = horseId(role);
    horse.name = kHorseName;
    horse.base = kFirstHorseBase;
    horse.cult[6] = kStartPotential;
    s.pets.push_back(fox);
    s.horses.push_back(horse);
    s.worn = horse.id;
    return s;
}

// Only builds the mount; the stable is read for its size and stays unchanged, so adding and saving
// the result is up to the caller.
PetGroup::Horse PetGroup::KeptMount(uint32_t role, const TestStore::Stable& stable, int32_t base) {
    Horse horse;
    horse.id = role * 1000u + 900u + uint32_t(stable.horses.size());
    horse.base = base;
    const HorseBaseCfg* table = HorseBaseCfg::GetInstance();
    const HorseBasic* basic = table ? const_cast<HorseBaseCfg*>(table)->GetBasic(base) : nullptr;
    // The name is cut before "//"; without that mark find gives npos and substr keeps the whole
    // name. When the table or the base is missing, the first mount's name is used.
    horse.name = basic ? basic->name.substr(0, basic->name.find("//")) : kHorseName;
    horse.cult[6] = kStartPotential;
    return horse;
}

void PetGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    TestStore& store = line.World().Store();
    Stable s;
    if (!store.FindStable(role.id, &s)) {
        // Dealt once.
        static_cast<TestStore::Stable&>(s) = StartingStable(role.id);
        store.SaveStable(role.id, s);
    }
    std::vector<std::vector<uint8_t>> pets, horses;
    for (const Pet& p : s.pets) pets.push_back(PetRecord(role.id, p));
    for (const Horse& h : s.horses) horses.push_back(HorseRecord(role.id, h));
    {
        // A new entry replaces the whole stable, and active starts at 0 again, so no pet counts as
        // fighting afterwards. The lock covers just the map, since the lists below were built from
        // the local copy.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stables[role.id] = s;
    }
    line.Send(session, SP::kGroup, SP::CMD_LIST, List(pets));
    line.Send(session, SP::kGroup, SP::CMD_HORSE_LIST, List(horses));
    if (s.worn) sendWear(line, session, s.worn);
    PacketWriter flag(PlayerPacket::kGroup, PlayerPacket::CMD_ONE_FLAG, 6);
    flag.PutU16(0, kOpenFlag);
    flag.PutU32(2, 2);
    line.Send(session, PlayerPacket::kGroup, PlayerPacket::CMD_ONE_FLAG, payloadOf(flag));
}

ProtocolGroup::Answer PetGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    // Held through the handler and the save, because both work on a reference into the map. The
    // handlers therefore must not lock it again.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_stables.find(session.roleId);
    const bool horse = r.cmd >= SP::CMD_HORSE_FEED && r.cmd <= SP::CMD_HORSE_WEAR;
    // The range also takes in three numbers that the server itself sends as answers; they are cut
    // out and end as Unknown. This test comes before the one for a stable, so that commands of no
    // concern here are Unknown even without a role.
    const bool pet = r.cmd >= SP::CMD_STRENGTHEN && r.cmd <= SP::CMD_LIFE_GOLD && r.cmd != SP::CMD_ACTIVE &&
                     r.cmd != SP::CMD_GET_ONE && r.cmd != SP::CMD_GET_TEN;
    if (!horse && !pet) return Answer::Unknown;
    if (found == m_stables.end() || session.roleId == 0) return Answer::Malformed;
    const Answer answer = horse ? _horse(line, session, found->second, r) : _pet(line, session, found->second, r);
    // Written at once: what the player did stays done whenever the server stops.
    if (answer == Answer::Handled) line.World().Store().SaveStable(session.roleId, found->second);
    return answer;
}

ProtocolGroup::Answer PetGroup::_pet(LineServer& line, Session& session, Stable& s, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    const uint32_t owner = session.roleId;
    auto sendPet = [&](const Pet& p) { line.Send(session, SP::kGroup, SP::CMD_ONE, PetRecord(owner, p)); };
    // Takes the id by value, as a caller may pass the id field of the very pet that is erased.
    // Erasing shifts the later pets, so pointers into s.pets are stale after a removal. A fighting
    // pet that goes also clears active.
    auto removePet = [&](uint32_t id) {
        if (!eraseId(s.pets, id)) return;
        if (s.active == id) s.active = 0;
        line.Send(session, SP::kGroup, SP::CMD_REMOVE, idPayload(id));
    };
    // The summons are handled before the pet lookup because their payload starts with a kind, not
    // with a pet's id.
    if (r.cmd == SP::CMD_GET_PET || r.cmd == SP::CMD_QUICK_GET) {
        const int kind = int(in.I32(0));
        if (in.IsShort() || kind < 1 || kind > 3) return Answer::Malformed;
        const int n = r.cmd == SP::CMD_GET_PET ? 1 : kSummonTen;
        PacketWriter got(SP::kGroup, n == 1 ? SP::CMD_GET_ONE : SP::CMD_GET_TEN, uint16_t(4 * n));
        // Each new pet goes out as a full record, and the closing answer lists just the bases,
        // four bytes each. Ten of kind 2 give the bases 1, 3, 1, 3 and so on, while a single one
        // gives 1.
        for (int i = 0; i < n; ++i) {
            Pet p;
            p.id = newId(owner, s.nextId);
            p.base = summonBase(kind, i);
            p.name = kFoxName;
            p.hp = kFoxHp;
            p.life = kFoxLife;
            s.pets.push_back(p);
            sendPet(p);
            got.PutU32(4 * size_t(i), uint32_t(p.base));
        }
        line.Send(session, SP::kGroup, n == 1 ? SP::CMD_GET_ONE : SP::CMD_GET_TEN, payloadOf(got));
        return Answer::Handled;
    }
    Pet* p = findId(s.pets, in.U32(0));
    if (in.IsShort() || !p) return Answer::Malformed;
    switch (r.cmd) {
    case SP::CMD_FIGHT: {
        // The same pet again calls it back; the client toggles on the same answer.
        s.active = s.active == p->id ? 0 : p->id;
        PacketWriter w(SP::kGroup, SP::CMD_ACTIVE, 8);
        w.PutU32(0, p->id);
        line.Send(session, SP::kGroup, SP::CMD_ACTIVE, payloadOf(w));
        return Answer::Handled;
    }
    case SP::CMD_RELEASE:
        // The fighting pet has to be called back before it can be released.
        if (s.active == p->id) return Answer::Malformed;
        removePet(p->id);
        return Answer::Handled;
    case SP::CMD_RENAME: {
        const std::string name = in.Text(4, 20);
        if (in.IsShort() || name.empty()) return Answer::Malformed;
        p->name = name;
        sendPet(*p);
        return Answer::Handled;
    }
    case SP::CMD_LEARN: {
        // The value is not used; it is read so that the length check covers these four bytes.
        in.U32(4);
        if (in.IsShort()) return Answer::Malformed;
        // The slot is chosen in three steps: the one that already holds the skill, else the first
        // empty one, else the first slot, whose skill is replaced. Reading the book a second time
        // thus raises the level in the same slot.
        uint16_t* slot = std::find(p->skills, p->skills + 6, kLearnedSkill);
        if (slot == p->skills + 6) slot = std::find(p->skills, p->skills + 6, uint16_t(0));
        if (slot == p->skills + 6) slot = p->skills;
        *slot = kLearnedSkill;
        uint8_t& lv = p->skillLvs[slot - p->skills];
        // The level is a single byte, and stopping at 255 keeps it from wrapping to 0.
        if (lv < 255) ++lv;
        sendPet(*p);
        return Answer::Handled;
    }
    case SP::CMD_STRENGTHEN: {
        const uint8_t attr = in.U8(4);
        // The attribute indexes an array of six, so it is checked before the write.
        if (in.IsShort() || attr >= 6) return Answer::Malformed;
        ++p->strengthen[attr];
        sendPet(*p);
        return Answer::Handled;
    }
    case SP::CMD_EXCHANGE: {
        if (p->base != kFirstPetBase) return Answer::Malformed;
        // The id is kept because removing the material can move this pet within the vector; p is
        // looked up again before it is changed.
        const uint32_t self = p->id;
        auto material = std::find_if(s.pets.begin(), s.pets.end(),
                                     [self](const Pet& o) { return o.id != self && o.base == kEvolveMaterial; });
        if (material == s.pets.end()) return Answer::Malformed;
        const uint32_t used = material->id;
        removePet(used);
        p = findId(s.pets, self);
        p->base = kEvolvedBase;
        sendPet(*p);
        return Answer::Handled;
    }
    case SP::CMD_VARIAT: {
        // The count stands behind four fixed id places at 4, 8, 12 and 16, so it is at 20 however
        // many are filled. The limit of 4 keeps the loop from reading the count as an id.
        const uint32_t count = in.U32(20);
        if (in.IsShort() || count == 0 || count > 4) return Answer::Malformed;
        const uint32_t self = p->id;
        // The pet's own id is skipped, so the lookup after the loop still finds it. Ids that are
        // unknown or repeated remove nothing.
        for (uint32_t i = 0; i < count; ++i)
            if (in.U32(4 + 4 * i) != self) removePet(in.U32(4 + 4 * i));
        p = findId(s.pets, self);
        ++p->variat;
        sendPet(*p);
        return Answer::Handled;
    }
    case SP::CMD_LIFE:
    case SP::CMD_LIFE_GOLD:
        // A life of 100 becomes 150, and 230 stops at 250. A pet without hit points also gets its
        // full 300 back.
        p->life = std::min(kMaxLife, p->life + kLifeGain);
        if (p->hp <= 0) p->hp = kFoxHp;
        sendPet(*p);
        return Answer::Handled;
    default: return Answer::Unknown;
    }
}

ProtocolGroup::Answer PetGroup::_horse(LineServer& line, Session& session, Stable& s, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    const uint32_t owner = session.roleId;
    auto sendHorse = [&](const Horse& h) { line.Send(session, SP::kGroup, SP::CMD_HORSE_ONE, HorseRecord(owner, h)); };
    auto sendCult = [&](const Horse& h) {
        PacketWriter w(SP::kGroup, SP::CMD_HORSE_CULT, 32);
        w.PutU32(0, h.id);
        for (int i = 0; i < 7; ++i) w.PutU32(4 + 4 * size_t(i), uint32_t(h.pending[i]));
        line.Send(session, SP::kGroup, SP::CMD_HORSE_CULT, payloadOf(w));
    };
    auto grow = [&](Horse& h, int64_t add) {
        // Counted in 64 bits, since a feed count near the 32-bit limit times 20 would overflow.
        // Each level takes 50 times its square: 300 added at level 1 with nothing saved uses 50
        // and 200 and ends at level 3 with 50 left.
        int64_t exp = h.exp + add;
        while (h.level < kHorseLevelCap && exp >= HorseLevelExp(h.level)) exp -= HorseLevelExp(h.level++);
        // Below the level cap the loop has already left less than a full level. At level 80 this
        // holds the experience at 320000, which fits the 32-bit field.
        h.exp = int32_t(std::min<int64_t>(exp, HorseLevelExp(h.level)));
        PacketWriter w(SP::kGroup, SP::CMD_HORSE_EXP, 9);
        w.PutU32(0, h.id);
        w.PutU32(4, uint32_t(h.exp));
        w.PutU8(8, h.level);
        line.Send(session, SP::kGroup, SP::CMD_HORSE_EXP, payloadOf(w));
    };
    // Handled before the mount lookup because the payload is a single on or off byte; the mount
    // meant is the worn one, so there must be one.
    if (r.cmd == SP::CMD_HORSE_RIDE) {
        const uint8_t ride = in.U8(0);
        if (in.IsShort() || s.worn == 0) return Answer::Malformed;
        PacketWriter w(SP::kGroup, SP::CMD_HORSE_RIDING, 1);
        w.PutU8(0, ride ? 1 : 0);
        line.Send(session, SP::kGroup, SP::CMD_HORSE_RIDING, payloadOf(w));
        return Answer::Handled;
    }
    Horse* h = findId(s.horses, in.U32(0));
    if (in.IsShort() || !h) return Answer::Malformed;
    switch (r.cmd) {
    case SP::CMD_HORSE_WEAR: {
        // The worn mount again takes it off.
        s.worn = s.worn == h->id ? 0 : h->id;
        sendWear(line, session, h->id);
        return Answer::Handled;
    }
    case SP::CMD_HORSE_FREE: {
        // Together with the same test in devouring, this keeps worn from naming a mount that was
        // erased.
        if (s.worn == h->id) return Answer::Malformed;
        const uint32_t id = h->id;
        eraseId(s.horses, id);
        line.Send(session, SP::kGroup, SP::CMD_HORSE_REMOVE, idPayload(id));
        return Answer::Handled;
    }
    case SP::CMD_HORSE_FEED: {
        const uint8_t big = in.U8(4);
        const int32_t count = in.I32(5);
        if (in.IsShort() || count <= 0) return Answer::Malformed;
        // Ten of the big food give 200 experience, ten of the small one 50.
        grow(*h, int64_t(count) * (big ? 20 : 5));
        return Answer::Handled;
    }
    case SP::CMD_HORSE_TRAIN: {
        const uint8_t mode = in.U8(4);
        // The seventh pending value marks an offer that waits for an answer; until it is kept or
        // dropped, another training is refused.
        if (in.IsShort() || mode > 3 || h->pending[6]) return Answer::Malformed;
        // Each attribute in turn rises or falls a little; the larger modes move more.
        const int step = mode >= 2 ? 10 : 1;
        // At level 1 with nextId 0 and mode 0 the changes are 0, 2, -3, 0, 5, -6; modes 2 and 3
        // make them ten times as large. Raising nextId afterwards shifts the pattern for the next
        // training.
        for (int i = 0; i < 6; ++i) h->pending[i] = ((h->level + i + s.nextId) % 3 - 1) * step * (i + 1);
        h->pending[6] = 1;
        // Remembered because the potential is charged only when the offer is kept, and that
        // request does not carry the mode.
        s.mode = mode;
        ++s.nextId;
        sendCult(*h);
        return Answer::Handled;
    }
    case SP::CMD_HORSE_ANSWER: {
        const uint8_t keep = in.U8(4);
        if (in.IsShort() || !h->pending[6]) return Answer::Malformed;
        if (keep) {
            for (int i = 0; i < 6; ++i) h->cult[i] += h->pending[i];
            // Keeping costs 10 potential for the larger modes and 1 otherwise, never going below
            // 0; dropping the offer costs nothing.
            h->cult[6] = std::max(0, h->cult[6] - (s.mode >= 2 ? 10 : 1));
        }
        // Clears the marker at index 6 along with the changes, which opens the way for the next
        // training.
        for (int32_t& v : h->pending) v = 0;
        sendCult(*h);
        sendHorse(*h);
        return Answer::Handled;
    }
    case SP::CMD_HORSE_EAT: {
        const uint32_t count = in.U32(20);
        if (in.IsShort() || count == 0 || count > 4) return Answer::Malformed;
        const uint32_t self = h->id;
        int eaten = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t id = in.U32(4 + 4 * i);
            // The mount itself and the worn one are passed over, and an id sent twice is erased
            // and counted once.
            if (id == self || id == s.worn || !eraseId(s.horses, id)) continue;
            line.Send(session, SP::kGroup, SP::CMD_HORSE_REMOVE, idPayload(id));
            ++eaten;
        }
        // The erasures may have moved this mount, so the old pointer cannot be used any more.
        h = findId(s.horses, self);
        h->devour += eaten * kDevourPotential;
        h->cult[6] += eaten * kDevourPotential;
        // The record goes out before grow, which then sends the new experience and level in a
        // packet of its own. Two mounts eaten at level 1 with no experience add 200: level 2 with
        // 150 left.
        sendHorse(*h);
        grow(*h, int64_t(eaten) * kDevourExp);
        return Answer::Handled;
    }
    default: return Answer::Unknown;
    }
}
