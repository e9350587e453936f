/*
 * Exercises the life of map objects: creation, restamping, lookup, expiry and destruction, through
 * single managers and through the map control that picks a manager by kind. New objects are
 * stamped with the map's current mapId, so a test sets mapId before adding anything whose stamp it
 * checks, and changes it to imitate a map change. Update compares the stamps to decide what to
 * drop. Removal also has to clear the pointers that other objects and the map still hold.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "core/xnList.h"

namespace {

class MapObjManagerTest : public WorldFixture {};

TEST_F(MapObjManagerTest, AnnouncingAnIdAgainRestampsTheSameObject) {
    map->mapId = 12;
    MapAIObj* first = AddObj(MAPOBJ_PLAYER, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<MapPlayer*>(first), nullptr);
    EXPECT_EQ(first->mapStamp, 12);
    EXPECT_EQ(first->kind, MAPOBJ_PLAYER);
    // Marks the object: x still being 300 after the second call shows that its fields were not
    // reset.
    first->x = 300;

    map->mapId = 13;
    MapAIObj* again = AddObj(MAPOBJ_PLAYER, 7);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->mapStamp, 13);
    EXPECT_EQ(again->x, 300);
    EXPECT_EQ(map->players->objList->nCount, 1);

    // Ids are per kind: a monster of the same id is another object.
    MapAIObj* monster = AddObj(MAPOBJ_MONSTER, 7);
    EXPECT_NE(monster, first);
    EXPECT_EQ(dynamic_cast<MapPlayer*>(monster), nullptr);
}

TEST_F(MapObjManagerTest, PlainManagerMakesPlainObjectsAndNeverUpdates) {
    // This manager is not one of the map's own, yet its objects take their stamp from the current
    // map: mapId 5 gives mapStamp 5.
    MapObjManager plain;
    map->mapId = 5;
    MapObj* o = plain.AddMapObj(3, MAPOBJ_MONSTER);
    EXPECT_EQ(dynamic_cast<MapAIObj*>(o), nullptr);
    EXPECT_EQ(o->mapStamp, 5);
    map->mapId = 6;
    plain.Update();  // a foreign stamp does not matter here
    EXPECT_EQ(plain.GetMapObj(3), o);
    EXPECT_EQ(plain.DelMapObj(3), 1);
    EXPECT_EQ(plain.DelMapObj(3), 0);
}

TEST_F(MapObjManagerTest, RemovedObjectsAreNoLongerFound) {
    map->mapId = 12;
    AddObj(MAPOBJ_MONSTER, 1);
    AddObj(MAPOBJ_MONSTER, 2);
    EXPECT_EQ(map->monsters->DelMapObj(99), 0);
    EXPECT_EQ(map->monsters->objList->nCount, 2);
    EXPECT_EQ(map->monsters->DelMapObj(1), 1);
    EXPECT_EQ(map->monsters->GetMapObj(1), nullptr);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_MONSTER, 1), nullptr);
    EXPECT_NE(map->GetMapObj(MAPOBJ_MONSTER, 2), nullptr);
    map->monsters->ClearMapObj();
    EXPECT_EQ(map->GetMapObj(MAPOBJ_MONSTER, 2), nullptr);
    EXPECT_EQ(map->monsters->objList->nCount, 0);
}

TEST_F(MapObjManagerTest, UpdateDropsForeignStampsAndStillUpdatesTheNext) {
    map->mapId = 12;
    MapAIObj* a = AddObj(MAPOBJ_MONSTER, 1);
    MapAIObj* b = AddObj(MAPOBJ_MONSTER, 2);
    MapAIObj* c = AddObj(MAPOBJ_MONSTER, 3);
    MapAIObj* unstamped = AddObj(MAPOBJ_MONSTER, 4);
    b->mapStamp = 11;
    unstamped->mapStamp = 0;  // never announced on a map: kept
    // Zeroing lastUpdate makes the new tick visible. b is left out because Update destroys it: its
    // stamp 11 differs from map 12. c sits right behind b, so a loop that stepped on after a
    // removal would skip it.
    for (MapAIObj* o : {a, c, unstamped}) o->lastUpdate = 0;
    clock.advanceMs(40);
    map->monsters->Update();
    EXPECT_EQ(map->monsters->GetMapObj(2), nullptr);
    ASSERT_EQ(map->monsters->objList->nCount, 3);
    EXPECT_EQ(a->lastUpdate, clock.tickMs());
    EXPECT_EQ(c->lastUpdate, clock.tickMs());
    EXPECT_EQ(unstamped->lastUpdate, clock.tickMs());
}

TEST_F(MapObjManagerTest, LookupByKind) {
    map->mapId = 12;
    MapAIObj* player = AddObj(MAPOBJ_PLAYER, 9);
    MapAIObj* pet = AddObj(MAPOBJ_PET, 9);
    MapAIObj* monster = AddObj(MAPOBJ_MONSTER, 9);
    MapAIObj* npc = AddObj(MAPOBJ_NPC, 9);
    // Kinds 1 and 5 both reach the player manager, while 0, 6 and 255 have none and give null.
    const struct { uint8_t kind; MapAIObj* want; } cases[] = {
        {1, player}, {5, player}, {2, pet}, {3, monster}, {4, npc}, {0, nullptr}, {6, nullptr}, {255, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(map->GetMapObj(c.kind, 9), c.want) << int(c.kind);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_PLAYER, 10), nullptr);

    // An NPC can be looked up but not removed this way: the call returns 0 and the object stays.
    // Kind 5 then removes the player through its second number.
    EXPECT_EQ(map->RemoveMapObj(MAPOBJ_NPC, 9), 0);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_NPC, 9), npc);
    EXPECT_EQ(map->RemoveMapObj(6, 9), 0);
    EXPECT_EQ(map->RemoveMapObj(5, 9), 1);
    EXPECT_EQ(map->GetMapObj(MAPOBJ_PLAYER, 9), nullptr);
    EXPECT_EQ(map->RemoveMapObj(MAPOBJ_PET, 9), 1);
    EXPECT_EQ(map->RemoveMapObj(MAPOBJ_MONSTER, 9), 1);
    EXPECT_EQ(map->RemoveMapObj(MAPOBJ_MONSTER, 9), 0);
}

TEST_F(MapObjManagerTest, DestroyedObjectsLeaveNoPointerBehind) {
    map->mapId = 12;
    MapAIObj* me = AddObj(MAPOBJ_PLAYER, 1);
    MapAIObj* monster = AddObj(MAPOBJ_MONSTER, 2);
    MapAIObj* pet = AddObj(MAPOBJ_PET, 3);
    me->x = 640;
    me->y = 480;
    map->myId = 1;
    map->myKind = MAPOBJ_PLAYER;
    map->myObj = me;
    monster->attackTarget = me;
    pet->attackTarget = monster;
    me->attackTarget = monster;

    EXPECT_EQ(map->RemoveMapObj(MAPOBJ_MONSTER, 2), 1);
    EXPECT_EQ(pet->attackTarget, nullptr);
    EXPECT_EQ(me->attackTarget, nullptr);

    // Counted after the monster is gone, so the difference comes from the player's removal alone;
    // the new effect lands at index links.
    const int links = map->linkEffects->nCount;
    EXPECT_EQ(map->RemoveMapObj(MAPOBJ_PLAYER, 1), 1);
    EXPECT_EQ(map->myObj, nullptr);
    // A player vanishes with effect 26 where it stood.
    ASSERT_EQ(map->linkEffects->nCount, links + 1);
    const MapLinkEff* e = static_cast<MapLinkEff*>(map->linkEffects->pItems[links]);
    EXPECT_EQ(e->effId, 26);
    EXPECT_EQ(e->a, 640);
    EXPECT_EQ(e->b, 480);
}

TEST_F(MapObjManagerTest, DestroyingTheMapControlClearsItsGlobal) {
    AddObj(MAPOBJ_PLAYER, 1);
    AddObj(MAPOBJ_MONSTER, 2);
    delete map;
    EXPECT_EQ(g_pMapCenter, nullptr);
    // Leaves a live control in both the member and the global for the fixture's teardown.
    map = new MapControl();
    g_pMapCenter = map;
}

}  // namespace
