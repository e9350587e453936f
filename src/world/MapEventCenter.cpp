/*
 * Turns a press into either an object selection or a walk order, and passes later moves on only
 * when they differ enough in place or time. The last order's point and tick are the shared state;
 * a press must set them before moves are compared.
 */
#include "world/MapEventCenter.h"

#include "core/Geometry.h"
#include "core/xnTime.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"
#include "world/ControlLayer.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"

namespace {

DForm* form(const char* name) { return pMainInterface ? pMainInterface->GetDForm(name) : nullptr; }

} // namespace

bool MapEventCenter::CollapseMainPanel() {
    DForm* main = form("main");
    if (!main || !main->bOpened) return false;
    main->Close();
    if (DForm* f = form("main6"); f && f->bOpened) f->Close();
    // The left panel the player chose last: the quest tracker or its folded form.
    if (pMainMenu && pMainMenu->byLeftPanel == 1) {
        if (DForm* f = form("main7")) f->Open(3);
    } else if (DForm* f = form("renwuxs")) {
        f->Open(1);
    }
    if (DForm* f = form("main5")) f->Open(5);
    if (pCtrlLayer) pCtrlLayer->setVisible(true);
    return true;
}

MapEventCenter::MapEventCenter() : lastX(0), lastY(0), lastTick(0) {}

int MapEventCenter::MapEventDown(int x, int y) {
    lastX = x;
    lastY = y;
    // The 0 leaves touchHeld clear in MapLayer, so a press that selects an object doesn't steer
    // afterwards.
    if (g_pMapCenter && g_pMapCenter->CheckSelObj(x, y)) return 0;
    CollapseMainPanel();
    lastTick = xnGetTickCount();
    if (g_pMapCommand) g_pMapCommand->CmdPoint(x, y, true, false);
    return 1;
}

void MapEventCenter::MapEventMove(int x, int y) {
    const uint32_t now = xnGetTickCount();
    // Held back only when both near and recent: 50 pixels away waits for 501 ms, 130 pixels away
    // (16900) goes at once.
    if (CalcDistance2(x, y, lastX, lastY) <= kMoveRange2 && uint32_t(now - lastTick) <= kMoveRepeatMs) return;
    lastX = x;
    lastY = y;
    lastTick = now;
    if (g_pMapCommand) g_pMapCommand->CmdPoint(x, y, true, false);
}

void MapEventCenter::MapEventUp(int, int) { lastTick = 0; }

void MapEventCenter::Update() {}
