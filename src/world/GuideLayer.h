#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"

class CCEffectSprite;
class GuideObj;
namespace engine {
class LabelTTF;
class Sprite;
class Touch;
}

// The tutorial overlay of the game scene: darkens all but the rectangle of the component
// the active step points at, frames it, shows the step's pictures, text and effects, and
// holds back touches elsewhere (the third one skips the step). Drives the guide each frame.
class GuideLayer : public engine::Layer {
public:
    static GuideLayer* create();
    ~GuideLayer() override;
    bool init() override;
    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    uint8_t showing;
    engine::Rect highlight;
    engine::Sprite* masks[4];  // below, above, left, right
    engine::Sprite* figure;
    engine::Sprite* picture2;
    engine::Sprite* frame;
    CCEffectSprite* effect1;
    CCEffectSprite* effect2;
    engine::LabelTTF* textLabel;
    engine::LabelTTF* nameLabel;
    int32_t shownStep;
    int32_t touchCount;

private:
    void _GuideStep();
    bool _FindRect(GuideObj* g);
    void _LayoutTexts(GuideObj* g);
    void _BuildChildren(GuideObj* g, int a, int b);
    void _ApplyRate();
    int starMemo = 0;
};
