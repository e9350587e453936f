/*
 * Serves made-up ranking boards and the character and equipment views opened from them. No board
 * is stored: Board computes the rankers' figures from formulas on each request and fits the asking
 * role in among them. OnRequest looks the role up first, then answers one of three commands. The
 * views depend on the ids and keys that the rows handed out, so the formulas, the id range from
 * kRankerBase and the key rules must stay consistent across the helpers.
 */
#include "RankGroup.h"

#include <algorithm>

#include "LineServer.h"
#include "ServerWorld.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/RankCenter.h"
#include "windows/hud/DComDisplay.h"

namespace {

using RC = RankCenter;

// The rankers' names (GBK): the village's three players, then nine more.
const char* const kNames[RankGroup::kRankers] = {
    "\xc1\xd6\xb7\xe7", "\xb0\xd7\xd1\xa9", "\xca\xaf\xcd\xb7", "\xb2\xd4\xc0\xc7", "\xd7\xcf\xd4\xc6", "\xcc\xfa\xc9\xbd",  // 林风 / 白雪 / 石头 / 苍狼 / 紫云 / 铁山
    "\xb7\xc9\xd1\xe0", "\xba\xae\xd0\xc7", "\xc4\xab\xd6\xf1", "\xb3\xe0\xd1\xe6", "\xc7\xe0\xcb\xc9", "\xd0\xc7\xb3\xbd"};  // 飞燕 / 寒星 / 墨竹 / 赤焰 / 青松 / 星辰
const char kLegion[] = "\xcc\xec\xc0\xc7\xbe\xfc";   // 天狼军
const char kPiece[] = "\xc1\xd2\xd1\xe6\xbd\xa3";    // 烈焰剑
const char kPet[] = "\xc9\xf1\xca\xde";              // 神兽

// Falls by 4 per ranker, the same steps as board 0 of RankerValue, so a row's level and its place
// on the level board agree: ranker 0 is 80 and ranker 11 is 36.
uint8_t RankerLevel(int i) { return uint8_t(80 - 4 * i); }
uint8_t RankerJob(int i) { return uint8_t(1 + i % 4); }

// The figure a board ranks by: 0 level, 1 power, 2 gold, 3 pet power, 4 equipment score,
// 5 achievement points, 6 damage. A new role holds no pet and no achievement yet.
int32_t RankerValue(int board, int i) {
    static const int32_t kTop[RC::kBoards] = {80, 12000, 900000, 5000, 1800, 2400, 600000};
    // Each ranker is a twentieth of the top figure below the one before. Power runs 12000, 11400
    // and so on down to 5400 for ranker 11. The steady fall means that rows are already sorted,
    // which Board relies on.
    return kTop[board] - kTop[board] / 20 * i;
}

int32_t RoleValue(int board, const TestStore::Role& role) {
    switch (board) {
    case 0: return role.level;
    case 1: return role.level * 150;
    case 2: return role.level * 1000;
    case 4: return role.level * 20;
    case 6: return role.level * 500;
    // Boards 3 and 5 end here, and a figure of 0 keeps the role off them.
    default: return 0;
    }
}

RankGroup::Entry Ranker(int board, int i) {
    RankGroup::Entry e;
    e.id = RankGroup::kRankerBase + uint32_t(i);
    // Board 4 ranks pieces, so its rows need a key. It starts at 1 because an equipment request
    // with a key of 0 or less is rejected.
    e.key = board == 4 ? int32_t(i + 1) : 0;
    e.texts[0] = kNames[i];
    e.texts[1] = board == 4 ? kPiece : board == 3 ? kPet : kLegion;
    e.values[0] = RankerValue(board, i);
    e.values[1] = RankerLevel(i);
    return e;
}

// One piece in the tagged item-record form that views carry: tag 1 and the item's values.
std::vector<uint8_t> PieceData(int32_t index) {
    // The command 0 does not matter: payloadOf cuts the head off, and the record is embedded in
    // another packet.
    PacketWriter w(RC::kGroup, 0, uint16_t(ItemCenter::kItemDataHead));
    w.PutU8(0, 1);
    const int32_t values[ItemObj::VAL_MAX] = {0, index, RankGroup::kEquipBase, 100, 0, 0, 0, 0};
    for (size_t i = 0; i < ItemObj::VAL_MAX; i++) w.PutU32(1 + 4 * i, uint32_t(values[i]));
    return payloadOf(w);
}

// A character view (204/6) with one worn piece.
std::vector<uint8_t> UserView(uint32_t id, const std::string& name, uint8_t job, uint8_t sex, int32_t power) {
    PacketWriter w(RC::kGroup, RC::CMD_USER, uint16_t(RC::kUserSize));
    w.PutU32(0, id);
    w.PutText(4, RC::kTextWidth, name.c_str());
    w.PutU32(29, uint32_t(power));
    w.PutU32(33, uint32_t(DefaultBodySkin(job, sex)));
    w.PutU32(37, uint32_t(DefaultWeaponSkin(job, sex)));
    // The remainder plus 1 keeps the piece index between 1 and 1000 for any id.
    const std::vector<uint8_t> record = PieceData(int32_t(id % 1000) + 1);
    // Capped at the slot's width so that a longer record cannot run into the fields behind it. The
    // length byte tells how much of the slot is filled.
    const size_t length = std::min(record.size(), RC::kSlotWidth);
    for (size_t b = 0; b < length; b++) w.PutU8(RC::kUserItems + b, record[b]);
    w.PutU8(RC::kUserItemLens, uint8_t(length));
    return payloadOf(w);
}

std::vector<uint8_t> EquipView(uint32_t id, int32_t key) {
    PacketWriter w(RC::kGroup, RC::CMD_EQUIP, uint16_t(RC::kEquipSize));
    w.PutU32(0, id);
    w.PutU32(4, uint32_t(key));
    w.PutU8(RC::kEquipStatus, 0);
    // The key from the request doubles as the piece's index.
    const std::vector<uint8_t> record = PieceData(key);
    const size_t length = std::min(record.size(), RC::kSlotWidth);
    for (size_t b = 0; b < length; b++) w.PutU8(RC::kEquipData + b, record[b]);
    w.PutU8(RC::kEquipLen, uint8_t(length));
    return payloadOf(w);
}

} // namespace

