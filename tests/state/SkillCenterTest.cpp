#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "StateFixture.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "engine/base/FileUtils.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/StateCenter.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"

namespace {

// Tables of their own, read from a temporary tree; the process-wide ones stay as they are.
class SkillCenterTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        std::ofstream(dir.path() + "/SkillConfig.txt")
            << "[301]\ntype=1\nlvcnt=2\nlvcd1=5000\nlvcd2=2000\n"
               "[302]\ntype=1\ncostisper=0\nspcost=40\nlvcnt=1\n"
               "[303]\ntype=1\ncostisper=1\nspcost=40\nlvcnt=1\n"
               "[304]\ntype=1\ncostisper=0\nmpcost=10\nlvcnt=1\nlvmp1=0\n"
               "[305]\ntype=1\ncostisper=1\nmpcost=10\nlvcnt=1\nlvmp1=30\n"
               "[306]\ntype=1\ncostisper=0\nhpcost=50\nlvcnt=1\n"
               "[307]\ntype=1\ncostisper=1\nhpcost=50\nlvcnt=1\n"
               "[308]\ntype=4\nlvcnt=1\naoetype=1\natkrange=200\n"
               "[309]\ntype=1\nlvcnt=1\naoetype=3\natkrange=10\n";
        std::ofstream(dir.path() + "/StateConfig.txt")
            << "[5100]\neff=101\neffex=102\nspefftype=00000001\n[5200]\neff=103\nspefftype=00000000\n";
        {
            ScopedResourceRoot at(dir.path());
            skills = std::make_unique<SkillConfig>();
            skills->LoadFile("SkillConfig.txt");
            states = std::make_unique<StateConfig>();
            states->LoadFile("StateConfig.txt");
        }
        center = player->skillCenter;
    }
    void TearDown() override {
        center->ClearSkill();
        states.reset();
        skills.reset();
        StateFixture::TearDown();
    }

    TempDir dir;
    std::unique_ptr<SkillConfig> skills;
    std::unique_ptr<StateConfig> states;
    SkillCenter* center = nullptr;
};

TEST_F(SkillCenterTest, BarCooldown) {
    center->SetActSkill(301, 1, 0, 0);
    EXPECT_NE(center->CheckUserSkill(301), nullptr);  // cooldown 0: ready at once
    center->SetActSkill(301, 1, 0, 5000);
    EXPECT_EQ(center->CheckUserSkill(301), nullptr);
    // 4999 of 5000 ms still lock the skill; the next millisecond frees it.
    clock.advanceMs(4999);
    EXPECT_EQ(center->CheckUserSkill(301), nullptr);
    clock.advanceMs(1);
    EXPECT_NE(center->CheckUserSkill(301), nullptr);
    // A confirmed cast restarts the level's cooldown.
    center->ResetSkillCD(301);
    EXPECT_EQ(center->CheckUserSkill(301), nullptr);
    clock.advanceMs(5000);
    EXPECT_NE(center->CheckUserSkill(301), nullptr);
    // Level 2 is set with cooldown 0, so the wait that follows comes from the reset alone, which
    // takes lvcd2, 2000 ms.
    center->SetActSkill(301, 2, 0, 0);
    center->ResetSkillCD(301);
    clock.advanceMs(2000);
    EXPECT_NE(center->CheckUserSkill(301), nullptr);
}

