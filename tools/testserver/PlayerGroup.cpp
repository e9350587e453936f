/*
 * Builds and sends the state a client needs as its role enters the game. OnEntered gathers the
 * worn attributes, gold, diamonds and honour, EntryPackets turns them into an ordered list without
 * touching the store or the line, and the list is sent front to back. OnWorn later repeats just
 * the combat values, through the same Stats builder, so both paths give the same numbers for the
 * same pieces. Without a worn lookup set, entry falls back to the base values and OnWorn sends
 * nothing.
 */
#include "PlayerGroup.h"

#include "CopyGroup.h"
#include "LineServer.h"
#include "QuestGroup.h"
#include "ServerWorld.h"
#include "core/xnTime.h"
#include "data/ItemConfig.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"

namespace {

namespace PP = PlayerPacket;

PlayerGroup::Packet value(uint8_t kind, uint32_t v) {
    PacketWriter w(PP::kGroup, PP::CMD_VALUE, 5);
    w.PutU8(0, kind);
    w.PutU32(1, v);
    return {PP::kGroup, PP::CMD_VALUE, payloadOf(w)};
}

} // namespace

uint8_t PlayerGroup::Group() const { return PP::kGroup; }

// Unknown passes the request on, so the other groups that serve number 50 get their turn.
ProtocolGroup::Answer PlayerGroup::OnRequest(LineServer&, Session&, const FakeGameServer::Request&) {
    // No player request is answered yet.
    return Answer::Unknown;
}

PlayerGroup::Packet PlayerGroup::Stats(const TestStore::Role& role, const int32_t* worn) {
    // Life, magic, attacks, defences, hit, dodge, critical (the attributes' order), then
    // speed, ..., body skin.
    int32_t stats[13] = {320, 120, 45, 20, 18, 12, 90, 30, 10, 100, 0, 0, 0};
    // Worn attributes are added index by index, so the attribute order must match the first
    // entries of the table and ATTR_COUNT may not exceed 13. A null worn ends the loop before its
    // first step.
    for (int k = 0; worn && k < ATTR_COUNT; ++k) stats[k] += worn[k];
    // Set after the worn pieces are added, so that no attribute can shift the skin. Job 1 gives
    // 999 + 2 = 1001 for a nonzero sex and 1002 for sex 0.
    stats[PP::kStatBodySkin] = 999 + role.job * 2 + (role.sex ? 0 : 1);
    PacketWriter w(PP::kGroup, PP::CMD_STATS, sizeof stats);
    for (size_t i = 0; i < 13; ++i) w.PutU32(4 * i, uint32_t(stats[i]));
    return {PP::kGroup, PP::CMD_STATS, payloadOf(w)};
}

void PlayerGroup::OnWorn(LineServer& line, const Session& session) {
    TestStore::Role role;
    // With no lookup set or no such role in the store, nothing is sent and the client keeps the
    // values it has.
    if (!m_worn || !line.World().Store().FindRole(session.roleId, &role)) return;
    int32_t worn[ATTR_COUNT];
    // The lookup has to fill all ATTR_COUNT entries, as the array starts without values here.
    m_worn(role.id, worn);
    const Packet stats = Stats(role, worn);
    line.Send(session, stats.group, stats.cmd, stats.payload);
}

