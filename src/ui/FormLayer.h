#pragma once
#include <cstdint>

#include "ui/FrameLayer.h"

class DForm;
class DComponent;

// Shows one open form: its background, one view per component and its scrolling frame.
// Each frame it carries the model's pending changes over to the views. It does not scroll
// or clip itself; touches go through the touch layer's registered rectangles.
class FormLayer : public FrameLayer {
public:
    static FormLayer* create(DForm* pForm);
    FormLayer();
    ~FormLayer() override;
    bool init(DForm* pForm);

    // Places the layer at pt (its final top-left corner) with the form's open effect.
    void RunOpenEffect(const engine::Vec2& pt);
    void RunCloseEffect();
    // The per-frame pass; false once the layer has finished closing.
    bool Update();
    void InitFrame();
    // Unlinks the form (saving the frame's scroll offset for its next layer); the layer is
    // being removed.
    void Detach();
    // Callback target of component actions: the component is the node's tag.
    void ActionCallBack(engine::Node* pNode, void* pData);
    intptr_t GetNodTagFrame() override;
    // The scrolling frame's layer, or null.
    FrameLayer* GetFrameLayer();

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    DForm* pForm;
    bool bClosing;
    bool bFrameTouch;   // the current touch was handed to the scrolling frame

private:
    void _DCompCheck(engine::Node* pNode);
    void _SyncComp(DComponent* c, engine::Node* pView);
    void _PlaceEdit(DComponent* c, engine::Node* pView);
    // Runs action on the layer and on three levels of its descendants.
    void _FadeTree(bool bIn);
    engine::Vec2 _FramePoint();
};

// Tag of nodes a window adds to its form's layer itself; the form layer leaves them alone.
const intptr_t FORM_LAYER_OWN_TAG = 9998;
