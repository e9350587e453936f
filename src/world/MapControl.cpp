#include "world/MapControl.h"

#include "core/CSoundCenter.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/MapViewConfig.h"
#include "world/EffectCenter.h"
#include "net/ReconnectModel.h"

MapControl* g_pMapCenter = nullptr;

MapControl::MapControl()
    : dwMapChangeTick(xnGetTickCount()),
      nMapIndex(0),
      dwSlowFrameCnt(0),
      bCrowdRule(false),
      dwCrowdTick(0),
      nInstanceID(0),
      nWeatherSound(0) {
    MapViewConfig::GetInstance()->LoadFile("Map/mapconfig.ini");
    CfgObjSkin::GetInstance()->InitFile("cfg/skincfg.ini");
    EffectCenter::GetInstance()->InitFile("cfg/effectcfg.ini");
}

MapControl::~MapControl() {
    if (g_pMapCenter == this) g_pMapCenter = nullptr;
}

void MapControl::EnterMap(int nInstance, int nIndex) {
    dwSlowFrameCnt = 0;
    // A map entered again by a reconnection shows no loading overlay.
    if (!theReconnectModel.GetModelWorked())
        dwMapChangeTick = xnGetTickCount();
    else
        theReconnectModel.SetModelWorked(false);
    nInstanceID = nInstance;
    nMapIndex = nIndex;
    if (g_pSoundCenter && nWeatherSound) g_pSoundCenter->StopEffect(nWeatherSound);
    nWeatherSound = 0;
    MapTileData* data = MapViewConfig::GetInstance()->GetMapTileData(nIndex);
    if (g_pSoundCenter) g_pSoundCenter->PlayerBackMp3(data && !data->strMusic.empty() ? data->strMusic.c_str() : nullptr, true);
}

void MapControl::Update() {
    const uint32_t now = xnGetTickCount();
    if (!bCrowdRule && dwSlowFrameCnt > kCrowdSlowFrames) {
        bCrowdRule = true;
        dwCrowdTick = now;
    } else if (bCrowdRule && uint32_t(now - dwCrowdTick) >= kCrowdResetMs) {
        bCrowdRule = false;
        dwSlowFrameCnt = 0;
    }
}
