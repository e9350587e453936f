#pragma once
#include <gtest/gtest.h>

#include <memory>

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
// scene makes them (the record first, then the menu), with a tip line to read.
class HudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_nDFScreenPix = 1;
        FormLookup::Clear();
        pMainToopTip = new DToopTipCenter();
        ui.reset(new DInterface("ui/Interface.IFP"));
        pMainInterface = ui.get();
        player.reset(new UserData());
        pChar = player.get();
        menu.reset(new MainMenu());
        pMainMenu = menu.get();
    }
    void TearDown() override {
        pMainMenu = nullptr;
        menu.reset();
        pChar = nullptr;
        player.reset();
        pMainInterface = nullptr;
        ui.reset();
        delete pMainToopTip;
        pMainToopTip = nullptr;
    }
    DForm* Form(const char* name) { return ui->GetDForm(name); }
    DComponent* Comp(const char* form, const char* name) { return ui->GetComponent(form, name); }

    TestClock clock;
    ClientResTree res;
    std::unique_ptr<DInterface> ui;
    std::unique_ptr<UserData> player;
    std::unique_ptr<MainMenu> menu;
};
