#pragma once
#include <cstdint>

#include "core/xnList.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"

// Callback of a touch rectangle: event 0 began, 1 moved, 2 ended, 3 cancelled (the system
// took the touch away: undo any pressed look, report no click); x, y relative to the
// rectangle's left and top edges, in points, y downwards.
typedef void (*EventRectFn)(int nEvent, int x, int y, void* pUser);

// One registered touch rectangle of a layer (node space, points, y upwards).
struct MyEventRect {
    engine::Rect rect;
    EventRectFn pfnCallback;
    void* pUser;      // also the key the rectangle is found by
    int32_t nPriority;
};

// The UI's touch layer: routes a touch to the registered rectangle of highest priority
// that holds it, until the touch ends. One UI touch at a time (g_bIFLayerClicked).
class MyDragLayer : public engine::Layer {
public:
    static MyDragLayer* create();
    MyDragLayer();
    ~MyDragLayer() override;

    virtual intptr_t GetNodTagFrame();
    virtual void MovePosition(const engine::Vec2& pt);

    void AddRegEvent(const engine::Rect& rc, void* pUser, EventRectFn pfn, int nPriority);
    int ChgRegERect(void* pUser, const engine::Rect& rc);
    void ClearRegERect();
    void SetRealRect(const engine::Rect& rc);
    void SetLimitRect(const engine::Rect& rc);

    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    int32_t nPriorityBase;   // registers at touch priority -nPriorityBase
    engine::Rect rcLimit;
    engine::Rect rcReal;     // world coordinates
    bool bDragging;
    bool bClicked;
    bool bLock;
    xnList* pListRect;       // MyEventRect*, owned, registration order
    MyEventRect* pActiveRect;

protected:
    void CallRect(MyEventRect* r, int nEvent, engine::Touch* touch);
};

extern bool g_bIFLayerClicked;

// A button's area whose component ignores touches for now: the touch goes on to what lies
// under it.
bool RectLetsTouchThrough(const MyEventRect* r);
