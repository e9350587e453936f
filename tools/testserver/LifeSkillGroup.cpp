/*
 * One class serves two protocol groups here: the group number given at construction decides which
 * requests an instance takes and whether it loads the recipe table. Learning, giving up, buying
 * energy and making all read the role's stored life skill record, check it, change it, save it and
 * then tell the client. Crafting takes two requests in order: _make charges the role and notes the
 * recipe in m_making, and _made takes that note out again and gives the product. The mutex guards
 * m_making; the recipes are filled in the constructor and just read afterwards.
 */
#include "LifeSkillGroup.h"

#include "ItemGroup.h"
#include "LineServer.h"
#include "QuestGroup.h"
#include "RolePurse.h"
#include "ServerWorld.h"
#include "data/MakeSkillConfig.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/PlayerPacket.h"

namespace PP = PlayerPacket;

namespace {

constexpr uint8_t kLastSkill = 8;
constexpr uint8_t kFirstCraft = 4;  // skills 4 to 8 craft; a recipe's "type" counts from there
constexpr uint32_t kLearnGold[] = {10000, 50000};
constexpr uint32_t kLearnDiamonds = 50;

// Each pair is an item group command with its payload, as the bag calls of ItemGroup fill them in;
// they go out in the order they were recorded.
void sendAll(LineServer& line, Session& session, const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& records) {
    for (const auto& p : records) line.Send(session, AmzDataManager::kGroup, p.first, p.second);
}

}  // namespace

// The instance for the player group returns early with m_recipes empty; OnRequest lets no make
// request through to it.
LifeSkillGroup::LifeSkillGroup(ItemGroup& items, RolePurse& purse, uint8_t group)
    : m_items(items), m_purse(purse), m_group(group) {
    if (group != ItemCenter::kGroup) return;  // the recipes are made through the item group
    // Read into an instance of our own and dropped again, so an in-process client keeps its table.
    MakeSkillConfig table;
    table.LoadFile("cfg/makeitem.txt");
    for (const auto& skill : table.mapSkill)
        for (const auto& group : skill.second)
            for (const auto& entry : group.second) {
                const MakeSkillTag* t = entry.second;
                Recipe r;
                // Type 0 of the table becomes skill 4 and type 4 becomes skill 8, the numbering
                // _make compares with the held skill.
                r.skill = t->skill + kFirstCraft;
                // A negative cost counts as 0 before the cast; cast directly, -1 would become
                // 4294967295 and no role could pay it.
                r.vigor = uint32_t(t->vigor > 0 ? t->vigor : 0);
                r.gold = uint32_t(t->gold > 0 ? t->gold : 0);
                r.level = t->level;
                r.product = t->product;
                r.productCount = t->productCount > 0 ? t->productCount : 1;
                for (int i = 0; t->pListNeed && i < t->pListNeed->nCount; ++i) {
                    const auto* need = static_cast<const MakeSkillNeed*>(t->pListNeed->pItems[i]);
                    r.needs.push_back({need->item, need->count});
                }
                // Keyed by the id that a make request names; a later entry with the same id
                // replaces the earlier one.
                m_recipes[t->id] = r;
            }
}

// Grows by 20 with every full ten levels: 70 below level 40, 90 from 40, then level 57 gives 90 +
// (5 - 4) * 20 = 110, level 99 gives 190, and from 100 on it stays at 210. The early return below
// 40 keeps the unsigned subtraction from going negative.
uint32_t LifeSkillGroup::VigorCap(int level) {
    if (level < 40) return 70;
    if (level >= 100) return 210;
    return 90 + uint32_t(level / 10 - 4) * 20;
}

std::vector<uint8_t> LifeSkillGroup::SkillPayload(uint8_t skill, uint32_t vigor) {
    PacketWriter w(PP::kGroup, PP::CMD_LIFE_SKILL, 5);
    w.PutU8(0, skill);
    w.PutU32(1, vigor);
    return payloadOf(w);
}

