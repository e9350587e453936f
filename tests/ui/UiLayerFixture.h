#pragma once
#include <memory>

#include "core/DisplayGlobals.h"
#include "engine/input/TouchDispatcher.h"
#include "support/EngineTest.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/InterfaceLayer.h"
#include "ui/MyDragLayer.h"

// A running scene with the interface layer on a 960 x 640 design screen at scale 1, over
// an interface whose forms the test builds itself.
class UiLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        g_nDFScreenPix = 1;
        nowRateW = nowRateH = 0;
        g_bIFLayerClicked = false;
        pMainInterface = MakeInterface();
        scene = runScene();
    }
    void TearDown() override {
        EngineTest::TearDown();  // the scene and its layers go before the forms
        g_pLayerIF = nullptr;
        delete pMainToopTip;
        delete pMainInterface;
        pMainInterface = nullptr;
        g_bIFLayerClicked = false;
    }

    // An empty interface; a test that reads a definition file overrides this.
    virtual DInterface* MakeInterface() { return new DInterface(nullptr); }

    InterfaceLayer* AddInterfaceLayer() {
        g_pLayerIF = InterfaceLayer::create();
        scene->addChild(g_pLayerIF, 10, 2);
        return g_pLayerIF;
    }
    DForm* Form(const char* name, int x, int y, int w, int h) {
        DForm* f = new DForm(name);
        f->nPosX = x;
        f->nPosY = y;
        f->nWidth = w;
        f->nHeight = h;
        pMainInterface->pListForm->Add(f);
        return f;
    }
    static DComponent* Comp(DForm* f, const char* name, uint8_t type, int x, int y, int w, int h) {
        DComponent* c = new DComponent(name);
        c->pForm = f;
        c->byType = type;
        c->nX = x;
        c->nY = y;
        c->nW = w;
        c->nH = h;
        f->pListComp->Add(c);
        return c;
    }
    engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    void Tap(float x, float y) {
        touches()->touchBegan(1, engine::Vec2(x, y));
        touches()->touchEnded(1, engine::Vec2(x, y));
    }

    engine::Scene* scene = nullptr;
};
