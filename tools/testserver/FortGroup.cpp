#include "FortGroup.h"

#include <ctime>

#include "LineServer.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/FortCenter.h"

namespace {

using FC = FortCenter;

constexpr uint8_t kPlayerGroup = 50;
constexpr uint8_t kOpenManor = 119;
constexpr uint8_t kOpenArena = 78;
constexpr uint32_t kSeedBase = 20031;  // the seed of the plots that grow from the start

std::vector<uint8_t> payloadOf(const PacketWriter& w) {
    return std::vector<uint8_t>(w.Bytes() + ZPACKET_HEAD_SIZE, w.Bytes() + w.TotalSize());
}

int32_t now() { return int32_t(std::time(nullptr)); }

const char kRecordName[] = "\xc1\xd6\xb7\xe7";

} // namespace

uint8_t FortGroup::Group() const { return FC::kGroup; }

FortGroup::Manor& FortGroup::_manor(uint32_t uin) {
    auto it = m_manors.find(uin);
    if (it != m_manors.end()) return it->second;
    Manor& m = m_manors[uin];
    // Two plots planted a while ago, one ripe by now.
    m.seed[0] = m.seed[1] = kSeedBase;
    m.plant[0] = now() - 3600;
    m.plant[1] = now() - 60;
    return m;
}

std::vector<uint8_t> FortGroup::ManorBytes(const Manor& m) {
    PacketWriter w(FC::kGroup, 0, uint16_t(FC::kManorSize));
    w.PutU32(0, m.bought);
    w.PutU32(4, uint32_t(m.exp));
    w.PutU8(8, m.level);
    for (int k = 0; k < MANOR_PLOTS; k++) {
        w.PutU32(9 + 4 * k, uint32_t(m.plant[k]));
        w.PutU32(49 + 4 * k, m.seed[k]);
    }
    return payloadOf(w);
}

std::vector<uint8_t> FortGroup::OwnData(uint32_t uin) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint8_t> out(4 + FC::kManorSize + FC::kWarRankSize, 0);
    PacketWriter head(FC::kGroup, 0, 4);
    head.PutU32(0, uin);
    std::vector<uint8_t> u = payloadOf(head), manor = ManorBytes(_manor(uin));
    std::copy(u.begin(), u.end(), out.begin());
    std::copy(manor.begin(), manor.end(), out.begin() + 4);
    if (!m_ranks.count(uin)) m_ranks[uin] = kStartRank;
    PacketWriter rank(FC::kGroup, 0, uint16_t(FC::kWarRankSize));
    rank.PutU32(0, uint32_t(m_ranks[uin]));
    rank.PutU32(4, 500);
    std::vector<uint8_t> r = payloadOf(rank);
    std::copy(r.begin(), r.end(), out.begin() + 4 + FC::kManorSize);
    return out;
}

std::vector<uint8_t> FortGroup::Entries(const std::vector<uint32_t>& uins, int32_t firstRank) {
    PacketWriter w(FC::kGroup, 0, uint16_t(1 + uins.size() * FC::kEntrySize));
    w.PutU8(0, uint8_t(uins.size()));
    for (size_t i = 0; i < uins.size(); i++) {
        const size_t at = 1 + i * FC::kEntrySize;
        w.PutU32(at, uins[i]);
        w.PutU16(at + 4, uint16_t(firstRank + int32_t(i)));
        // Opponents the server plays itself carry the name "robot".
        w.PutText(at + 6, FC::kEntryNameWidth, uins[i] >= kFriend ? kRecordName : "robot");
        w.PutU8(at + 22, uint8_t(10 + i));
        w.PutU8(at + 23, uint8_t(1 + i % 4));
        w.PutU8(at + 24, uint8_t(i % 2));
        w.PutU32(at + 25, uint32_t(1000 * (10 - int32_t(i))));
    }
    return payloadOf(w);
}

std::vector<uint8_t> FortGroup::Value(uint8_t kind, uint32_t uin, uint8_t plot, int32_t value) {
    PacketWriter w(FC::kGroup, FC::CMD_MANOR_VALUE, 10);
    w.PutU8(0, kind);
    w.PutU32(1, uin);
    w.PutU8(5, plot);
    w.PutU32(6, uint32_t(value));
    return payloadOf(w);
}

