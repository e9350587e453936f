#include "world/MapLayer.h"

#include "core/ResManager.h"
#include "core/SprCache.h"
#include "engine/base/Ref.h"
#include "ui/DInterface.h"

MapLayer* pMapLayer = nullptr;

MapLayer* MapLayer::create() { return engine::createAutoreleased<MapLayer>(); }

MapLayer::MapLayer() : pCtrlLayer(nullptr), pGroundLayer(nullptr), pObjLayer(nullptr) {}

MapLayer::~MapLayer() {
    if (pMapLayer == this) pMapLayer = nullptr;
}

bool MapLayer::init() {
    if (!engine::Layer::init()) return false;
    pGroundLayer = engine::Node::create();
    pObjLayer = engine::Node::create();
    addChild(pGroundLayer, 0, 0);
    addChild(pObjLayer, 1, 1);
    scheduleUpdate();
    return true;
}

void MapLayer::update(float) {
    const bool covered = pMainInterface && pMainInterface->pCoverForm;
    pGroundLayer->setVisible(!covered);
    pObjLayer->setVisible(!covered);
}

void MapLayer::InitMap() {
    ResManager::GetInstance()->ClearPList();
    gFun_ClearSpriteCache();
}