TEST_F(SkillCenterTest, CastCheckCosts) {
    MapControl* prevMap = g_pMapCenter;
    // Life is read from the player's object on the map, so the test needs a map control with such
    // an object. Its maxHp of 1000 is the base of the percentage life costs.
    auto map = std::make_unique<MapControl>();
    g_pMapCenter = map.get();
    MapAIObj* me = new MapAIObj();
    me->maxHp = 1000;
    map->myObj = me;
    struct Case { uint16_t skill; int hp; int mp; int maxMp; int fury; bool ok; } cases[] = {
        {302, 0, 0, 0, 20, true},      // 40 % of 50 rage is 20
        {302, 0, 0, 0, 19, false},
        {303, 0, 0, 0, 39, false},     // a plain 40
        {303, 0, 0, 0, 40, true},
        {304, 0, 123, 1234, 0, true},  // the level's 0 falls back to 10 % of 1234
        {304, 0, 122, 1234, 0, false},
        {305, 0, 29, 1234, 0, false},  // the level's own 30
        {305, 0, 30, 0, 0, true},
        {306, 500, 0, 0, 0, true},     // 50 % of 1000 life
        {306, 499, 0, 0, 0, false},
        {307, 49, 0, 0, 0, false},
        {307, 50, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Each of these skills has one kind of cost, so the zeros a row gives for the other values
        // do not affect its result.
        center->SetSkill(c.skill, 1);
        me->hp = c.hp;
        player->mp = c.mp;
        player->maxMp = c.maxMp;
        player->fury = c.fury;
        EXPECT_EQ(center->CheckUserSkill(c.skill) != nullptr, c.ok) << c.skill << " hp " << c.hp << " mp " << c.mp
                                                                    << " fury " << c.fury;
    }
    EXPECT_EQ(center->CheckUserSkill(999), nullptr);
    // The object is detached before it is deleted, so the map control holds no pointer to freed
    // memory when it is destroyed in turn.
    map->myObj = nullptr;
    delete me;
    map.reset();
    g_pMapCenter = prevMap;
}

TEST_F(SkillCenterTest, BarSlots) {
    // Slots are passed counting from 0, but CheckSkillSetting answers counting from 1, so that 0
    // can mean "not on the bar".
    center->SetActSkill(301, 1, 5, 0);
    EXPECT_EQ(center->CheckSkillSetting(301), 6);
    // A skill has one place on the bar: setting it on slot 2 empties slot 5.
    center->SetActSkill(301, 1, 2, 0);
    EXPECT_EQ(center->CheckSkillSetting(301), 3);
    EXPECT_EQ(center->pActSkill[5], nullptr);
    center->SetActSkill(302, 1, 0, 0);
    EXPECT_EQ(center->CheckSkillSetting(302), 1);
    center->SetActSkill(303, 1, 0, 0);  // another skill on a held slot replaces it
    EXPECT_EQ(center->CheckSkillSetting(302), 0);
    center->SetActSkill(999, 1, 1, 0);  // not in the table
    EXPECT_EQ(center->pActSkill[1], nullptr);
    center->SetActSkill(301, 1, 7, 0);  // no eighth slot
    EXPECT_EQ(center->CheckSkillSetting(301), 3);
    EXPECT_EQ(center->GetActiveSkill(303), center->pActSkill[0]);
    EXPECT_EQ(center->GetSkill(303), nullptr);  // the bar holds objects of its own
    center->ClearActSkill();
    EXPECT_EQ(center->CheckSkillSetting(301), 0);
}

TEST_F(SkillCenterTest, ResetOfALearnedSkillOnlyForgetsTheLastCommand) {
    SkillObj* learned = center->SetSkill(301, 1);
    ASSERT_NE(learned, nullptr);
    // These two fields hold the last command. For a skill that is learned but not on the bar, the
    // reset clears them and starts no cooldown.
    player->skillTick = 123;
    player->skillId = 301;
    center->ResetSkillCD(301);
    EXPECT_EQ(player->skillTick, 0u);
    EXPECT_EQ(player->skillId, 0);
    EXPECT_NE(center->CheckUserSkill(301), nullptr);
}

TEST_F(SkillCenterTest, TargetRangeByAreaKind) {
    SkillObj ranged(308, 1), free(309, 1);
    // Area kind 1 needs a distance strictly below atkrange, so 200 itself is out. Kind 3 ignores
    // atkrange: 5000 passes against 10.
    EXPECT_TRUE(ranged.CheckTargetRange(199));
    EXPECT_FALSE(ranged.CheckTargetRange(200));
    EXPECT_TRUE(free.CheckTargetRange(5000));
    EXPECT_EQ(center->SetSkill(308, 1)->pBase->type, SkillCenter::kRageType);
    EXPECT_EQ(center->pListRage->nCount, 1);
}

TEST_F(SkillCenterTest, StatesAttachTheirEffectsAndTranslucency) {
    MapAIObj obj;
    StateCenter* sc = obj.states;
    sc->AddState(4242);  // not in the table
    EXPECT_EQ(sc->pListState->nCount, 0);
    sc->AddState(5100);
    // Adding a state that is already held changes nothing, so there are two effects here, not
    // four.
    sc->AddState(5100);
    EXPECT_EQ(sc->pListState->nCount, 1);
    ASSERT_EQ(obj.effects->nCount, 2);
    EXPECT_EQ(static_cast<MapObjEff*>(obj.effects->pItems[0])->effId, 101);
    EXPECT_EQ(static_cast<MapObjEff*>(obj.effects->pItems[1])->effId, 102);
    EXPECT_EQ(sc->byTranslucent, 0);
    // Translucency is worked out in Update from the states held at that moment, so adding or
    // removing a state does not show before it.
    sc->Update();
    EXPECT_EQ(sc->byTranslucent, 1);
    sc->AddState(5200);
    sc->RemoveState(5100);
    EXPECT_EQ(sc->CheckState(5100), 0);
    ASSERT_EQ(obj.effects->nCount, 1);  // 101 and 102 taken off again
    EXPECT_EQ(sc->byTranslucent, 1);    // until the next update
    sc->Update();
    EXPECT_EQ(sc->byTranslucent, 0);
    // Effects the view took already are asked to be removed.
    delete static_cast<MapObjEff*>(obj.effects->Delete(0));
    // Effect 103 is no longer in the effects list, so ClearState cannot take it off there and
    // records it in removedEffects.
    sc->ClearState();
    EXPECT_EQ(sc->pListState->nCount, 0);
    ASSERT_EQ(obj.removedEffects->nCount, 1);
    // The list entry is the effect id itself stored as a pointer value, so it is cast back and
    // must not be dereferenced.
    EXPECT_EQ(int(reinterpret_cast<intptr_t>(obj.removedEffects->pItems[0])), 103);
}

} // namespace
