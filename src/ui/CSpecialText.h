#pragma once
#include <cstdint>

#include "ui/MyDragLayer.h"

class SpecialTextCenter;
namespace engine { class Node; }

// The view of a rich text: lays the model's runs out into lines inside its content width,
// clips to its real rectangle, scrolls when dragged and reports touches on linked runs.
// Its origin is its top-left corner; runs sit at y <= 0.
class CSpecialText : public MyDragLayer {
public:
    static CSpecialText* create(SpecialTextCenter* pCenter, bool bClaimDrag);
    CSpecialText(SpecialTextCenter* pCenter, bool bClaimDrag);
    ~CSpecialText() override;

    void ResetChildren();
    void ResetPose();
    void UpdateChildChg();
    // The run is still in the model (a node may outlive its run until the next layout).
    bool HasRun(const struct STextObj* pRun);

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    SpecialTextCenter* pCenter;   // not owned
    // bDragging of the base layer: the current touch drags the content.
    bool bClaimDrag;
    int32_t nDragOffset;
    int32_t nContentH;
    bool bClip;
    int32_t nBaseY;
    bool bAtStart;
    bool bAtEnd;

private:
    void PlaceThumb(int nTop);
    // A picture run found no picture at the last layout (its sheet may still be on its way):
    // the layout is redone once a sheet has arrived since.
    bool m_bPictureMissing = false;
    unsigned m_nSheetsSeen = 0;
    engine::Node* AddTextLabel(struct STextObj* o, const char* szGbk, float x, float y);
};

// Touch-rectangle callback of a linked run's node (phase 0 down, 2 up, 9 up after a drag).
void STextEventCB(int nPhase, int x, int y, void* pNode);
