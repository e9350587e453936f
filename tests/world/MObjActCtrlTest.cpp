/*
 * Drives the object controller, map->actCtrl, with the fixture's hand-moved clock and checks the
 * records it keeps beside the map's objects. Adding an object through the map links a record, and
 * removing it moves that record to a second list for delayed freeing. Update carries object fields
 * such as hp, actState and direction into the records, so the tests change a field, call Update,
 * then read a record or run a query. The viewport, picking and target queries also read live
 * settings and globals, which is why pMainMenu, pChar and pMainInterface are swapped for locals
 * and put back. The last test uses the command fixture to count messages sent.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CommandFixture.h"
#include "WorldFixture.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "state/UserData.h"
#include "data/CfgObjSkin.h"
#include "engine/storage/UserDefaults.h"
#include "world/MObjActCtrl.h"
#include "data/StateConfig.h"
#include "state/StateCenter.h"
#include "support/ClientResTree.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/FishMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/MapSprObj.h"

namespace {

// Skins of their own: 4101 a figure 60 wide and 120 high on its foot.
class MObjActCtrlTest : public WorldFixture {
protected:
    // The skin file has to exist under the fixture's tree before InitFile reads it. The own object
    // gets id 1, which later tests rely on for pet ownership and team slots.
    void SetUp() override {
        WorldFixture::SetUp();
        std::filesystem::create_directories(tree.path() + "/cfg");
        std::ofstream(tree.path() + "/cfg/skincfg.ini")
            << "[4101]\npartcnt=1\nleft1=-30\ntop1=0\nwidth1=60\nheight1=120\n"
               "[4102]\npartcnt=1\ntitleh=20\nleft1=-10\ntop1=0\nwidth1=20\nheight1=20\n";
        CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
        me = AddObj(MAPOBJ_PLAYER, 1);
        me->x = 500;
        me->y = 500;
        map->myObj = me;
    }
    // The option lives in a process-wide store, so it is cleared here as well, even when a test
    // stops halfway; otherwise later tests would run with other players hidden.
    void TearDown() override {
        engine::UserDefaults::getInstance()->setBoolForKey("set_hideuser", false);
        WorldFixture::TearDown();
    }
    // The record is linked inside AddObj, before the position, hp and skin are filled in here.
    // Tests that depend on those values therefore run Update before they query.
    MapAIObj* Obj(uint8_t kind, uint32_t id, int x, int y, int skin = 4101) {
        MapAIObj* o = AddObj(kind, id);
        o->x = x;
        o->y = y;
        o->hp = o->maxHp = 100;
        o->skins[MSKIN_BODY] = uint16_t(skin);
        return o;
    }
    // Searches the linked list by object address and returns a borrowed pointer, or null once the
    // record has been unlinked. The address is only compared, so a removed object can still be
    // asked about.
    MapSprObj* Rec(MapAIObj* o) {
        xnList* l = map->actCtrl->linkedRecords;
        for (int i = 0; i < l->nCount; i++)
            if (static_cast<MapSprObj*>(l->pItems[i])->obj == o) return static_cast<MapSprObj*>(l->pItems[i]);
        return nullptr;
    }
    MapAIObj* me = nullptr;
};

TEST_F(MObjActCtrlTest, TheManagersLinkAndUnlinkRecordsFreedThreeSecondsLater) {
    MapAIObj* m = Obj(MAPOBJ_MONSTER, 7, 600, 600);
    MapSprObj* rec = Rec(m);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->kind, MAPOBJ_MONSTER);
    EXPECT_EQ(rec->name, m->name);
    EXPECT_EQ(rec->checkMark, &m->mode);
    // Selecting the record first shows that removal also clears the selection, which would
    // otherwise go on pointing at a record due to be freed.
    map->selected = rec;
    ASSERT_EQ(map->RemoveMapObj(MAPOBJ_MONSTER, 7), 1);
    EXPECT_EQ(map->selected, nullptr);
    EXPECT_EQ(Rec(m), nullptr);
    ASSERT_EQ(map->actCtrl->unlinkedRecords->nCount, 1);
    // An unlinked record has lost its object pointer, so a second DisLinkCtrl for the same object
    // finds no match and returns 0.
    EXPECT_EQ(static_cast<MapSprObj*>(map->actCtrl->unlinkedRecords->pItems[0])->obj, nullptr);
    EXPECT_EQ(map->actCtrl->DisLinkCtrl(m), 0);
    // The wait is a strict bound: at exactly 3000 ms the record is still held, at 3001 ms the next
    // Update frees it.
    clock.advanceMs(3000);
    map->actCtrl->Update();
    EXPECT_EQ(map->actCtrl->unlinkedRecords->nCount, 1);
    clock.advanceMs(1);
    map->actCtrl->Update();
    EXPECT_EQ(map->actCtrl->unlinkedRecords->nCount, 0);
}

TEST_F(MObjActCtrlTest, FramesAdvanceByTheActionTable) {
    struct Case { uint8_t actState; uint16_t horse; int action; int frameMs; int frames; };
    // The third case, for example, is a mounted object standing still: actState 0 with horse skin
    // 4102 gives action 5, six frames long, at 100 ms a frame. The same actState on foot gives
    // action 0 with three frames at 200 ms.
    const Case cases[] = {{0, 0, 0, 200, 3}, {1, 0, 1, 83, 6}, {0, 4102, 5, 100, 6}, {1, 4102, 6, 83, 6}};
    uint32_t id = 10;
    for (const Case& c : cases) {
        MapAIObj* m = Obj(MAPOBJ_MONSTER, ++id, 600, 600);
        m->actState = c.actState;
        m->skins[MSKIN_HORSE] = c.horse;
        MapSprObj* rec = Rec(m);
        // No time passes in this loop, so it checks that a new direction reaches the record on the
        // very next Update, without waiting for a frame change.
        for (uint8_t dir = 0; dir < 8; dir++) {
            m->direction = dir;
            map->actCtrl->Update();  // takes the action; the next advance starts the clock
            EXPECT_EQ(rec->dir, dir);
        }
        // 1000 ms is longer than any frame time in the table, so this Update is certain to step
        // and restart the frame clock at the current tick. Only then can the exact boundary be
        // measured below.
        clock.advanceMs(1000);
        map->actCtrl->Update();
        ASSERT_EQ(rec->action, c.action);
        // Runs through as many steps as the action has frames, so the wrap is covered. With three
        // frames at 200 ms, the frame holds at 200, moves at 201, and goes from 2 back to (2 + 1)
        // % 3 = 0.
        for (int f = 1; f <= c.frames; f++) {
            const uint8_t before = rec->frame;
            clock.advanceMs(uint32_t(c.frameMs));
            map->actCtrl->Update();
            EXPECT_EQ(rec->frame, before) << "action " << c.action << " at exactly one frame time";
            clock.advanceMs(1);
            map->actCtrl->Update();
            EXPECT_EQ(rec->frame, (before + 1) % c.frames) << "action " << c.action;
        }
    }
}

TEST_F(MObjActCtrlTest, AnAttackPlaysOnceAndTheDeadStayOnFrameZero) {
    MapAIObj* m = Obj(MAPOBJ_MONSTER, 20, 600, 600);
    MapSprObj* rec = Rec(m);
    // Lets the standing animation settle first, so that the frame 0 seen after the attack begins
    // comes from the change of action.
    clock.advanceMs(1000);
    map->actCtrl->Update();
    m->actState = 2;
    map->actCtrl->Update();
    EXPECT_EQ(rec->action, MACT_ATK1);
    EXPECT_EQ(rec->frame, 0);
    // 134 ms is enough for one step of the attack. Frames 0, 1 and 2 are shown, and the third step
    // ends the action instead of wrapping round.
    for (int f = 1; f <= 2; f++) {
        clock.advanceMs(134);
        map->actCtrl->Update();
        EXPECT_EQ(rec->frame, f);
    }
    clock.advanceMs(134);
    map->actCtrl->Update();
    // The controller writes actState back to 0 on the object itself. If it did not, the next
    // Update would see state 2 and the attack would begin again.
    EXPECT_EQ(m->actState, 0);
    EXPECT_EQ(rec->action, MACT_STAND);
    EXPECT_EQ(rec->frame, 0);

    // Death is read from hp alone, with actState left at 0. Even 601 ms between updates does not
    // move the frame.
    m->hp = 0;
    for (int i = 0; i < 3; i++) {
        clock.advanceMs(601);
        map->actCtrl->Update();
        EXPECT_EQ(rec->action, MACT_DEAD);
        EXPECT_EQ(rec->frame, 0);
    }
}

TEST_F(MObjActCtrlTest, RushKindsOverrideTheAction) {
    MapAIObj* m = Obj(MAPOBJ_MONSTER, 30, 600, 600);
    MapSprObj* rec = Rec(m);
    const struct { uint8_t type; int action; } cases[] = {{1, MACT_RUN}, {2, MACT_STAND}, {5, MACT_STAND},
                                                          {3, MACT_HURT}, {4, MACT_HURT}, {9, MACT_STAND}};
    for (const auto& c : cases) {
        // actState stays 0 throughout, so standing is also what the object would show with no
        // rush. Types 2, 5 and 9 thus leave it standing, while 1 makes it run and 3 and 4 show the
        // hurt action.
        m->rushTick = 1;
        m->rushType = c.type;
        map->actCtrl->Update();
        EXPECT_EQ(rec->action, c.action) << int(c.type);
    }
    m->rushType = 1;
    rec->redraw = 0;
    // Moves to the next multiple of 100: a tick of 1230 advances by 70 to 1300, and 1300 / 50 =
    // 26. On a multiple already, it moves a full 100. redraw was zeroed above, so the 2 must come
    // from this Update.
    clock.advanceMs(100 - xnGetTickCount() % 100);  // (now / 50) even
    map->actCtrl->Update();
    EXPECT_EQ(rec->redraw, 2);
}

TEST_F(MObjActCtrlTest, InViewFiltersAndPickingPrefersTheFrontFigure) {
    MapAIObj* a = Obj(MAPOBJ_MONSTER, 40, 600, 600);
    MapAIObj* b = Obj(MAPOBJ_MONSTER, 41, 610, 640);
    MapAIObj* far = Obj(MAPOBJ_MONSTER, 42, 5000, 600);
    MapAIObj* other = Obj(MAPOBJ_PLAYER, 43, 700, 600);
    MapAIObj* pet = Obj(MAPOBJ_PET, 44, 720, 600);
    // Owner id 1 is the id of the own object, which makes this the own pet and exempts it from the
    // hide option tested below.
    pet->ownerId = 1;
    map->actCtrl->Update();
    xnList* out = xnList::Create();
    map->actCtrl->GetInViewObj(0, 0, 1000, 1000, out);
    EXPECT_EQ(out->nCount, 5);  // me, a, b, other, pet
    EXPECT_LT(out->IndexOf(Rec(far)), 0);

    // Both monsters under the point: the one lower on the map wins.
    EXPECT_EQ(map->actCtrl->CheckSelObj(605, 560), Rec(b));
    // A figure covers 30 to either side of its foot and 120 upwards. a spans y 480 to 600 and b
    // 520 to 640, so (605, 560) lies in both, whereas (600, 500) is above b and leaves only a.
    EXPECT_EQ(map->actCtrl->CheckSelObj(600, 500), Rec(a));
    EXPECT_EQ(map->actCtrl->CheckSelObj(600, 650), nullptr);  // below both feet
    EXPECT_EQ(map->actCtrl->CheckSelObj(500, 450), nullptr);  // the own figure is never picked
    // Both have to die, since the point lies in both figures and one survivor would still be
    // picked.
    a->hp = 0;
    b->hp = 0;
    map->actCtrl->Update();
    EXPECT_EQ(map->actCtrl->CheckSelObj(605, 560), nullptr);

    engine::UserDefaults::getInstance()->setBoolForKey("set_hideuser", true);
    // The list is passed in again without being emptied. The call replaces its contents; if it
    // appended, the hidden player would still be found from the first query.
    map->actCtrl->GetInViewObj(0, 0, 1000, 1000, out);
    EXPECT_LT(out->IndexOf(Rec(other)), 0);
    EXPECT_GE(out->IndexOf(Rec(pet)), 0);  // the own pet stays
    EXPECT_GE(out->IndexOf(Rec(me)), 0);
    // The point is inside the hidden player, x 670 to 730, and also inside the own pet, x 690 to
    // 750. A null result therefore covers both: the pet stays visible but is not picked.
    EXPECT_EQ(map->actCtrl->CheckSelObj(700, 550), nullptr);
    out->Free();
}

TEST_F(MObjActCtrlTest, SlowFramesThinLowLevelPlayers) {
    for (uint32_t i = 0; i < 25; i++) Obj(MAPOBJ_PLAYER, 100 + i, 600, 600)->level = 30;
    MapAIObj* high = Obj(MAPOBJ_PLAYER, 200, 600, 600);
    high->level = 40;
    Obj(MAPOBJ_MONSTER, 201, 600, 600);
    map->slowFrames = 20;
    map->actCtrl->Update();
    xnList* out = xnList::Create();
    map->actCtrl->GetInViewObj(0, 0, 1000, 1000, out);
    // In view are the own object, 25 players of level 30, one of level 40 and a monster, 28 in
    // all. With slowFrames at 20 five are left out and 23 remain, the level 40 player among them.
    EXPECT_EQ(out->nCount, 21 + 2);
    EXPECT_GE(out->IndexOf(Rec(high)), 0);
    // One below the threshold brings back all 28. No Update comes between, so the query reads
    // slowFrames when it is called.
    map->slowFrames = 19;
    map->actCtrl->GetInViewObj(0, 0, 1000, 1000, out);
    EXPECT_EQ(out->nCount, 28);
    out->Free();
}

TEST_F(MObjActCtrlTest, TargetSearchScores) {
    me->camp = 1;
    MapAIObj* nearFriend = Obj(MAPOBJ_MONSTER, 50, 510, 500);
    nearFriend->camp = 1;
    MapAIObj* foe = Obj(MAPOBJ_MONSTER, 51, 700, 500);
    foe->camp = 2;
    MapAIObj* nearer = Obj(MAPOBJ_MONSTER, 52, 600, 500);
    nearer->camp = 2;
    nearer->typeId = 77;
    MapAIObj* player = Obj(MAPOBJ_PLAYER, 53, 900, 500);
    player->camp = 2;
    map->actCtrl->Update();
    // The friend is only 10 away but shares camp 1 and is passed over. Of the camp 2 monsters, the
    // one 100 away beats the one 200 away, and the player at 400 is not considered. The last
    // argument restricts the search to one typeId, with 0 for no restriction.
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 0), Rec(nearer));
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 999), nullptr);
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 77), Rec(nearer));
    // The attacker of the player counts three times nearer.
    foe->attackTarget = me;
    // The foe is 200 away, but as an attacker it counts as 200 / 3, about 67, which beats 100.
    // attackTarget is read from the object at query time, so no Update is needed.
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 0), Rec(foe));
    foe->attackTarget = nullptr;
    nearer->hp = 0;
    map->actCtrl->Update();
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 0), Rec(foe));
    // Players are targets only with the option on, and then preferred.
    const std::string key = "set_lockplayer_" + std::to_string(pChar ? pChar->uin : 0u);
    engine::UserDefaults::getInstance()->setBoolForKey(key, true);
    // The player wins at 400 although the foe is at 200, so the option puts players first whatever
    // the distance.
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 0), Rec(player));
    engine::UserDefaults::getInstance()->setBoolForKey(key, false);
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 2, 0, 0), Rec(foe));
}

TEST_F(MObjActCtrlTest, AutoPlayLeavesMiningAndGatheringPointsAlone) {
    me->camp = 1;
    // The search reads the auto-play switch through pMainMenu, so a local menu stands in for the
    // global one and must be taken out again before it goes out of scope.
    MainMenu menu;
    MainMenu* prevMenu = pMainMenu;
    pMainMenu = &menu;
    // One point of each gathering type, nearer than the monster, and the neighbours 1499 and 1503.
    std::vector<MapAIObj*> points;
    for (uint32_t type : {1499u, 1500u, 1501u, 1502u, 1503u}) {
        MapAIObj* p = Obj(MAPOBJ_MONSTER, 60 + type - 1499, 510 + int(type - 1499), 500);
        p->camp = 2;
        p->typeId = type;
        points.push_back(p);
    }
    map->actCtrl->Update();
    // Asks for each point by its own type, first with auto-play off, then on. The last pass leaves
    // bActive true, and the two searches after the loop depend on that.
    for (MapAIObj* p : points) {
        const bool gather = p->typeId >= 1500 && p->typeId <= 1502;
        menu.pAutoMenu->bActive = false;
        EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, p->typeId), Rec(p)) << p->typeId;
        menu.pAutoMenu->bActive = true;
        EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, p->typeId), gather ? nullptr : Rec(p)) << p->typeId;
    }
    // Without a type asked for, auto-play passes over the nearer points to the nearest other.
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 0), Rec(points[0]));
    // With 1499 at x 510 dead, the next nearest are 1500 to 1502 at 511 to 513. Auto-play skips
    // those and takes 1503 at 514.
    points[0]->hp = 0;
    map->actCtrl->Update();
    EXPECT_EQ(map->actCtrl->SearchObj(500, 500, 1, 0, 0), Rec(points[4]));
    pMainMenu = prevMenu;
}

// Others see a translucent object not at all; the player and the player's team still see it.
TEST_F(MObjActCtrlTest, TranslucentObjectsShowOnlyToThePlayerAndItsTeam) {
    std::ofstream(tree.path() + "/cfg/StateConfig.txt") << "[5300]\nspefftype=00000001\n";
    StateConfig stateTable;
    stateTable.LoadFile("cfg/StateConfig.txt");
    UserData* prevChar = pChar;
    MainMenu* prevMenu = pMainMenu;
    {
        // record is declared before menu, so it is destroyed after it and pChar stays valid while
        // the menu goes. pChar itself is put back after the block.
        UserData record;
        pChar = &record;
        record.uin = 1;
        MainMenu menu;
        pMainMenu = &menu;
        // Membership goes by id: the mate's 60 is in a slot, while the stranger's 61 is in none.
        record.team.slots[0].dwUin = 1;
        record.team.slots[1].dwUin = 60;
        MapAIObj* mate = Obj(MAPOBJ_PLAYER, 60, 600, 600);
        MapAIObj* stranger = Obj(MAPOBJ_PLAYER, 61, 620, 600);
        for (MapAIObj* o : {me, mate, stranger}) {
            o->states->AddState(5300);
            // byTranslucent is worked out from the state list during this Update. The assertion
            // below makes sure all three really are translucent, or the visibility checks would
            // prove nothing.
            o->states->Update();
            ASSERT_EQ(o->states->byTranslucent, 1);
        }
        map->actCtrl->Update();
        xnList* out = xnList::Create();
        map->actCtrl->GetInViewObj(0, 0, 1000, 1000, out);
        EXPECT_GE(out->IndexOf(Rec(me)), 0);
        EXPECT_GE(out->IndexOf(Rec(mate)), 0);
        EXPECT_LT(out->IndexOf(Rec(stranger)), 0);
        // The controller is not updated after this, so the next query must look the team slots up
        // itself.
        record.team.slots[1].dwUin = 0;   // the mate leaves the team
        map->actCtrl->GetInViewObj(0, 0, 1000, 1000, out);
        EXPECT_LT(out->IndexOf(Rec(mate)), 0);
        EXPECT_GE(out->IndexOf(Rec(me)), 0);
        out->Free();
        pMainMenu = prevMenu;
    }
    pChar = prevChar;
}

// The own object leaving its fishing pose ends the session on the server and closes the rod window.
class FishingCancelTest : public CommandFixture {};

TEST_F(FishingCancelTest, MovingWhileFishingSendsTheCancelEveryFrameAndClosesTheWindow) {
    std::ofstream(tree.path() + "/cfg/StateConfig.txt") << "[8111]\nname=fish\n";
    StateConfig stateTable;
    stateTable.LoadFile("cfg/StateConfig.txt");
    std::unique_ptr<DInterface> ui;
    {
        // The search paths are emptied while the interface file loads and then restored, so the
        // rest of the test works with the fixture's paths again. ui is declared outside the block
        // because the forms must outlive it.
        auto* fu = engine::FileUtils::getInstance();
        const std::vector<std::string> paths = fu->getSearchPaths();
        fu->setSearchPaths({});
        ClientResTree res;
        ui.reset(new DInterface("ui/Interface.IFP"));
        fu->setSearchPaths(paths);
    }
    DInterface* prevUi = pMainInterface;
    pMainInterface = ui.get();
    MainMenu menu;
    MainMenu* prevMenu = pMainMenu;
    pMainMenu = &menu;
    ASSERT_NE(menu.pFishMenu, nullptr);
    ASSERT_NE(menu.pFishMenu->pForm, nullptr) << "the fishing form is missing";
    own->states->AddState(MapAIObj::kFishState);
    const std::vector<uint8_t> cancel = {5, 0, 0, 0, 0};
    // Sent hands over each message once, as the zero count at the end shows after two cancels were
    // sent. Every call of this lambda thus counts the cancels since the call before it.
    auto cancels = [&] {
        size_t n = 0;
        for (const auto& r : Sent()) n += r.group == 50 && r.cmd == 99 && r.payload == cancel;
        return n;
    };
    // Standing and the second attack pose keep the session.
    for (uint8_t state : {uint8_t(0), uint8_t(3)}) {
        own->actState = state;
        menu.pFishMenu->Open();
        map->actCtrl->Update();
        EXPECT_EQ(cancels(), 0u) << int(state);
        EXPECT_TRUE(menu.pFishMenu->pForm->bOpened);
    }
    own->actState = 1;   // walking
    map->actCtrl->Update();
    // The second Update shows that the message is repeated while the pose is wrong, not sent only
    // on the change.
    map->actCtrl->Update();
    EXPECT_EQ(cancels(), 2u);
    EXPECT_FALSE(menu.pFishMenu->pForm->bOpened);
    // Without the fishing state nothing more is sent.
    own->states->RemoveState(MapAIObj::kFishState);
    // The object is still walking here, so it is the missing state alone that stops the message.
    map->actCtrl->Update();
    EXPECT_EQ(cancels(), 0u);
    // Both globals go back before the locals they point at are destroyed at the end of the test.
    pMainMenu = prevMenu;
    pMainInterface = prevUi;
}

} // namespace