void LifeSkillGroup::_tell(LineServer& line, Session& session, const TestStore::LifeSkill& life) {
    line.Send(session, PP::kGroup, PP::CMD_LIFE_SKILL, SkillPayload(life.skill, life.vigor));
}

// A role the store does not know counts as level 0, which fails the learning check and gets the
// lowest energy cap.
int LifeSkillGroup::_level(LineServer& line, uint32_t role) {
    TestStore::Role r;
    return line.World().Store().FindRole(role, &r) ? r.level : 0;
}

void LifeSkillGroup::OnEntered(LineServer& line, Session& session, const TestStore::Role& role) {
    TestStore::LifeSkill life;
    line.World().Store().FindLifeSkill(role.id, &life);
    _tell(line, session, life);
}

// Forgets an unfinished board, so a result sent after the role enters again finds nothing to pay
// out.
void LifeSkillGroup::OnDisconnected(LineServer&, const Session& session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_making.erase(session.roleId);
}

ProtocolGroup::Answer LifeSkillGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    PacketReader in(r.payload.data(), r.payload.size());
    const bool items = m_group == ItemCenter::kGroup;
    const bool mine = items ? (r.cmd == ItemCenter::CMD_LEARN_MAKE || r.cmd == ItemCenter::CMD_MAKE ||
                               r.cmd == ItemCenter::CMD_MAKE_RESULT)
                            : (r.cmd == PP::REQ_LIFE_GIVE_UP || r.cmd == PP::REQ_BUY_VIGOR);
    // Commands of the other instance's group are Unknown, while a known command without an entered
    // role is Malformed.
    if (!mine) return Answer::Unknown;
    if (session.roleId == 0) return Answer::Malformed;
    if (items && r.cmd == ItemCenter::CMD_LEARN_MAKE) {
        const uint8_t skill = in.U8(0);
        // The read comes first and IsShort then tells whether the payload held it, so the value is
        // used after that check alone.
        return in.IsShort() ? Answer::Malformed : _learn(line, session, skill);
    }
    if (items && r.cmd == ItemCenter::CMD_MAKE) {
        const int32_t recipe = in.I32(0);
        return in.IsShort() ? Answer::Malformed : _make(line, session, recipe);
    }
    if (items) {
        // The make result is the one item command left at this point.
        const uint8_t result = in.U8(0);
        return in.IsShort() ? Answer::Malformed : _made(line, session, result);
    }
    TestStore& store = line.World().Store();
    TestStore::LifeSkill life;
    store.FindLifeSkill(session.roleId, &life);
    if (r.cmd == PP::REQ_LIFE_GIVE_UP) {
        const uint32_t skill = in.U32(0);
        // The client has to name the skill it gives up; a request for another skill than the held
        // one changes nothing.
        if (in.IsShort() || life.skill == 0 || skill != life.skill) return Answer::Malformed;
        life.skill = 0;
    } else {
        // Paying comes before any change to the record, so a role short of diamonds keeps its
        // energy as it was.
        if (!m_purse.PayDiamonds(session.roleId, kVigorPrice)) return Answer::Malformed;
        line.Send(session, PP::kGroup, PP::CMD_VALUE, QuestGroup::Value(PP::VAL_RMB, m_purse.Diamonds(session.roleId)));
        const uint32_t cap = VigorCap(_level(line, session.roleId));
        // The bought energy is cut at the cap: a level 40 role with 60 energy ends at 90, not 110.
        life.vigor = life.vigor + kVigorBought < cap ? life.vigor + kVigorBought : cap;
    }
    store.SaveLifeSkill(session.roleId, life);
    _tell(line, session, life);
    return Answer::Handled;
}

