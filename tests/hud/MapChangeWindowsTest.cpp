/*
 * Enters maps through the world fixture and checks which HUD forms the change opens, closes or
 * leaves alone. The first fixture supplies its own interface with hand-made forms and points the
 * global interface and menu at them, because EnterMap reaches the windows through those globals.
 * What happens depends on the map being left as well as the one entered, so the order of the
 * EnterMap calls within a test matters. The last test repeats the changes with forms, then
 * interface and menu, absent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/GbkText.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/WorldFixture.h"

namespace {

// The forms a map change touches, all open at the start.
class MapChangeWindowsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_prevUi = pMainInterface;
        // The interface and its forms are in place before the menu is built, so whatever its
        // construction looks up through the global is there to be found.
        pMainInterface = &ui;
        Form("map", {"RgnName", "likai"});
        for (const char* f : {"bigmap", "meng", "fuben", "fuben2", "huodong", "huodong2"}) Form(f, {});
        Form("jjc", {"x1", "x2", "x3", "x4", "x5", "x6"});
        m_prevMenu = pMainMenu;
        menu = std::make_unique<MainMenu>();
        pMainMenu = menu.get();
        // The arena form alone starts closed, because its test expects a map change to open it.
        // The others start open so that a close can be seen.
        for (int i = 0; i < ui.pListForm->nCount; i++) {
            DForm* f = static_cast<DForm*>(ui.pListForm->pItems[i]);
            if (std::string(f->szName) != "jjc") f->Open(1);
        }
    }
    void TearDown() override {
        // The menu goes first, while the global still points to the interface and its forms exist.
        menu.reset();
        pMainMenu = m_prevMenu;
        pMainInterface = m_prevUi;
        WorldFixture::TearDown();
    }
    void Form(const char* name, std::initializer_list<const char*> comps) {
        DForm* f = new DForm(name);
        ui.pListForm->Add(f);
        for (const char* c : comps) {
            DComponent* comp = new DComponent(c);
            // The component is put into the list directly, so its link back to the form is set by
            // hand.
            comp->pForm = f;
            f->pListComp->Add(comp);
        }
    }
    bool Open(const char* form) { return ui.GetDForm(form)->bOpened; }

    DInterface ui{nullptr};
    std::unique_ptr<MainMenu> menu;

private:
    DInterface* m_prevUi = nullptr;
    MainMenu* m_prevMenu = nullptr;
};

TEST_F(MapChangeWindowsTest, AnOrdinaryMapClosesThePassingWindows) {
    menu->pAutoMenu->SwitchActive(true, 0, 0);
    ASSERT_TRUE(menu->pAutoMenu->bActive);
    ASSERT_EQ(map->EnterMap(12, 60), 1);
    EXPECT_FALSE(menu->pAutoMenu->bActive) << "auto-play stops at every map change";
    DComponent* region = ui.GetComponent("map", "RgnName");
    // A std::string must not be built from a null pointer, so the caption is asserted first.
    ASSERT_NE(region->szCaption, nullptr);
    EXPECT_EQ(std::string(region->szCaption), GbkText("试炼谷"));
    for (const char* f : {"bigmap", "fuben2", "meng", "huodong", "huodong2"}) EXPECT_FALSE(Open(f)) << f;
    EXPECT_TRUE(Open("fuben"));   // the dungeon list closes only for a dungeon
    EXPECT_TRUE(Open("map"));
    EXPECT_FALSE(Open("jjc"));
    EXPECT_FALSE(ui.GetComponent("map", "likai")->bVisible);
}

TEST_F(MapChangeWindowsTest, DungeonsShowTheLeaveButtonAndTheDreamRealmReopensAfterItsStage) {
    ASSERT_EQ(map->EnterMap(12, 60), 1);
    menu->pAutoMenu->SwitchActive(true, 0, 0);
    ASSERT_EQ(map->EnterMap(1005, 61), 1);   // coming from an ordinary map: no dream realm
    EXPECT_FALSE(menu->pAutoMenu->bActive) << "and at a dungeon's entry";
    EXPECT_FALSE(Open("fuben"));
    EXPECT_FALSE(Open("meng"));
    EXPECT_TRUE(ui.GetComponent("map", "likai")->bVisible);

    // Leaving the copy whose base map belongs to a dungeon of type 5.
    ASSERT_EQ(map->EnterMap(12, 60), 1);
    EXPECT_TRUE(Open("meng"));
    EXPECT_FALSE(ui.GetComponent("map", "likai")->bVisible);
    // Leaving a copy of a type-0 dungeon closes it again.
    ASSERT_EQ(map->EnterMap(1006, 60), 1);
    ASSERT_EQ(map->EnterMap(12, 61), 1);
    EXPECT_FALSE(Open("meng"));
}

TEST_F(MapChangeWindowsTest, LeavingTheArenaOpensTheArenaWindow) {
    ASSERT_EQ(map->EnterMap(27, 27), 1);
    EXPECT_FALSE(Open("jjc"));
    ASSERT_EQ(map->EnterMap(12, 60), 1);
    EXPECT_TRUE(Open("jjc"));
    DForm* jjc = ui.GetDForm("jjc");
    EXPECT_EQ(jjc->byOpenEffect, 1);
    ASSERT_NE(jjc->GetComponent("x1")->szSprName, nullptr);
    EXPECT_STREQ(jjc->GetComponent("x1")->szSprName, "BT_JJC_XUAN.png");
}

class MapChangeNoWindowsTest : public WorldFixture {};

TEST_F(MapChangeNoWindowsTest, MissingFormsAndWindowsAreSkipped) {
    DInterface* prevUi = pMainInterface;
    MainMenu* prevMenu = pMainMenu;
    DInterface empty{nullptr};
    pMainInterface = &empty;
    {
        // The scope ends the menu's life before the globals are cleared. The first pair of changes
        // finds an interface without forms, the second finds null pointers, and EnterMap still has
        // to return 1.
        MainMenu bare;   // every form missing
        pMainMenu = &bare;
        ASSERT_EQ(map->EnterMap(1005, 27), 1);
        ASSERT_EQ(map->EnterMap(12, 60), 1);   // leaving the arena and a dream-realm copy
    }
    pMainInterface = nullptr;
    pMainMenu = nullptr;
    ASSERT_EQ(map->EnterMap(1005, 61), 1);
    ASSERT_EQ(map->EnterMap(12, 60), 1);
    pMainInterface = prevUi;
    pMainMenu = prevMenu;
}

}  // namespace
