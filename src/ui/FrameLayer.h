#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"
#include "ui/MyDragLayer.h"

class DComponent;
namespace engine { class Node; }

// A clipped layer holding component views. A touch inside its real rectangle drags the
// content; on release the content is thrown on a little, clamped into the limit rectangle,
// snapped to a page when paging is on and eased to rest. Form layers derive from it for
// view creation and the colour protocol only.
class FrameLayer : public MyDragLayer {
public:
    static FrameLayer* create();
    FrameLayer();
    ~FrameLayer() override;

    // Interface pixels to layer points: (x / pix, -y / pix), integer divisions.
    static engine::Vec2 PtIF2Stage(int x, int y);

    // Builds the view of c by its type and adds it here; null for a type without a view.
    engine::Node* AddDComp(DComponent* c);
    // Clamps and snaps t (updated in place to the resting point) and eases there.
    void SetStopPositon(engine::Vec2& t, bool bMoved, bool bSound, float fDuration);
    // End of a snap move; data carries the page index.
    void ActionCallBack(engine::Node* pNode, void* pData);
    void Update();

    // Stored and passed on to the direct children, so fades and tints cover a whole form.
    void setOpacity(uint8_t opacity) override;
    void setColor(const engine::Color3B& color) override;
    virtual bool IsOpacityModifyRGB();
    virtual void SetOpacityModifyRGB(bool bValue);
    void setPosition(const engine::Vec2& pt) override;
    using engine::Node::setPosition;

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    uint8_t byOpacity;
    engine::Color3B tColor;
    bool bOpacityModifyColor;
    void (*pfnStop)(int nPage);
    bool bLockX;
    bool bLockY;
    bool bNoOverscroll;
    int32_t nCurPage;
    int32_t nPageSize;
    uint32_t dwTouchTick;
    engine::Vec2 ptTouchStart;
    bool bLoop;
    bool bSnapping;
    bool bNoTouchWhileSnapping;
    bool bTouchOff;

protected:
    // The plain node drawing, without the clip (form layers draw this way).
    void VisitUnclipped(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld);
};

// A touch on the rectangle was cancelled: a pressed button loses its press tint.
void CancelRectTouch(MyEventRect* pRect);

// Plays a UI sound effect by its short name ("Sound/slide") through the sound center;
// returns the playing effect's id, 0 when nothing plays.
unsigned gfun_PlayUISound(const char* szName);
