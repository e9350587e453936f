#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "support/ComponentClick.h"
#include "core/DisplayGlobals.h"
#include "support/ClientResTree.h"
#include "support/TestClock.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"

// The client's own forms with a main menu over them, as the scenes make it.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nDFScreenPix = 1;
        ui.reset(new DInterface("ui/Interface.IFP"));
        pMainInterface = ui.get();
        menu.reset(new MainMenu());
        pMainMenu = menu.get();
    }
    void TearDown() override {
        pMainMenu = nullptr;
        menu.reset();
        pMainInterface = nullptr;
        ui.reset();
    }
    DForm* Form(const char* name) { return ui->GetDForm(name); }
    DComponent* Comp(const char* form, const char* name) { return ui->GetComponent(form, name); }
    // A click on a component, as the form layer delivers it.
    void Click(const char* form, const char* name) {
        ClickComponent(Comp(form, name), std::string(form) + "/" + name);
    }

    TestClock clock;
    ClientResTree res;
    std::unique_ptr<DInterface> ui;
    std::unique_ptr<MainMenu> menu;
};