ProtocolGroup::Answer LifeSkillGroup::_learn(LineServer& line, Session& session, uint8_t skill) {
    TestStore& store = line.World().Store();
    TestStore::LifeSkill life;
    store.FindLifeSkill(session.roleId, &life);
    // One life skill at a time: the held one must be given up before another is learned.
    if (skill == 0 || skill > kLastSkill || life.skill != 0 || _level(line, session.roleId) < kLearnLevel)
        return Answer::Malformed;
    // The learned count picks the price and survives giving up, so learning the same skill again
    // costs the next step. This test also keeps the index inside the two entries of kLearnGold.
    if (life.learned < 2) {
        if (!m_purse.PayGold(session.roleId, kLearnGold[life.learned])) return Answer::Malformed;
        line.Send(session, PP::kGroup, PP::CMD_VALUE, QuestGroup::Value(PP::VAL_MONEY, m_purse.Gold(session.roleId)));
    } else {
        if (!m_purse.PayDiamonds(session.roleId, kLearnDiamonds)) return Answer::Malformed;
        line.Send(session, PP::kGroup, PP::CMD_VALUE, QuestGroup::Value(PP::VAL_RMB, m_purse.Diamonds(session.roleId)));
    }
    life.skill = skill;
    life.learned++;
    store.SaveLifeSkill(session.roleId, life);
    // The skill first: the learning reply opens the crafting page, which shows it as held.
    _tell(line, session, life);
    PacketWriter w(ItemCenter::kGroup, ItemCenter::CMD_LEARN_MAKE, 1);
    w.PutU8(0, skill);
    line.Send(session, ItemCenter::kGroup, ItemCenter::CMD_LEARN_MAKE, payloadOf(w));
    return Answer::Handled;
}

ProtocolGroup::Answer LifeSkillGroup::_make(LineServer& line, Session& session, int32_t id) {
    auto found = m_recipes.find(id);
    if (found == m_recipes.end()) return Answer::Malformed;
    const Recipe& recipe = found->second;
    TestStore& store = line.World().Store();
    TestStore::LifeSkill life;
    store.FindLifeSkill(session.roleId, &life);
    // What the client checks before asking, checked again; the attempt spends the materials,
    // energy and gold, and only a cleared board makes the product.
    if (recipe.skill != life.skill || life.vigor < recipe.vigor || _level(line, session.roleId) < recipe.level ||
        m_purse.Gold(session.roleId) < recipe.gold)
        return Answer::Malformed;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
    // The checks above just read; this is the first step that takes something, so a role without
    // the materials loses neither energy nor gold.
    if (!m_items.TakeAll(session.roleId, recipe.needs, &records)) return Answer::Malformed;
    // The result is not looked at, because the gold was compared with the cost before the
    // materials were taken.
    m_purse.PayGold(session.roleId, recipe.gold);
    life.vigor -= recipe.vigor;
    store.SaveLifeSkill(session.roleId, life);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One pending recipe per role: a new make request replaces the noted one.
        m_making[session.roleId] = id;
    }
    sendAll(line, session, records);
    line.Send(session, PP::kGroup, PP::CMD_VALUE, QuestGroup::Value(PP::VAL_MONEY, m_purse.Gold(session.roleId)));
    _tell(line, session, life);
    PacketWriter w(ItemCenter::kGroup, ItemCenter::CMD_MAKE, 0);
    line.Send(session, ItemCenter::kGroup, ItemCenter::CMD_MAKE, payloadOf(w));
    return Answer::Handled;
}

ProtocolGroup::Answer LifeSkillGroup::_made(LineServer& line, Session& session, uint8_t result) {
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto making = m_making.find(session.roleId);
        if (making == m_making.end()) return Answer::Malformed;
        id = making->second;
        // The note goes before the result is looked at, so one make request yields one answer;
        // repeating the result finds no note and is Malformed.
        m_making.erase(making);
    }
    if (result != 1) return Answer::Handled;
    // The id was found in m_recipes by _make, so this lookup inserts nothing.
    const Recipe& recipe = m_recipes[id];
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
    m_items.GiveItem(session.roleId, ItemGroup::Item{recipe.product, recipe.productCount, 0}, &records);
    sendAll(line, session, records);
    return Answer::Handled;
}
