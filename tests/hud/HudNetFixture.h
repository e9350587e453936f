#pragma once
#include <string>

#include "social/WindowFixture.h"
#include "state/TipCapture.h"

// The client's forms, player record and main menu connected to a loopback server, with a
// tip line to read: for the HUD windows whose answers are requests.
class HudNetFixture : public WindowFixture {
protected:
    std::string TakeTip() { return TakeLastTip(); }
};