uint8_t RankGroup::Group() const { return RC::kGroup; }

std::vector<RankGroup::Entry> RankGroup::Board(int board, const TestStore::Role& role, Entry* mine) {
    std::vector<Entry> rows;
    for (int i = 0; i < kRankers; i++) rows.push_back(Ranker(board, i));
    Entry self;
    self.id = role.id;
    self.key = board == 4 ? 2 : 0;  // the role's starting sword
    self.texts[0] = role.name;
    self.texts[1] = board == 4 ? kPiece : "";
    self.values[0] = RoleValue(board, role);
    self.values[1] = role.level;
    // Ties go to the earlier ranker; a figure of 0 never ranks.
    auto at = std::find_if(rows.begin(), rows.end(), [&](const Entry& e) { return self.values[0] > e.values[0]; });
    const bool ranked = self.values[0] > 0 && at != rows.end();
    if (ranked) {
        // One row in and the last one out keeps the board's length fixed. The iterator is not used
        // after the insert, which may invalidate it.
        rows.insert(at, self);
        rows.pop_back();
    }
    // Places count from 0 and are assigned after the insertion, so everyone below the role has
    // moved down by one.
    for (size_t p = 0; p < rows.size(); p++) rows[p].place = int32_t(p);
    if (mine) {
        *mine = self;
        // The role's own row is wanted even when it did not rank; it then carries the off-board
        // mark instead of a place.
        mine->place = RC::kOffBoard;
        for (const Entry& e : rows)
            if (e.id == role.id) mine->place = e.place;
    }
    return rows;
}

