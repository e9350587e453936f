/*
 * Checks how a map object turns hits, attacks and time into poses, floating numbers, effects and
 * speech. An attack queues a landing time on its target and AddDelayHit queues the damage; Update
 * then pairs the two, moves the hit to fightNumbers and stamps hurtStamp. GetAction chooses the
 * pose from hp, the mount, actState and a recent hurtStamp. Time comes from the fixture clock, so
 * the limits are tested to the millisecond. Effects and speech bubbles are handed on through
 * lists, and the tests look at those lists directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <vector>

#include "WorldFixture.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "data/EnemyBaseCfg.h"
#include "state/ChatInfo.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ToopTip9Spr.h"

namespace {

class MapAIObjTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        map->mapId = 60;
    }
    // Returns the values in queue order, so comparing with a vector checks the order of display as
    // well as the numbers.
    static std::vector<int> Numbers(MapAIObj* o) {
        std::vector<int> v;
        for (int i = 0; i < o->fightNumbers->nCount; i++) v.push_back(static_cast<MapObjNum*>(o->fightNumbers->pItems[i])->value);
        return v;
    }
    static std::vector<int> Styles(MapAIObj* o) {
        std::vector<int> v;
        for (int i = 0; i < o->fightNumbers->nCount; i++) v.push_back(static_cast<MapObjNum*>(o->fightNumbers->pItems[i])->style);
        return v;
    }
    static std::vector<int> Effects(MapAIObj* o) {
        std::vector<int> v;
        for (int i = 0; i < o->effects->nCount; i++) v.push_back(static_cast<MapObjEff*>(o->effects->pItems[i])->effId);
        return v;
    }
};

TEST_F(MapAIObjTest, ConstructionDefaults) {
    MapAIObj o;
    EXPECT_EQ(o.hp, 100);
    EXPECT_EQ(o.maxHp, 100);
    EXPECT_EQ(o.speed, 225);
    EXPECT_EQ(o.level, 1);
    // The starting direction is not one fixed value; it is only required to be even and below 8,
    // that is 0, 2, 4 or 6.
    EXPECT_EQ(o.direction % 2, 0);
    EXPECT_LT(o.direction, 8);
    EXPECT_EQ(o.lastUpdate, clock.tickMs());
    EXPECT_EQ(o.GetAction(), OBJ_ACTION_STAND);
    MapPlayer p;
    EXPECT_EQ(p.job, 1);
    EXPECT_EQ(p.sex, 1);
}

TEST_F(MapAIObjTest, AttackBusyCooldownAndHitLanding) {
    MapAIObj* atk = AddObj(MAPOBJ_MONSTER, 1);
    MapAIObj* def = AddObj(MAPOBJ_MONSTER, 2);
    atk->x = 100;
    atk->y = 100;
    def->x = 200;
    def->y = 100;
    const uint32_t t0 = clock.tickMs();
    // Besides setting the pose, this queues t0 + 300 on the target as the landing time. Without a
    // landing time, the damage added below would wait more than a second.
    atk->SetNAtk(def);
    EXPECT_EQ(atk->actState, 2);
    EXPECT_EQ(atk->attackTarget, def);
    EXPECT_EQ(atk->aiModel.time, t0);
    EXPECT_EQ(atk->direction, CalcDirection(100, 100, 200, 100, 2));
    EXPECT_EQ(atk->GetAction(), OBJ_ACTION_ATK1);
    def->AddDelayHit(50, 0);

    clock.advanceMs(300);
    def->Update();
    EXPECT_TRUE(Numbers(def).empty());  // lands only after t0 + 300
    EXPECT_TRUE(atk->IsBusy());
    clock.advanceMs(1);
    def->Update();
    // Damage is given as a positive amount and shown negated, so 50 becomes -50.
    EXPECT_EQ(Numbers(def), std::vector<int>{-50});
    EXPECT_EQ(def->hurtStamp, clock.tickMs());
    // This call matters beyond its result: GetAction has to see the hit while it is fresh to start
    // the hurt pose. The pose is then held for less than 300 ms, which the checks below measure
    // from this tick.
    EXPECT_EQ(def->GetAction(), OBJ_ACTION_HURT);
    const uint32_t shown = clock.tickMs();

    clock.advanceMs(599 - 301);
    EXPECT_TRUE(atk->IsBusy());                     // 599
    EXPECT_EQ(def->GetAction(), OBJ_ACTION_HURT);   // 298 ms of the pose
    clock.advanceMs(1);
    EXPECT_FALSE(atk->IsBusy());                    // 600
    EXPECT_EQ(def->GetAction(), OBJ_ACTION_HURT);   // 299
    clock.advanceMs(1);
    EXPECT_EQ(clock.tickMs() - shown, 300u);
    EXPECT_EQ(def->GetAction(), OBJ_ACTION_STAND);

    // The clock stands at t0 + 601, so this reaches 1200. The two limits differ: the busy time is
    // already over at exactly 600, while the cooldown still holds at exactly 1200 and ends at
    // 1201.
    clock.advanceMs(599);
    EXPECT_TRUE(atk->IsAtkCD());                    // 1200
    clock.advanceMs(1);
    EXPECT_FALSE(atk->IsAtkCD());
}

TEST_F(MapAIObjTest, AttacksOnTheDeadOrNearbyTargets) {
    MapAIObj* atk = AddObj(MAPOBJ_PLAYER, 1);
    MapAIObj* def = AddObj(MAPOBJ_MONSTER, 2);
    atk->direction = 6;
    def->x = 5;
    def->y = 5;   // |dx| + |dy| = 10: keeps its facing
    atk->SetSkillAtk(def);
    EXPECT_EQ(atk->direction, 6);
    // The same skill call gives the player the second attack pose, while the monster further down
    // shows the first.
    EXPECT_EQ(atk->GetAction(), OBJ_ACTION_ATK2);
    // A skill queues a landing time on its target, just as the plain attack does.
    EXPECT_EQ(def->hitTimes->nCount, 1);

    MapAIObj* dead = AddObj(MAPOBJ_MONSTER, 3);
    dead->hp = 0;
    MapAIObj* other = AddObj(MAPOBJ_MONSTER, 4);
    // None of these three calls may leave a trace: a plain attack needs a living target, and a
    // skill refuses a dead one. Only the skill with a null target, tried next, is accepted.
    other->SetNAtk(dead);
    other->SetNAtk(nullptr);
    other->SetSkillAtk(dead);
    EXPECT_EQ(other->actState, 0);
    EXPECT_FALSE(other->IsBusy());
    other->SetSkillAtk(nullptr);  // a skill without a target still strikes the pose
    EXPECT_EQ(other->actState, 3);
    EXPECT_EQ(other->GetAction(), OBJ_ACTION_ATK1);
    EXPECT_TRUE(other->IsBusy());
    EXPECT_EQ(other->attackTarget, nullptr);
}

TEST_F(MapAIObjTest, PosePriority) {
    MapAIObj o;
    o.kind = MAPOBJ_MONSTER;
    // The hit stays fresh until the clock moves, so the checks that follow show what outranks it:
    // being dead first, then the mount, then running.
    o.hurtStamp = clock.tickMs();
    o.skins[MSKIN_HORSE] = 3;
    EXPECT_EQ(o.GetAction(), OBJ_ACTION_HSTAND);  // mounted: no hurt pose
    o.actState = 1;
    EXPECT_EQ(o.GetAction(), OBJ_ACTION_HRUN);
    o.hp = 0;
    EXPECT_EQ(o.GetAction(), OBJ_ACTION_DEAD);
    o.hp = 1;
    o.skins[MSKIN_HORSE] = 0;
    EXPECT_EQ(o.GetAction(), OBJ_ACTION_RUN);
    // An unknown state gives the standing pose even though the hit is still fresh. The hurt pose
    // is reached only from state 0.
    o.actState = 9;
    EXPECT_EQ(o.GetAction(), OBJ_ACTION_STAND);
    o.actState = 0;
    // The earlier GetAction calls, which returned other poses, did not use the hit up; it is still
    // noticed at 49 ms.
    clock.advanceMs(49);
    EXPECT_EQ(o.GetAction(), OBJ_ACTION_HURT);    // a hit at most 49 ms old is noticed
    MapAIObj late;
    late.hurtStamp = clock.tickMs();
    // No GetAction call came while this hit was fresh, so at 50 ms it is too old and the pose is
    // skipped altogether.
    clock.advanceMs(50);
    EXPECT_EQ(late.GetAction(), OBJ_ACTION_STAND);
}

TEST_F(MapAIObjTest, DelayedHitsOnePerFrameInOrderAndGivenUpAfterASecond) {
    MapAIObj* o = AddObj(MAPOBJ_MONSTER, 1);
    const uint32_t t0 = clock.tickMs();
    // The list holds void pointers, so the tick itself is stored in the pointer slot; it is a
    // number and must not be dereferenced.
    o->hitTimes->Add(reinterpret_cast<void*>(uintptr_t(t0 + 100)));
    o->hitTimes->Add(reinterpret_cast<void*>(uintptr_t(t0 + 200)));
    o->AddDelayHit(10, 0);
    o->AddDelayHit(20, 1);
    o->AddDelayHit(30, 3);   // no landing time: shown after 1000 ms
    // Both landing times, 100 and 200, have passed by now, yet one Update shows only one hit. The
    // second needs another call, which spreads simultaneous hits over several frames.
    clock.advanceMs(250);
    o->Update();
    EXPECT_EQ(Numbers(o), (std::vector<int>{-10}));
    o->Update();
    EXPECT_EQ(Numbers(o), (std::vector<int>{-10, -20}));
    // Kept to show later that the third hit, given up on after 1001 ms, adds its number without
    // touching the stamp.
    const uint32_t hurt = o->hurtStamp;
    o->Update();
    EXPECT_EQ(Numbers(o).size(), 2u);
    clock.advanceMs(1000 - 250);
    o->Update();
    EXPECT_EQ(Numbers(o).size(), 2u);  // 1000 ms is not more than 1000
    clock.advanceMs(1);
    o->Update();
    EXPECT_EQ(Numbers(o), (std::vector<int>{-10, -20, -30}));
    EXPECT_EQ(Styles(o), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(o->hurtStamp, hurt);  // a hit that never landed shows no hurt pose
}

// The swing (SetNAtk) and its landing each queue a time and one is used per hit: on a target
// fought for long the unused ones must not pile up and hand their past to later hits.
TEST_F(MapAIObjTest, HitTimesOfALongFightDoNotPileUpAndEachHitKeepsItsDelay) {
    MapAIObj* atk = AddObj(MAPOBJ_PLAYER, 1);
    MapAIObj* def = AddObj(MAPOBJ_MONSTER, 2);
    def->hp = def->maxHp = 100;
    // A round queues two times, start + 300 from the swing and start + 100 directly, but only one
    // hit. The 20 frames then cover 2000 ms, enough for the hit to land and the spare time to
    // expire. If spares were kept, 50 would be left at the end.
    for (int round = 0; round < 50; round++) {
        atk->SetNAtk(def);
        clock.advanceMs(100);
        def->AddHitTime(clock.tickMs());
        def->AddDelayHit(5, 0);
        for (int frame = 0; frame < 20; frame++) {
            clock.advanceMs(100);
            def->Update();
        }
        ASSERT_EQ(def->pendingHits->nCount, 0) << round;
    }
    EXPECT_EQ(def->hitTimes->nCount, 0);
    // A skill's landing 400 ms ahead still waits for it.
    def->AddHitTime(clock.tickMs() + 400);
    def->AddDelayHit(7, 0);
    // At 300 ms the hit must still be waiting, and at 401 ms it has landed. A leftover past time
    // from the rounds above would have released it at the first Update.
    clock.advanceMs(300);
    def->Update();
    EXPECT_EQ(def->pendingHits->nCount, 1);
    clock.advanceMs(101);
    def->Update();
    EXPECT_EQ(def->pendingHits->nCount, 0);
    // However many times come at once, only the newest few wait.
    for (int i = 0; i < 3 * MapAIObj::kMostHitTimes; i++) def->AddHitTime(clock.tickMs() + 5000);
    // Three times the limit was added with no Update in between, so the cap is applied on adding,
    // not only when frames run.
    EXPECT_EQ(def->hitTimes->nCount, MapAIObj::kMostHitTimes);
}

TEST_F(MapAIObjTest, FightNumbersByStyleAndOwner) {
    MapAIObj* me = AddObj(MAPOBJ_PLAYER, 1);
    MapAIObj* other = AddObj(MAPOBJ_PLAYER, 2);
    map->myObj = me;
    // The own object is recognised through map->myObj, set just above. The same style 2 number is
    // dropped for it but kept for the other player. Style 99 is dropped for both, and a value of 0
    // is no reason to drop a number.
    me->AddFightNum(-500, 2);   // the own crit: a sound only
    me->AddFightNum(-1, 99);
    other->AddFightNum(-500, 2);
    other->AddFightNum(0, 3);
    other->AddFightNum(7, 99);
    EXPECT_TRUE(Numbers(me).empty());
    EXPECT_EQ(Numbers(other), (std::vector<int>{-500, 0}));
    EXPECT_EQ(Styles(other), (std::vector<int>{2, 3}));

    me->AddDelayHit(40, 0);
    me->AddDelayHit(0, 0);
    me->AddDelayHit(40, 1);
    other->AddDelayHit(40, 0);
    auto style = [](MapAIObj* o, int i) { return static_cast<MapObjHit*>(o->pendingHits->pItems[i])->style; };
    // Only one combination is changed: a nonzero hit of style 0 on the own object is queued as
    // style 5. A zero hit, another style, or a hit on somebody else keeps the style given.
    EXPECT_EQ(style(me, 0), 5);
    EXPECT_EQ(style(me, 1), 0);
    EXPECT_EQ(style(me, 2), 1);
    EXPECT_EQ(style(other, 0), 0);
}

TEST_F(MapAIObjTest, FightNumbersSurviveTheExtremeValues) {
    MapAIObj* o = AddObj(MAPOBJ_MONSTER, 1);
    // The shown value is the negated damage, and -INT_MIN does not fit in an int. It is held at
    // INT_MAX instead, while INT_MAX becomes -INT_MAX and -1 becomes 1.
    for (int v : {INT_MIN, INT_MAX, -1}) o->AddDelayHit(v, 0);
    clock.advanceMs(1001);
    // No landing times were queued, so all three hits are released by age after 1001 ms, and at
    // one per Update they need three calls.
    for (int i = 0; i < 3; i++) o->Update();
    EXPECT_EQ(Numbers(o), (std::vector<int>{INT_MAX, -INT_MAX, 1}));
}

TEST_F(MapAIObjTest, EffectsQueueAndRemoval) {
    MapAIObj* o = AddObj(MAPOBJ_MONSTER, 1);
    // Effect id 0 means no effect: adding it queues nothing, and removing it below changes
    // nothing.
    o->AddEff(0, 1, 1, 0, true);
    o->AddEff(31, 10, -20, 250, false);
    o->AddEff(32, 0, 0, 0, true);
    ASSERT_EQ(Effects(o), (std::vector<int>{31, 32}));
    const MapObjEff* e = static_cast<MapObjEff*>(o->effects->pItems[0]);
    EXPECT_EQ(e->offX, 10);
    EXPECT_EQ(e->offY, -20);
    EXPECT_EQ(e->flying, 0);
    EXPECT_EQ(e->startTick, clock.tickMs() + 250);
    // An effect that is still waiting is simply taken out of the queue, so nothing is added to
    // removedEffects.
    o->RemoveEff(31);
    o->RemoveEff(0);
    EXPECT_EQ(Effects(o), (std::vector<int>{32}));
    EXPECT_EQ(o->removedEffects->nCount, 0);
    o->RemoveEff(77);   // already taken by the view
    ASSERT_EQ(o->removedEffects->nCount, 1);
    // The view has to be told to drop an effect it already holds, so the id is left in this list,
    // stored in the pointer slot as a plain number.
    EXPECT_EQ(reinterpret_cast<intptr_t>(o->removedEffects->pItems[0]), 77);
}

TEST_F(MapAIObjTest, DeathByKind) {
    EnemyBaseCfg enemies;   // empty: a type without a record dies like any monster
    EnemyBase gather{};
    gather.byAtkType = ENEMY_ATKTYPE_GATHER;

    MapAIObj* plain = AddObj(MAPOBJ_MONSTER, 1);
    MapAIObj* quake = AddObj(MAPOBJ_MONSTER, 2);
    quake->typeId = 1119;
    MapAIObj* ore = AddObj(MAPOBJ_MONSTER, 3);
    // The record is set on the object directly, so the gathering type is recognised from byAtkType
    // with the table still empty.
    ore->typeRecord = &gather;
    MapAIObj* pet = AddObj(MAPOBJ_PET, 4);
    MapAIObj* player = AddObj(MAPOBJ_PLAYER, 5);

    for (MapAIObj* o : {plain, quake, ore, pet, player}) o->ObjDead();
    for (MapAIObj* o : {plain, quake, ore, pet, player}) {
        EXPECT_EQ(o->hp, 0);
        EXPECT_TRUE(o->IsDead());
        EXPECT_EQ(o->GetAction(), OBJ_ACTION_DEAD);
    }
    EXPECT_EQ(Effects(plain), std::vector<int>{27});
    // Type 1119 replaces the usual monster effect 27 with 100. Gathering points and players get no
    // effect at all, though they are just as dead.
    EXPECT_EQ(Effects(quake), std::vector<int>{100});
    EXPECT_EQ(map->shakeRequest, 1);
    EXPECT_TRUE(Effects(ore).empty());
    EXPECT_EQ(Effects(pet), std::vector<int>{27});
    EXPECT_TRUE(Effects(player).empty());
}

TEST_F(MapAIObjTest, TalkBubblesOnlyForPlayersAndTheOldOneGoesToTheTipCentre) {
    MapAIObj* monster = AddObj(MAPOBJ_MONSTER, 1);
    monster->SetTalkInfo("hi");
    EXPECT_EQ(monster->talkBubble, nullptr);

    MapAIObj* player = AddObj(MAPOBJ_PLAYER, 2);
    // The text contains %s and %n, which a printf-style call would act on if it took the text as
    // its format.
    player->SetTalkInfo("hello %s %n");
    ToopTip9Spr* first = player->talkBubble;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nX, 0);
    EXPECT_EQ(first->nY, 120);
    EXPECT_EQ(first->nW, 200);
    EXPECT_EQ(first->nH, 100);
    EXPECT_EQ(first->nCloseTick, int32_t(clock.tickMs() + 5000));
    ChatInfo line{};
    std::snprintf(line.szText, sizeof line.szText, "%s", "from chat");
    monster->SetTalkInfo(&line);
    EXPECT_EQ(monster->talkBubble, nullptr);
    player->SetTalkInfo(&line);
    ToopTip9Spr* chat = player->talkBubble;
    ASSERT_NE(chat, nullptr);
    EXPECT_NE(chat, first);
    // The replaced bubble is marked closed but not yet deleted, so first may still be read here.
    // It stays in the tip centre's list until that is next updated.
    EXPECT_TRUE(first->bClosed);
    EXPECT_GT(chat->pSText->pListSText->nCount, 0);
    first = chat;
    player->SetTalkInfo("again");
    EXPECT_NE(player->talkBubble, first);
    EXPECT_TRUE(first->bClosed);
    EXPECT_GE(tips->pListTip->IndexOf(first), 0);
    tips->Update();   // the tip centre deletes the marked bubble
    // first is only compared as an address now; the bubble behind it is gone.
    EXPECT_LT(tips->pListTip->IndexOf(first), 0);
}

TEST_F(MapAIObjTest, NpcSpeechEveryEightToThirteenSeconds) {
    // Entering the map places its NPCs, and the two looked up here by id come from that map's
    // data.
    ASSERT_EQ(map->EnterMap(60, 60), 1);
    MapAIObj* talker = map->GetMapObj(MAPOBJ_NPC, 501);
    MapAIObj* silent = map->GetMapObj(MAPOBJ_NPC, 502);   // lines, but no free talk
    ASSERT_NE(talker, nullptr);
    ASSERT_NE(silent, nullptr);
    std::vector<uint32_t> spoke;
    uint32_t next = talker->lastUpdate;   // NPCs keep the tick of their next line there
    // Steps one millisecond at a time so that spoken ticks are exact. A change of lastUpdate marks
    // a new line, because the object then stores the tick of its next one.
    for (int ms = 0; ms < 80000; ms++) {
        talker->Update();
        silent->Update();
        if (talker->lastUpdate != next) {
            next = talker->lastUpdate;
            spoke.push_back(clock.tickMs());
        }
        clock.advanceMs(1);
    }
    EXPECT_EQ(silent->talkBubble, nullptr);
    // With the first line spoken at once and gaps of at most 13 seconds, 80 seconds leave room for
    // at least six.
    ASSERT_GE(spoke.size(), 6u);
    // The loop advanced the clock by exactly 80000 ms, so subtracting that gives the tick at which
    // it began.
    EXPECT_LE(spoke[0] - (clock.tickMs() - 80000), 1u);   // right after it was placed
    for (size_t i = 1; i < spoke.size(); i++) {
        EXPECT_GT(spoke[i] - spoke[i - 1], 8000u);
        EXPECT_LE(spoke[i] - spoke[i - 1], 13000u);
    }
}

}  // namespace
