#include "windows/hud/MiniMapMenu.h"

#include "data/MapViewConfig.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

MiniMapMenu::MiniMapMenu()
    : pForm(FormLookup::Form("map")), pRadar(FormLookup::Comp(pForm, "radar")), pCoord(FormLookup::Comp(pForm, "zb")), pRgnName(FormLookup::Comp(pForm, "RgnName")), pArrow(FormLookup::Comp(pForm, "me")), pFormBig(FormLookup::Form("bigmap")), pShow(FormLookup::Comp(pFormBig, "show")), pBigMe(FormLookup::Comp(pFormBig, "me")), pFormWorld(FormLookup::Form("worldmap")), nShowMap(-1), nMapWidth(0), nMapHeight(0), nSelRow(-1), byDirty(1) {
}

void MiniMapMenu::ChgMap(int mapIndex) {
    nShowMap = mapIndex;
    nSelRow = -1;
    nMapWidth = nMapHeight = 0;
    MapViewConfig* views = MapViewConfig::GetInstance();
    if (MapTileData* data = views ? views->GetMapTileData(mapIndex) : nullptr) {
        nMapWidth = data->nMapW;
        nMapHeight = data->nMapH;
    }
    byDirty = 1;
}

void MiniMapMenu::OpenBigMap() {
    if (!pFormBig) return;
    byDirty = 1;
    pFormBig->Open(2);
}

void MiniMapMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
