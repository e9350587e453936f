#pragma once
#include <string>

#include "social/WindowFixture.h"
#include "state/TipCapture.h"
#include "ui/DToopTipCenter.h"

// The client's forms, player record and main menu connected to a loopback server, with a
// tip line to read: for the HUD windows whose answers are requests.
class HudNetFixture : public WindowFixture {
protected:
    void SetUp() override {
        pMainToopTip = new DToopTipCenter();
        WindowFixture::SetUp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        delete pMainToopTip;
        pMainToopTip = nullptr;
    }
    std::string TakeTip() { return TakeLastTip(); }
};
