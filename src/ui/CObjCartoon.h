#pragma once

#include "engine/nodes/Sprite.h"

class DComponent;
namespace engine { class Animate; }

// View of a COMPONENT_CARTOON component: a frame animation from a sprite sheet, played in
// an endless cycle (each finished pass is started again on the next frame).
class CObjCartoon : public engine::Sprite {
public:
    static CObjCartoon* create(DComponent* pComp);
    CObjCartoon();
    ~CObjCartoon() override;
    bool init(DComponent* pComp);
    void update(float dt) override;

    DComponent* pComp;
    engine::Animate* pAnimate;  // one reference held
};

void Fun_SetCartoon(const char* szSheet, const char* szAction, int nCycleMs, void* pView, int nScale, bool bFlip);
void Fun_CartoonSetSprColor(int nR, int nG, int nB, void* pView);
