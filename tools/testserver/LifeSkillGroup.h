#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "ProtocolGroup.h"

class ItemGroup;
class RolePurse;

// The life skills of the test server's roles, kept in the store: the role's skill and crafting
// energy go out at entry (50/100) and again at every change. Learning (53/26) takes the cost
// of the role's how-many-th life skill (10000 gold, 50000 gold, then 50 diamonds) from level
// 35 and answers with the skill; giving up (50/101) clears it; energy (50/107) costs 20
// diamonds. A make request (53/23) of a recipe of the held crafting skill that the role can
// pay for takes its materials, energy and gold and is accepted; its successful result (53/24)
// puts the product into the bag, a failed one nothing.
class LifeSkillGroup : public ProtocolGroup {
public:
    static constexpr int kLearnLevel = 35;
    static constexpr uint32_t kVigorPrice = 20;  // diamonds
    static constexpr uint32_t kVigorBought = 50;

    // The group answers requests of the player group (50) and of the item group (53).
    LifeSkillGroup(ItemGroup& items, RolePurse& purse, uint8_t group);
    uint8_t Group() const override { return m_group; }
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;
    void OnDisconnected(LineServer& line, const Session& session) override;

    // The energy cap of a level, as the crafting page shows it.
    static uint32_t VigorCap(int level);
    // The packet a role's skill and energy go out in (50/100).
    static std::vector<uint8_t> SkillPayload(uint8_t skill, uint32_t vigor);

private:
    struct Recipe {
        int skill = 0;  // the crafting skill, 4 to 8
        uint32_t vigor = 0;
        uint32_t gold = 0;
        int level = 0;
        int32_t product = 0;
        int32_t productCount = 0;
        std::vector<std::pair<int32_t, int32_t>> needs;
    };
    Answer _learn(LineServer& line, Session& session, uint8_t skill);
    Answer _make(LineServer& line, Session& session, int32_t recipe);
    Answer _made(LineServer& line, Session& session, uint8_t result);
    void _tell(LineServer& line, Session& session, const TestStore::LifeSkill& life);
    int _level(LineServer& line, uint32_t role);

    ItemGroup& m_items;
    RolePurse& m_purse;
    uint8_t m_group;
    std::map<int, Recipe> m_recipes;
    std::mutex m_mutex;
    std::map<uint32_t, int> m_making;  // the recipe each role's board plays, by role
};
