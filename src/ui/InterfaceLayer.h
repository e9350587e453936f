#pragma once

#include "core/xnList.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"

class DForm;
class FormLayer;
class ToopTip9Spr;

// Puts forms on screen: each frame it serves the form model's open requests (behind a
// modal form), builds a form layer per newly opened form, runs the form layers from the
// newest to the oldest and removes those that finished closing.
class InterfaceLayer : public engine::Layer {
public:
    static InterfaceLayer* create();
    InterfaceLayer();
    ~InterfaceLayer() override;
    bool init() override;

    // Interface pixels to this layer's points: (x / pix, (H * pix - y) / pix), integer
    // divisions, H the design height.
    static engine::Vec2 PtIF2Stage(int x, int y);
    // The first layer in the list that shows the form, or null.
    FormLayer* GetFormLayer(DForm* pForm);
    // Takes the tip's node off the screen at once (its tip is about to go).
    void RemoveTipLayer(ToopTip9Spr* pTip);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    xnList* pListFormLayer;   // FormLayer*, children of this layer, creation order
    xnList* pListTipLayer;    // tip layers, children of this layer

private:
    void _CheckForms();
    void _CheckTips();
    bool _FormStillShown(DForm* pForm, FormLayer* pExcept);
};

extern InterfaceLayer* g_pLayerIF;
