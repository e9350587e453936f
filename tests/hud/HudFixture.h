#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "support/ComponentClick.h"
#include "core/DisplayGlobals.h"
#include "state/UserData.h"
#include "support/ClientResTree.h"
#include "support/TestClock.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"

// The client's own forms, a player record and the main menu built over them as the game
// scene makes them (the record first, then the menu), with a tip line to read. Over a test of
// its own clock, or over the engine test for frames of a running scene.
template <class Base>
class HudOver : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        g_nDFScreenPix = 1;
        FormLookup::Clear();
        pMainToopTip = new DToopTipCenter();
        ui.reset(new DInterface("ui/Interface.IFP"));
        pMainInterface = ui.get();
        player.reset(new UserData());
        pChar = player.get();
        BeforeMenu();
        menu.reset(new MainMenu());
        pMainMenu = menu.get();
    }
    // What the record is given before the menu is built over it.
    virtual void BeforeMenu() {}
    void TearDown() override {
        pMainMenu = nullptr;
        menu.reset();
        pChar = nullptr;
        player.reset();
        pMainInterface = nullptr;
        ui.reset();
        delete pMainToopTip;
        pMainToopTip = nullptr;
        Base::TearDown();
    }
    DForm* Form(const char* name) { return ui->GetDForm(name); }
    DComponent* Comp(const char* form, const char* name) { return ui->GetComponent(form, name); }
    // A click on a component, as the form layer delivers it.
    void Click(const char* form, const char* name) {
        ClickComponent(Comp(form, name), std::string(form) + "/" + name);
    }

    ClientResTree res;
    std::unique_ptr<DInterface> ui;
    std::unique_ptr<UserData> player;
    std::unique_ptr<MainMenu> menu;
};

// A test on the engine's manual clock.
class ClockedTest : public ::testing::Test {
protected:
    TestClock clock;
};

using HudFixture = HudOver<ClockedTest>;
