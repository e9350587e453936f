#pragma once
#include <string>

#include "engine/nodes/Sprite.h"

class DComponent;
namespace engine { class Animate; }

// View of a COMPONENT_CARTOON component: a frame animation from a sprite sheet, played in
// an endless cycle (each finished pass is started again on the next frame). A sheet not
// in the frame cache yet loads off the frame thread; the view shows nothing until it has
// arrived and then plays the animation asked for last.
class CObjCartoon : public engine::Sprite {
public:
    static CObjCartoon* create(DComponent* pComp);
    CObjCartoon();
    ~CObjCartoon() override;
    bool init(DComponent* pComp);
    void update(float dt) override;
    // A view off the stage waits for no sheet (its form may go before the sheet comes); back
    // on the stage it asks again.
    void onEnter() override;
    void onExit() override;

    DComponent* pComp;
    engine::Animate* pAnimate;  // one reference held

    // The animation waiting for its sheet ("" = none), as Fun_SetCartoon was last asked.
    std::string waitSheet, waitAction;
    int waitCycle = 0, waitScale = 100;
    bool waitFlip = false;
    bool waitAsked = false;  // its sheet is asked for (not while the view is off the stage)
};

void Fun_SetCartoon(const char* szSheet, const char* szAction, int nCycleMs, void* pView, int nScale, bool bFlip);
void Fun_CartoonSetSprColor(int nR, int nG, int nB, void* pView);