// The same layout serves the board's rows and the role's own row. The command given to the writer
// is dropped with the head; the caller chooses the real one when sending.
std::vector<uint8_t> RankGroup::Row(int board, const Entry& e) {
    PacketWriter w(RC::kGroup, RC::CMD_MINE, uint16_t(RC::kRowSize));
    w.PutU32(0, e.id);
    w.PutU32(4, uint32_t(e.key));
    for (size_t c = 0; c < 4; c++) {
        w.PutText(RC::kRowTexts + RC::kTextWidth * c, RC::kTextWidth, e.texts[c].c_str());
        w.PutU32(RC::kRowValues + 4 * c, uint32_t(e.values[c]));
    }
    w.PutU32(RC::kRowPlace, uint32_t(e.place));
    w.PutU32(RC::kRowBoard, uint32_t(board));
    return payloadOf(w);
}

ProtocolGroup::Answer RankGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != RC::CMD_ASK_BOARDS && r.cmd != RC::CMD_ASK_USER && r.cmd != RC::CMD_ASK_EQUIP) return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    TestStore::Role role;
    if (!line.World().Store().FindRole(session.roleId, &role)) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    switch (r.cmd) {
    case RC::CMD_ASK_BOARDS: {
        if (!in.Has(0, 4 * RC::kBoards)) return Answer::Malformed;
        bool sent = false;
        for (int b = 0; b < RC::kBoards; b++) {
            // The client sends the version it holds of each board, and boards that are up to date
            // are skipped.
            if (in.I32(4 * size_t(b)) == kVersion) continue;
            Entry mine;
            const std::vector<Entry> rows = Board(b, role, &mine);
            // The row count fills the first byte of a four-byte field, low byte first; the rows
            // follow it end to end.
            std::vector<uint8_t> p = {uint8_t(rows.size()), 0, 0, 0};
            for (const Entry& e : rows) {
                const std::vector<uint8_t> row = Row(b, e);
                p.insert(p.end(), row.begin(), row.end());
            }
            line.Send(session, RC::kGroup, RC::CMD_ROWS, p);
            line.Send(session, RC::kGroup, b == RC::kDamageBoard ? RC::CMD_DAMAGE : RC::CMD_MINE, Row(b, mine));
            sent = true;
        }
        // Without a changed board the client still gets an answer, and the versions are not
        // repeated.
        if (!sent) {
            line.Send(session, RC::kGroup, RC::CMD_NOTHING, {});
            return Answer::Handled;
        }
        // Versions of all boards are sent, not just the changed ones, and only after the rows they
        // belong to. Each is split into four bytes, low byte first.
        std::vector<uint8_t> versions;
        for (int b = 0; b < RC::kBoards; b++)
            for (int k = 0; k < 4; k++) versions.push_back(uint8_t(uint32_t(kVersion) >> (8 * k)));
        line.Send(session, RC::kGroup, RC::CMD_STAMPS, versions);
        return Answer::Handled;
    }
    case RC::CMD_ASK_USER: {
        const uint32_t id = in.U32(0);
        if (in.IsShort()) return Answer::Malformed;
        if (id == role.id) {
            // Level times 150 repeats the power formula of RoleValue, so the view shows the same
            // figure as the board.
            line.Send(session, RC::kGroup, RC::CMD_USER, UserView(id, role.name, role.job, role.sex, role.level * 150));
            return Answer::Handled;
        }
        // The range test must pass before the subtraction, because i indexes kNames.
        if (id < kRankerBase || id >= kRankerBase + uint32_t(kRankers)) return Answer::Malformed;
        const int i = int(id - kRankerBase);
        line.Send(session, RC::kGroup, RC::CMD_USER, UserView(id, kNames[i], RankerJob(i), uint8_t(i % 2), RankerValue(1, i)));
        return Answer::Handled;
    }
    case RC::CMD_ASK_EQUIP: {
        const uint32_t id = in.U32(0);
        const int32_t key = in.I32(4);
        if (in.IsShort() || key <= 0) return Answer::Malformed;
        const bool known = id == role.id || (id >= kRankerBase && id < kRankerBase + uint32_t(kRankers));
        if (!known) return Answer::Malformed;
        line.Send(session, RC::kGroup, RC::CMD_EQUIP, EquipView(id, key));
        return Answer::Handled;
    }
    default:
        return Answer::Unknown;
    }
}