std::vector<PlayerGroup::Packet> PlayerGroup::EntryPackets(const TestStore::Role& role, uint32_t serverSeconds, uint32_t gold,
                                                           uint32_t diamonds, uint32_t honour, const int32_t* worn) {
    std::vector<Packet> out;
    {
        // The name is a fixed-width field at the end, so the payload has the same size for every
        // name.
        PacketWriter w(PP::kGroup, PP::CMD_IDENTITY, uint16_t(PP::kIdentityName + PP::kNameWidth));
        w.PutU32(0, role.id);
        w.PutU8(4, role.job);
        w.PutU8(5, role.sex);
        w.PutU8(6, role.country);
        w.PutText(PP::kIdentityName, PP::kNameWidth, role.name.c_str());
        out.push_back({PP::kGroup, PP::CMD_IDENTITY, payloadOf(w)});
    }
    out.push_back(value(PP::VAL_LEVEL, role.level));
    out.push_back(value(PP::VAL_MONEY, gold));
    out.push_back(value(PP::VAL_RMB, diamonds));
    out.push_back(value(PP::VAL_EXP, 0));
    out.push_back(value(PP::VAL_STAMINA, int32_t(CopyGroup::kStartStamina)));
    // The client looks its titles up only when honour is reported: a real server always does.
    out.push_back(value(PP::VAL_HONOR, honour));
    out.push_back(Stats(role, worn));
    {
        const uint16_t ids[] = {32, 62, 63};
        PacketWriter w(PP::kGroup, PP::CMD_ALL_FLAGS, uint16_t(2 + PP::kFlagRecord * 3));
        // The count comes first, then the records from offset 2: a 16-bit id and, two bytes
        // further, its 32-bit value. The 3 here, in the size and in the loop must change together
        // with the ids.
        w.PutU16(0, 3);
        for (size_t i = 0; i < 3; ++i) {
            w.PutU16(2 + i * PP::kFlagRecord, ids[i]);
            w.PutU32(4 + i * PP::kFlagRecord, 0);
        }
        out.push_back({PP::kGroup, PP::CMD_ALL_FLAGS, payloadOf(w)});
    }
    {
        PacketWriter w(PP::kGroup, PP::CMD_ALL_SWITCHES, 2 + 32);
        w.PutU16(0, 32);
        w.PutU8(2, 1);  // the first switch on, the rest off
        out.push_back({PP::kGroup, PP::CMD_ALL_SWITCHES, payloadOf(w)});
    }
    {
        PacketWriter w(PP::kGroup, PP::CMD_QUEST_FLAGS, 4);
        out.push_back({PP::kGroup, PP::CMD_QUEST_FLAGS, payloadOf(w)});
    }
    {
        // QuestGroup::OnEntered starts a role from the same list at level 1; the two must agree,
        // or the client is told of different skills.
        const std::vector<uint16_t> skills = QuestGroup::FirstSkills(role.job);
        PacketWriter w(PP::kGroup, PP::CMD_ALL_SKILLS, uint16_t(1 + PP::kSkillRecord * skills.size()));
        w.PutU8(0, uint8_t(skills.size()));
        for (size_t i = 0; i < skills.size(); ++i) {
            w.PutU16(1 + i * PP::kSkillRecord, skills[i]);
            w.PutU8(3 + i * PP::kSkillRecord, 1);
        }
        out.push_back({PP::kGroup, PP::CMD_ALL_SKILLS, payloadOf(w)});
    }
    {
        PacketWriter w(PP::kGroup, PP::CMD_ALL_COOLDOWNS, uint16_t(2 + PP::kCooldownRecord));
        w.PutU16(0, 1);
        w.PutU16(2, 1);
        w.PutU32(4, 30);  // potions ready in 30 s
        out.push_back({PP::kGroup, PP::CMD_ALL_COOLDOWNS, payloadOf(w)});
    }
    {
        PacketWriter w(PP::kGroup, PP::CMD_SERVER_TIME, 4);
        w.PutU32(0, serverSeconds);
        out.push_back({PP::kGroup, PP::CMD_SERVER_TIME, payloadOf(w)});
    }
    {
        PacketWriter w(PP::kGroup, PP::CMD_LOGIN_DAYS, 4);
        w.PutU32(0, 1);
        out.push_back({PP::kGroup, PP::CMD_LOGIN_DAYS, payloadOf(w)});
    }
    {
        // The game scripts' greeting (kind 1).
        PacketWriter w(PP::kGroup, PP::CMD_SCRIPT, uint16_t(PP::kScriptValues + 4 * PP::kScriptValueCount));
        w.PutU32(PP::kScriptValues, 1);
        out.push_back({PP::kGroup, PP::CMD_SCRIPT, payloadOf(w)});
    }
    return out;
}

void PlayerGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    int32_t worn[ATTR_COUNT] = {};
    if (m_worn) m_worn(role.id, worn);
    TestStore& store = line.World().Store();
    uint32_t honour = kStartHonour;
    // A role without stored honour gets the starting value saved at once, so later entries find
    // it.
    if (!store.FindHonour(role.id, &honour)) store.SaveHonour(role.id, honour);
    const std::vector<Packet> packets =
        EntryPackets(role, xnGetSecCount(), m_purse.Gold(role.id), m_purse.Diamonds(role.id), honour, worn);
    for (const Packet& p : packets) line.Send(session, p.group, p.cmd, p.payload);
    line.World().Log("player: role %u sent %zu entry packets", unsigned(role.id), packets.size());
}
