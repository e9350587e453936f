/*
 * Drives map objects through walking, idling, rushing, sticking, formation and fishing, and checks
 * position, facing and state at exact times. Walker() places an object with a known speed and
 * facing; a test gives it a command or a rush, and Run() moves the test clock and calls Update()
 * frame by frame. Some tests call RunAIModel() directly to look at the decision without the rest
 * of the frame. Expected positions follow from speed times elapsed clock time, so step sizes
 * matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "WorldFixture.h"
#include "core/Geometry.h"
#include "data/EnemyBaseCfg.h"
#include "data/StateConfig.h"
#include "state/StateCenter.h"

namespace {

// Packs a point as a walk command carries it: y in the upper 16 bits, x in the lower. Point(550,
// 200) is 200 * 65536 + 550 = 13107750. Both values must lie in 0 to 65535, since a negative or
// larger x would spill into y.
constexpr uint32_t Point(int x, int y) { return (uint32_t(y) << 16) | uint32_t(x); }

class MovementTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        map->mapId = 60;
        map->mapIndex = 60;
    }
    MapAIObj* Walker(uint8_t kind, uint32_t id, int x, int y, uint16_t speed) {
        MapAIObj* o = AddObj(kind, id);
        o->x = x;
        o->y = y;
        o->speed = speed;
        // A known facing, so a test can tell "kept its direction" from "was turned".
        o->direction = 4;
        return o;
    }
    // Frames of `stepMs` for `totalMs`.
    void Run(MapAIObj* o, uint32_t totalMs, uint32_t stepMs) {
        // The clock moves before Update(), so the first frame already sees stepMs of elapsed time.
        // A total that is no multiple of the step is rounded up: 500 ms in steps of 33 would run
        // 16 frames, 528 ms.
        for (uint32_t t = 0; t < totalMs; t += stepMs) {
            clock.advanceMs(stepMs);
            o->Update();
        }
    }
};

TEST_F(MovementTest, WalkAtItsSpeedAndArrive) {
    MapAIObj* o = Walker(MAPOBJ_PLAYER, 1, 100, 200, 225);
    o->aiModel.SetCmd(MObjAIModel::CMD_WALK, Point(550, 200));
    Run(o, 100, 100);
    EXPECT_FLOAT_EQ(o->vx, 225);
    EXPECT_FLOAT_EQ(o->vy, 0);
    EXPECT_EQ(o->actState, 1);
    EXPECT_EQ(o->direction, CalcDirection(100, 200, 550, 200, 2));
    Run(o, 900, 100);
    EXPECT_EQ(o->x, 325);  // 1000 ms at 225 pixels a second
    // The way is 450 pixels, which takes exactly 2000 ms at 225 pixels a second, so this run ends
    // on the target itself.
    Run(o, 1000, 100);
    EXPECT_EQ(o->x, 550);
    EXPECT_EQ(o->aiModel.cmd, MObjAIModel::CMD_WALK);  // there, but the arrival is seen next frame
    Run(o, 100, 100);
    EXPECT_EQ(o->aiModel.cmd, MObjAIModel::CMD_IDLE);
    EXPECT_EQ(o->actState, 0);
    EXPECT_GE(o->aiModel.param, MObjAIModel::kIdleMinMs);
}

TEST_F(MovementTest, FractionsCarryFromFrameToFrame) {
    // 10 pixels a second in 50 ms frames: half a pixel each, kept until it makes a whole one.
    MapAIObj* o = Walker(MAPOBJ_PLAYER, 1, 100, 100, 10);
    o->aiModel.SetCmd(MObjAIModel::CMD_WALK, Point(200, 100));
    Run(o, 50, 50);
    EXPECT_EQ(o->x, 100);
    EXPECT_FLOAT_EQ(o->fracX, 0.5f);
    Run(o, 50, 50);
    EXPECT_EQ(o->x, 101);
    EXPECT_FLOAT_EQ(o->fracX, 0.0f);
    // Twenty frames of half a pixel add 10 pixels to 101.
    Run(o, 1000, 50);
    EXPECT_EQ(o->x, 111);
}

TEST_F(MovementTest, ShortMovesKeepTheFacingAndRepeatedWalksDoNotRestart) {
    MapAIObj* o = Walker(MAPOBJ_PLAYER, 1, 100, 100, 225);
    // Five pixels across and three down are too short to turn the object, yet the target is still
    // taken over.
    o->aiModel.SetCmd(MObjAIModel::CMD_WALK, Point(105, 103));
    o->RunAIModel();
    EXPECT_EQ(o->direction, 4);
    EXPECT_EQ(o->targetX, 105);

    o->aiModel.SetCmd(MObjAIModel::CMD_WALK, Point(400, 100));
    o->RunAIModel();
    o->vx = 1;  // a restart would recompute it
    o->RunAIModel();
    EXPECT_FLOAT_EQ(o->vx, 1);
    // A changed speed is what makes a walk already under way work out its velocity again.
    o->speedChanged = 1;
    o->RunAIModel();
    EXPECT_FLOAT_EQ(o->vx, 225);
}

TEST_F(MovementTest, DiagonalMonstersFaceTheDiagonals) {
    MapAIObj* crab = Walker(MAPOBJ_MONSTER, 1, 100, 100, 100);
    crab->typeId = 1505;
    crab->StartMove(300, 100);
    // For this type the expected facing comes from CalcDirection with 200 as its last argument,
    // where the walk test passes 2.
    EXPECT_EQ(crab->direction, CalcDirection(100, 100, 300, 100, 200));
}

TEST_F(MovementTest, IdleCreaturesWanderInsideTheirBlock) {
    EnemyBase walker;
    walker.byType = 1;
    // The rows show what wandering needs: a pet must be faster than 10, a monster needs mode 1 and
    // a type record with byType 1, and a player stays put. Each failing row differs from a
    // wandering one in the condition it tests.
    struct Case { uint8_t kind; uint8_t mode; uint16_t speed; EnemyBase* type; bool wanders; } cases[] = {
        {MAPOBJ_PET, 0, 150, nullptr, true},
        {MAPOBJ_PET, 0, 10, nullptr, false},
        {MAPOBJ_MONSTER, 1, 150, &walker, true},
        {MAPOBJ_MONSTER, 0, 150, &walker, false},
        {MAPOBJ_MONSTER, 1, 150, nullptr, false},
        {MAPOBJ_PLAYER, 0, 150, nullptr, false},
    };
    uint32_t id = 0;
    for (const Case& c : cases) {
        MapAIObj* o = Walker(c.kind, ++id, 300, 500, c.speed);
        o->mode = c.mode;
        o->typeRecord = c.type;
        o->aiModel.SetCmd(MObjAIModel::CMD_IDLE, 0);
        // While idle, param holds the drawn wait in milliseconds, not a point.
        const uint32_t wait = o->aiModel.param;
        ASSERT_GE(wait, 5000u);
        ASSERT_LE(wait, 9999u);
        clock.advanceMs(wait);
        o->RunAIModel();
        EXPECT_EQ(o->aiModel.cmd, MObjAIModel::CMD_IDLE) << id;  // not before the wait is over
        clock.advanceMs(1);
        o->RunAIModel();
        if (!c.wanders) {
            EXPECT_EQ(o->aiModel.cmd, MObjAIModel::CMD_IDLE) << id;
            continue;
        }
        ASSERT_EQ(o->aiModel.cmd, MObjAIModel::CMD_WALK) << id;
        // Unpacks the walk target the way Point() packs it. The start (300, 500) lies in a block
        // of 128 by 128 pixels: 300 / 128 = 2 gives x from 256 to 383, and 500 / 128 = 3 gives y
        // from 384 to 511.
        const int x = int(o->aiModel.param & 0xffff), y = int(o->aiModel.param >> 16);
        EXPECT_GE(x, 256);
        EXPECT_LE(x, 383);
        EXPECT_GE(y, 384);
        EXPECT_LE(y, 511);
    }
}

TEST_F(MovementTest, IdleCommandAlwaysDrawsANewWait) {
    MObjAIModel m;
    // SetCmd returns 1 when it takes the command and 0 when command and parameter are the same as
    // before. Idle is exempt from that check, so a repeated idle call is taken again.
    EXPECT_EQ(m.SetCmd(0, 0), 1);
    EXPECT_NE(m.param, 0u);
    EXPECT_EQ(m.SetCmd(0, 0), 1);
    EXPECT_EQ(m.SetCmd(3, 7), 1);
    EXPECT_EQ(m.SetCmd(3, 7), 0);
    EXPECT_EQ(m.time, clock.tickMs());
}

TEST_F(MovementTest, RushKinds) {
    // away marks the rushes in which the object faces opposite to its travel, as if pushed back;
    // ms is the time the rush takes, whatever the object's own speed.
    struct Case { uint8_t type; bool away; uint32_t ms; } cases[] = {
        {1, false, 500}, {2, false, 200}, {3, true, 300}, {4, true, 500}, {5, true, 500},
    };
    uint32_t id = 0;
    for (const Case& c : cases) {
        MapAIObj* o = Walker(MAPOBJ_MONSTER, ++id, 100, 100, 50);
        o->aiModel.SetCmd(MObjAIModel::CMD_WALK, Point(900, 900));
        o->SetRush(160, 100, c.type);
        EXPECT_EQ(o->aiModel.cmd, MObjAIModel::CMD_IDLE);
        EXPECT_EQ(o->actState, 0);
        EXPECT_EQ(o->direction, c.away ? CalcDirection(160, 100, 100, 100, 2) : CalcDirection(100, 100, 160, 100, 2));
        // The velocity covers the 60 pixels in the time of the type: 120 pixels a second for 500
        // ms, 300 for 200 ms and 200 for 300 ms.
        EXPECT_FLOAT_EQ(o->vx, 60.0f * 1000 / c.ms) << int(c.type);
        EXPECT_TRUE(o->IsBusy());
        Run(o, c.ms, 100);
        EXPECT_EQ(o->x, 160) << int(c.type);
    }
    // Any other type keeps the velocity it had and only moves the target.
    MapAIObj* o = Walker(MAPOBJ_MONSTER, ++id, 100, 100, 50);
    o->vx = 7;
    o->SetRush(160, 100, 9);
    EXPECT_FLOAT_EQ(o->vx, 7);
    EXPECT_EQ(o->direction, 4);
    EXPECT_EQ(o->rushType, 9);
    // A rush to where the object stands does nothing.
    o->SetRush(100, 100, 1);
    // The type would have become 1 had the call gone through, so the old 9 shows that it returned
    // early.
    EXPECT_EQ(o->rushType, 9);
}

TEST_F(MovementTest, LongRushesReachTheirPointInGameFrames) {
    for (uint8_t type : {1, 4, 5}) {
        // The rush type doubles as the object id, which keeps the ids distinct within the loop.
        MapAIObj* o = Walker(MAPOBJ_MONSTER, type, 100, 100, 50);
        o->SetRush(161, 137, type);
        // Fifteen frames make 495 ms and the sixteenth 528 ms. Without a stop at the target, 61
        // pixels in 500 ms would carry the object to about x = 164.
        Run(o, 33 * 16, 33);  // the last frame lands past the 500 ms of the rush
        EXPECT_EQ(o->x, 161) << int(type);
        EXPECT_EQ(o->y, 137) << int(type);
        EXPECT_EQ(o->rushTick, 0);
    }
}

TEST_F(MovementTest, TypeThreeRushArrivesAfter300ms) {
    MapAIObj* o = Walker(MAPOBJ_MONSTER, 1, 100, 100, 50);
    o->SetRush(160, 100, 3);
    Run(o, 300, 100);
    EXPECT_EQ(o->x, 160);
    // The target is reached in the frame before; it takes one more to clear the rush and its
    // velocity.
    Run(o, 100, 100);
    EXPECT_EQ(o->rushTick, 0);
    EXPECT_FLOAT_EQ(o->vx, 0);
}

TEST_F(MovementTest, StickFollowsItsMonster) {
    MapAIObj* host = Walker(MAPOBJ_MONSTER, 1, 400, 420, 0);
    MapAIObj* o = Walker(MAPOBJ_MONSTER, 2, 100, 100, 100);
    // The parameter of a stick command is the id of the monster to follow. No object 99 exists, so
    // the follower keeps its place.
    o->aiModel.SetCmd(MObjAIModel::CMD_STICK, 99);
    o->Update();
    EXPECT_EQ(o->x, 100);
    o->aiModel.SetCmd(MObjAIModel::CMD_STICK, 1);
    o->Update();  // runs although sticking makes it busy
    EXPECT_EQ(o->x, 400);
    EXPECT_EQ(o->y, 420);
    EXPECT_TRUE(o->IsBusy());
    (void)host;
}

TEST_F(MovementTest, FormationFollowsTheLeader) {
    MapAIObj* o = Walker(MAPOBJ_MONSTER, 2, 100, 100, 100);
    o->mode = 103;
    // The leader does not exist yet, so the first Update() must leave position and state alone.
    o->ownerId = 1;
    o->actState = 1;
    o->Update();
    EXPECT_EQ(o->x, 100);
    EXPECT_EQ(o->actState, 1);

    MapAIObj* leader = Walker(MAPOBJ_MONSTER, 1, 500, 500, 100);
    leader->direction = 0;
    int fx = 0, fy = 0;
    GetBattleGPos(fx, fy, 500, 500, 0, 3);
    // The first frame moves the follower to its place and still shows it walking; the second finds
    // it already there and sets it to standing.
    o->Update();
    EXPECT_EQ(o->x, fx);
    EXPECT_EQ(o->y, fy);
    EXPECT_EQ(o->actState, 1);
    EXPECT_EQ(o->direction, 0);
    o->Update();
    EXPECT_EQ(o->actState, 0);
}

TEST_F(MovementTest, FishingTurnsTowardsTheFishingSpot) {
    const std::string states = tree.path() + "/cfg/StateConfig.txt";
    std::ofstream(states) << "[8111]\nname=fish\n";
    StateConfig stateTable;
    // The relative path resolves against the resource root, which the fixture set to the tree, so
    // this reads the file just written.
    stateTable.LoadFile("cfg/StateConfig.txt");
    // A fishing spot NPC of map 60 in the fixture tree.
    NpcPathLeadCfg* npcs = NpcPathLeadCfg::GetInstance();
    xnList* list = xnList::Create();
    npcs->GetNpcListByMIndex(60, list);
    PathObj* spot = nullptr;
    // Stops at the first NPC with this effect. spot is still read after list->Free(), so the test
    // relies on the entries belonging to the table and not to the list.
    for (int i = 0; i < list->nCount && !spot; ++i)
        if (static_cast<PathObj*>(list->pItems[i])->nEffect == 262) spot = static_cast<PathObj*>(list->pItems[i]);
    list->Free();
    ASSERT_NE(spot, nullptr) << "the fixture map needs a fishing spot";
    MapAIObj* o = Walker(MAPOBJ_PLAYER, 1, spot->nX - 100, spot->nY, 0);
    EXPECT_EQ(o->GetFishDir(), 4);  // not fishing: its own facing
    o->states->AddState(8111);
    o->Update();
    EXPECT_EQ(o->direction, CalcDirection(o->x, o->y, spot->nX, spot->nY, 2));
    o->x = spot->nX - 300;
    // Update() turned the object, so its facing is set back to 4 before the check from 300 pixels
    // away.
    o->direction = 4;
    EXPECT_EQ(o->GetFishDir(), 4);  // too far
}

} // namespace
