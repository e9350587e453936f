#pragma once

#include "ui/CObjSSprite.h"

// View of a COMPONENT_MAPGUIDE component: a sprite view clipped to the component's box on
// screen whose touches reach the component raw (down, move, up), such as the mini-map.
class CSpBtnSprite : public CObjSSprite {
public:
    static CSpBtnSprite* create(DComponent* pComp);
    CSpBtnSprite();
    ~CSpBtnSprite() override;

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    // Touch-rectangle callback: kind 0 began, 1 moved, 2 ended; view = the CSpBtnSprite.
    static void EventCallBack(int nKind, int x, int y, void* pView);

    engine::Rect rcClip;  // world coordinates, set by the frame layer
};
