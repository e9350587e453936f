#include "PetGroup.h"

#include "LineServer.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/SlavePacket.h"

namespace {

namespace SP = SlavePacket;

// GBK: "小火狐", "黄骠马".
const char kFoxName[] = "\xd0\xa1\xbb\xf0\xba\xfc";
const char kHorseName[] = "\xbb\xc6\xe6\xe2\xc2\xed";

constexpr int32_t kFoxHp = 300;
constexpr int32_t kFoxLife = 100;

std::vector<uint8_t> payloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

// Pets and mounts of a role: ids that no other role's share.
uint32_t petId(uint32_t role) { return role * 10u + 1u; }
uint32_t horseId(uint32_t role) { return role * 10u + 2u; }

} // namespace

uint8_t PetGroup::Group() const { return SP::kGroup; }

ProtocolGroup::Answer PetGroup::OnRequest(LineServer&, Session&, const FakeGameServer::Request&) {
    return Answer::Unknown;
}

std::vector<uint8_t> PetGroup::PetRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                         uint8_t level, int32_t hp, int32_t life) {
    PacketWriter w(SP::kGroup, SP::CMD_ONE, uint16_t(SP::kPetRecordSize));
    w.PutU32(0, owner);
    w.PutU32(4, id);
    w.PutText(8, 20, name.c_str());
    w.PutU32(28, uint32_t(base));
    w.PutU8(33, level);
    w.PutU32(39, uint32_t(hp));
    w.PutU32(43, uint32_t(life));
    return payloadOf(w);
}

std::vector<uint8_t> PetGroup::HorseRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                           uint8_t level) {
    PacketWriter w(SP::kGroup, SP::CMD_HORSE_ONE, uint16_t(SP::kHorseRecordSize));
    w.PutU32(0, owner);
    w.PutU32(4, id);
    w.PutText(8, 20, name.c_str());
    w.PutU32(28, uint32_t(base));
    w.PutU8(33, level);
    return payloadOf(w);
}

std::vector<uint8_t> PetGroup::List(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out(4, 0);
    const uint32_t n = uint32_t(records.size());
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(n >> (8 * i));
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

void PetGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    line.Send(session, SP::kGroup, SP::CMD_LIST,
              List({PetRecord(role.id, petId(role.id), kFoxName, kFirstPetBase, 1, kFoxHp, kFoxLife)}));
    line.Send(session, SP::kGroup, SP::CMD_HORSE_LIST,
              List({HorseRecord(role.id, horseId(role.id), kHorseName, kFirstHorseBase, 1)}));
    PacketWriter wear(SP::kGroup, SP::CMD_HORSE_EQUIP, 5);
    wear.PutU32(0, horseId(role.id));
    wear.PutU8(4, 0);
    line.Send(session, SP::kGroup, SP::CMD_HORSE_EQUIP, payloadOf(wear));
}
