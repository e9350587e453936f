/*
 * Brings the HUD and activity windows in line with a map change. One pass relabels the region,
 * closes windows left over from the old map and points the minimap at the new one. The map being
 * left then decides which result windows open, and the id of the map entered decides what applies
 * inside a dungeon copy.
 */
#include "windows/hud/MapChangeWindows.h"

#include "data/MCopyConfig.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/ActivityMenu.h"
#include "windows/activity/GreenModeMenu.h"
#include "windows/activity/MCAwardMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MiniMapMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "world/MapControl.h"

namespace {

constexpr int kCopyMapBase = 1000;   // map ids from here on are dungeon copies
constexpr int kArenaMapIndex = 27;
constexpr unsigned char kDreamRealmType = 5;

DComponent* HudComponent(const char* form, const char* name) {
    return pMainInterface ? pMainInterface->GetComponent(form, name) : nullptr;
}

}  // namespace

void gfun_MapChangeWindows(int prevMapId, int prevMapIndex, int mapId, const char* mapName) {
    if (DComponent* region = HudComponent("map", "RgnName")) region->SetCaption(mapName ? mapName : "", 1);
    if (DForm* big = pMainInterface ? pMainInterface->GetDForm("bigmap") : nullptr) big->Close();
    if (pMainMenu && pMainMenu->pMCAwardMenu) pMainMenu->pMCAwardMenu->CloseForm();
    // The index comes from g_pMapCenter, not from the arguments, so it must already describe the
    // new map here. ChgMap returns at once if that index is already shown.
    if (pMainMenu && pMainMenu->pMiniMapMenu && g_pMapCenter) pMainMenu->pMiniMapMenu->ChgMap(g_pMapCenter->mapIndex);
    if (pMainMenu && pMainMenu->pAutoMenu) pMainMenu->pAutoMenu->SwitchActive(false, 0, 0);

    if (pMainMenu && pMainMenu->pGreenModeMenu) {
        // Stays null unless the map left was a copy, so leaving id 999 closes the form without a
        // config lookup, while leaving id 1000 opens it if its record has kind 5.
        const MCopyBase* left = nullptr;
        if (prevMapId >= kCopyMapBase && MCopyConfig::GetInstance())
            left = MCopyConfig::GetInstance()->GetMCopyByMBase(static_cast<unsigned short>(prevMapIndex));
        if (left && left->byKind == kDreamRealmType)
            pMainMenu->pGreenModeMenu->OpenForm(1);
        else
            pMainMenu->pGreenModeMenu->CloseForm();
    }
    // Tests the index rather than the id, so any map id with index 27 counts.
    if (prevMapIndex == kArenaMapIndex && pMainMenu && pMainMenu->pWarRankMenu) pMainMenu->pWarRankMenu->Open();

    if (pMainMenu) {
        pMainMenu->CloseMessageBox();
        if (pMainMenu->pActivityTab) pMainMenu->pActivityTab->Close();
        if (pMainMenu->pActivityJoinMenu) pMainMenu->pActivityJoinMenu->CloseForm();
        if (mapId >= kCopyMapBase && pMainMenu->pMapCopyMenu) pMainMenu->pMapCopyMenu->CloseForm();
    }
    // Set on every call, so entering an id below 1000 hides it again.
    if (DComponent* leave = HudComponent("map", "likai")) leave->SetVisible(mapId >= kCopyMapBase);
}
