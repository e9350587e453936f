#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
class Touch;
} // namespace engine

// The on-screen joystick in the lower left corner (global pCtrlLayer): a base picture and a
// knob that follows the thumb within a fixed radius. It keeps the knob's offset from the
// centre, its length and a touched flag; the map view turns them into walking.
class ControlLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = 5;
    static constexpr int kClaimRadius2 = 5000;  // divided by pix twice
    static constexpr int kRadius = 70;          // divided by pix
    static constexpr uint8_t kIdleOpacity = 150;

    static ControlLayer* create();
    ControlLayer();
    ~ControlLayer() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Sprite* knob;   // retained
    engine::Sprite* base;   // retained
    engine::Vec2 centre;
    engine::Vec2 offset;    // knob position - centre of the current touch
    int32_t offsetLength;   // whole points; 0 when released
    uint8_t touched;        // cleared by the map view once it has seen the release

private:
    // The touch in the layer's unscaled points.
    engine::Vec2 _touchPoint(engine::Touch* touch) const;
};

extern ControlLayer* pCtrlLayer;