ProtocolGroup::Answer FortGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    switch (r.cmd) {
    case FC::CMD_SEED: case FC::CMD_UNLOCK: case FC::CMD_HARVEST: case FC::CMD_HARVEST_ALL: case FC::CMD_CHALLENGE:
    case FC::CMD_ROB: case FC::CMD_ASK_RECORDS: case FC::CMD_WATER: case FC::CMD_ASK_MANOR:
        break;
    default:
        return Answer::Unknown;  // the friends' commands of the group
    }
    if (session.roleId == 0) return Answer::Malformed;
    const uint32_t me = session.roleId;
    PacketReader in(r.payload.data(), r.payload.size());
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Manor& own = _manor(me);
        switch (r.cmd) {
        case FC::CMD_SEED: {
            const uint8_t plot = in.U8(0);
            in.I32(1);
            if (in.IsShort() || plot >= MANOR_PLOTS) return Answer::Malformed;
            own.seed[plot] = kSeedBase + plot % 3;
            own.plant[plot] = now();
            out.push_back({FC::CMD_MANOR_VALUE, Value(FC::VAL_SEED, me, plot, int32_t(own.seed[plot]))});
            out.push_back({FC::CMD_MANOR_VALUE, Value(FC::VAL_PLANT_TIME, me, plot, own.plant[plot])});
            break;
        }
        case FC::CMD_UNLOCK:
            own.bought = (own.bought << 1 | 1) & 7;
            out.push_back({FC::CMD_MANOR_VALUE, Value(FC::VAL_BOUGHT, me, 0, int32_t(own.bought))});
            break;
        case FC::CMD_HARVEST:
        case FC::CMD_HARVEST_ALL: {
            const uint8_t only = r.cmd == FC::CMD_HARVEST ? in.U8(0) : 0;
            if (in.IsShort()) return Answer::Malformed;
            for (uint8_t k = 0; k < MANOR_PLOTS; k++) {
                if ((r.cmd == FC::CMD_HARVEST && k != only) || !own.seed[k]) continue;
                own.seed[k] = 0;
                own.exp += 10;
                out.push_back({FC::CMD_MANOR_VALUE, Value(FC::VAL_SEED, me, k, 0)});
                out.push_back({FC::CMD_MANOR_VALUE, Value(FC::VAL_EFFECT, me, k, 1)});
            }
            out.push_back({FC::CMD_MANOR_VALUE, Value(FC::VAL_EXP, me, 0, own.exp)});
            break;
        }
        case FC::CMD_CHALLENGE: {
            const int32_t rank = in.I32(0);
            if (in.IsShort()) return Answer::Malformed;
            int32_t& mine = m_ranks.emplace(me, kStartRank).first->second;
            if (rank >= 0 && rank < mine) mine = rank;
            PacketWriter w(FC::kGroup, FC::CMD_FIGHT, 5);
            w.PutU8(0, FC::FIGHT_WON);
            w.PutU32(1, uint32_t(mine));
            out.push_back({FC::CMD_FIGHT, payloadOf(w)});
            break;
        }
        case FC::CMD_ROB:
        case FC::CMD_WATER: {
            const uint32_t uin = r.cmd == FC::CMD_ROB ? in.U32(0) : in.U32(1);
            const uint8_t plot = r.cmd == FC::CMD_ROB ? in.U8(4) : in.U8(0);
            if (in.IsShort() || plot >= MANOR_PLOTS) return Answer::Malformed;
            out.push_back({FC::CMD_MANOR_VALUE, r.cmd == FC::CMD_ROB ? Value(FC::VAL_SEED, uin, plot, 0)
                                                                      : Value(FC::VAL_WATERERS, uin, plot, int32_t(me))});
            break;
        }
        case FC::CMD_ASK_RECORDS: {
            PacketWriter w(FC::kGroup, FC::CMD_RECORDS, uint16_t(2 + 2 * FC::kRecordSize));
            w.PutU16(0, 2);
            for (int i = 0; i < 2; i++) {
                const size_t at = 2 + i * FC::kRecordSize;
                w.PutU32(at, kFriend);
                w.PutU16(at + 4, uint16_t(i ? kSeedBase : 0));
                w.PutText(at + 6, FC::kNameWidth, kRecordName);
            }
            out.push_back({FC::CMD_RECORDS, payloadOf(w)});
            break;
        }
        case FC::CMD_ASK_MANOR: {
            const uint32_t uin = in.U32(0);
            if (in.IsShort()) return Answer::Malformed;
            std::vector<uint8_t> p(4, 0);
            for (int b = 0; b < 4; b++) p[b] = uint8_t(uin >> (8 * b));
            const std::vector<uint8_t> manor = ManorBytes(_manor(uin));
            p.insert(p.end(), manor.begin(), manor.end());
            out.push_back({FC::CMD_FRIEND_MANOR, p});
            break;
        }
        default:
            break;
        }
    }
    for (const auto& p : out) line.Send(session, FC::kGroup, p.first, p.second);
    return Answer::Handled;
}

uint8_t FortOpenGroup::Group() const { return kPlayerGroup; }

ProtocolGroup::Answer FortOpenGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != kOpenManor && r.cmd != kOpenArena) return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    if (r.cmd == kOpenManor) {
        line.Send(session, FC::kGroup, FC::CMD_OWN, m_fort.OwnData(session.roleId));
        return Answer::Handled;
    }
    line.Send(session, FC::kGroup, FC::CMD_CHALLENGERS, FortGroup::Entries({1, FortGroup::kFriend, 2}, 10));
    line.Send(session, FC::kGroup, FC::CMD_TOP_TEN, FortGroup::Entries({3, 4, 5, FortGroup::kFriend}, 0));
    return Answer::Handled;
}
