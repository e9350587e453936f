#pragma once
#include <cstdint>

#include "core/xnList.h"
#include "engine/base/Geometry.h"
#include "ui/CObjSSprite.h"

namespace engine { class ProgressTimer; }

// View of a COMPONENT_BUTTON: turns the touch rectangle's began, moved and ended calls
// into down, move, up, click, double click and hand-sign events with a press tint and the
// click sound; shows a radial cool-down, a row of swipe pictures, floating numbers and
// canned effects; calls the script hook after every touch that ends on it.
class CObjButton : public CObjSSprite {
public:
    static CObjButton* create(DComponent* pComp);
    CObjButton();
    ~CObjButton() override;
    bool init(DComponent* pComp);

    // Touch-rectangle callback: kind 0 began, 1 moved, 2 ended, 3 cancelled (the press tint
    // goes, nothing is raised); x, y from the rectangle's
    // top-left corner in points, y downwards. The view is the user value.
    static void EventCallBack(int nKind, int x, int y, void* pView);
    // Per frame: finished swipes, floating numbers and effects.
    void Update();
    // Undoes the press tint of a touch that was cancelled.
    void CancelTouch();
    // Whether effect id plays on the component: a running effect sprite of its view, or an
    // effect set on the component that the view has not taken up yet. -1 without a view.
    static int IsEffectPlaying(DComponent* pComp, int nEffectId);
    // The same for any effect.
    static int HasEffectPlaying(DComponent* pComp);

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    uint32_t dwDownTick;
    uint32_t dwClickTick;
    engine::Sprite* pPrevSpr;
    engine::Sprite* pNextSpr;
    engine::Sprite* pCurSpr;
    engine::Rect rcClip;                  // the button's box on screen
    engine::ProgressTimer* pCoolDown;
    xnList* pListEffSpr;                  // CCEffectSprite*, retained
    xnList* pListNumSpr;                  // CCNumberSprite*, retained

    void OnTouch(int nKind, int x, int y);
    void SyncEffects();
};

// View hooks of buttons.
void MyBtnSetProgress(int nValue, int nMax, const char* szPic, void* pView);
void Fun_BtnTouchMove(const char* szPrev, const char* szNext, void* pView);
