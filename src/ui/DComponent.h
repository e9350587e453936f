#pragma once
#include <cstdint>

#include "core/xnList.h"

class DForm;
class DComponent;
class SpecialTextCenter;
namespace engine { class Node; }

// Component types (the "type" key of a COMPONENT_ section).
enum {
    COMPONENT_EDIT = 0,
    COMPONENT_BUTTON = 1,
    COMPONENT_SSPR = 2,
    COMPONENT_PROGRESS = 3,
    COMPONENT_DSPR = 4,
    COMPONENT_SLAB = 5,
    COMPONENT_CARTOON = 6,
    COMPONENT_LINK = 7,
    COMPONENT_MAPGUIDE = 8,
};

// Event kinds passed to component callbacks; a hand sign n arrives as 100 + n.
enum {
    INTERFACE_EVENT_CLICK = 0,
    INTERFACE_EVENT_DOWN = 1,
    INTERFACE_EVENT_UP = 2,
    INTERFACE_EVENT_MOVE = 3,
    INTERFACE_EVENT_DOUBLECLICK = 4,
    INTERFACE_EVENT_DROP = 5,
    INTERFACE_EVENT_TOUCHMOVE_PREV = 6,
    INTERFACE_EVENT_TOUCHMOVE_NEXT = 7,
    INTERFACE_EVENT_HANDSIGN = 100,
};

// Form z-orders. byZOrder is 8-bit, so FORM_ZORDER_NET_WAIT is stored as 231.
enum {
    FORM_ZORDER_NORMAL = 0,
    FORM_ZORDER_WARCOPY = 1,
    FORM_ZORDER_WARCOPYMAP = 2,
    FORM_ZORDER_KUANG1 = 3,
    FORM_ZORDER_ROLE = 4,
    FORM_ZORDER_KUANG2 = 5,
    FORM_ZORDER_MAZE = 6,
    FORM_ZORDER_XUANREN = 7,
    FORM_ZORDER_CHAT = 8,
    FORM_ZORDER_TALKUI = 9,
    FORM_ZORDER_POPUP = 10,
    FORM_ZORDER_QUEST = 11,
    FORM_ZORDER_REVIVE = 12,
    FORM_ZORDER_CAST = 13,
    FORM_ZORDER_CHAT_TIP = 14,
    FORM_ZORDER_ITEMSHOW = 22,
    FORM_ZORDER_NET_WAIT = 999,
};

// Input types of EDIT components (byStyle).
enum {
    INPUT_TYPE_NULL = 0,
    INPUT_TYPE_ALL = 1,
    INPUT_TYPE_NUM = 2,
    INPUT_TYPE_PSWD = 3,
};

// Shader types given to the enable hook.
enum {
    SHADER_NULL = 0,
    SHADER_GRAY = 1,
};

// The record every component callback receives; views refill static instances.
struct InterfaceEvent {
    int32_t nX;        // interface pixels from the touch rectangle's top-left corner
    int32_t nY;
    uint8_t byEvent;   // INTERFACE_EVENT_*
    DComponent* pComponent;
};

// One running effect of a component; slot -1 is always a new entry.
struct DCompEffect {
    int32_t nEffectID;
    int32_t nSlot;
};

// A tagged extra picture drawn by the component's view.
struct DCompTagSpr {
    int32_t nTag;
    int32_t nX;
    int32_t nY;
    int32_t nZ;
    int32_t nScale;      // percent
    int32_t nRotation;   // degrees
    char* szName;        // owned
};

// A floating number queued for the view.
struct DCompNumEffect {
    int32_t nValue;
    uint8_t byStyle;
    uint8_t byMotion;    // 0 jump, 1 rise, 2 scale pop
};

typedef void (*InterfaceEventFn)(InterfaceEvent* pEvent, void* pParam);
typedef void (*ComponentActionFn)(void* pData, void* pParam);

// View hooks; the last (or first, where noted by the signature) argument is the view.
typedef void (*ViewSetCaptionFn)(const char* szText, int nAlign, void* pView);
typedef void (*ViewSetEnableFn)(int nShader, void* pView);
typedef const char* (*ViewGetEditFn)(void* pView);
typedef void (*ViewSetProgressFn)(int nValue, int nMax, const char* szText, void* pView);
typedef void (*ViewSetSprFn)(const char* szName, void* pView);
typedef void (*ViewSetColorFn)(int nR, int nG, int nB, void* pView);
typedef void (*ViewSetScaleFn)(void* pView, float fScaleX, float fScaleY);
typedef void (*ViewSetSprByScaleFn)(const char* szName, void* pView, float fScaleX, float fScaleY);
typedef void (*ViewSetRotationFn)(int nDegrees, void* pView);
typedef void (*ViewSetTouchMoveSprFn)(const char* szPrev, const char* szNext, void* pView);
typedef void (*ViewSetOpacityFn)(void* pView, int nAlpha);
typedef void (*ViewSetSelectSprFn)(const char* szName, bool bFront, void* pView);
typedef void (*ViewAddSprByTagFn)(const char* szName, int nX, int nY, int nTag, void* pView,
                                  int nScale, int nRotation, int nZ);
typedef void (*ViewSetCartoonFn)(const char* szSheet, const char* szAction, int nCycleMs,
                                 void* pView, int nScale, bool bFlip);

// Everything a window may set on one control of a form. Values are kept whether or not a
// view exists; a view installs the hooks when it is built and replays what is stored.
// Every operation accepts a null component (called on lookups that may fail).
class DComponent {
public:
    explicit DComponent(const char* szName);
    ~DComponent();
    DComponent(const DComponent&) = delete;
    DComponent& operator=(const DComponent&) = delete;

    void SetEvent(InterfaceEventFn pfn, void* pParam);
    void SetActionCallback(ComponentActionFn pfn, void* pParam);
    void ActionCallBack(void* pData);

    int SetCaption(const char* szText, int nAlign);
    int SetCaptionEx(const char* szFormat, int nAlign, ...)
        __attribute__((format(printf, 2, 4)));
    void SetEdit(const char* szText);
    const char* GetEdit();
    void SetProgress(int nValue, int nMax, const char* szText);
    void SetViewSpr(const char* szName);
    void SetViewSprByScale(const char* szName, float fScaleX, float fScaleY);
    void SetSelectSpr(const char* szName, bool bFront);
    void SetCartoonAction(const char* szSheet, const char* szAction, int nCycleMs, int nScale,
                          bool bFlip);
    void SetSprColor(int nR, int nG, int nB);
    void SetLock(bool bLockIt);
    void SetEnable(bool bEnableIt);
    void SetVisible(bool bShow);
    int SetPos(int x, int y, int nMs);
    void SetPosX(int x, int nMs);
    void SetAlignmentX(int x);
    void SetAlignmentY(int y);
    int GetAlignmentX();
    int GetAlignmentY();
    void SetScale(float fX, float fY);
    void SetOpacity(int nAlpha);
    void SetSprRotation(int nDegrees);
    void SetTouchMoveSpr(const char* szPrev, const char* szNext);
    DCompEffect* SetEffect(int nID, int nSlot);
    void ClearEffect();
    void AddNumEffect(int nValue, uint8_t byNumStyle, uint8_t byMotion);
    void SetAddSprByTag(const char* szPic, int x, int y, int nTag, int nScale, int nRotation,
                        int nZ);
    DComponent* BeCopy();

    void SetTag(void* p);
    void* GetTag();
    const char* GetName();
    int GetPosX();
    int GetPosY();

    bool bChanged;
    uint8_t byScaleYPer;
    int32_t nMoveTime;
    uint8_t byType;
    uint8_t byStyle;
    uint8_t byAction;
    void* pEventParam;
    void* pView;
    InterfaceEventFn pfnEvent;
    ComponentActionFn pfnAction;
    ViewSetCaptionFn pfnSetCaption;
    ViewSetEnableFn pfnSetEnable;
    ViewGetEditFn pfnGetEdit;
    ViewSetProgressFn pfnSetProgress;
    int32_t nProgress;
    int32_t nProgressMax;
    ViewSetSprFn pfnSetSpr;
    ViewSetColorFn pfnSetColor;
    ViewSetScaleFn pfnSetScale;
    ViewSetSprByScaleFn pfnSetSprByScale;
    ViewSetRotationFn pfnSetRotation;
    ViewSetTouchMoveSprFn pfnSetTouchMoveSpr;
    ViewSetOpacityFn pfnSetOpacity;
    ViewSetSelectSprFn pfnSetSelectSpr;
    ViewAddSprByTagFn pfnAddSprByTag;
    xnList* pListTagSpr;      // DCompTagSpr*, owned
    bool bEffectChanged;
    xnList* pListEffect;      // DCompEffect*, owned
    xnList* pListNumEffect;   // DCompNumEffect*, owned
    ViewSetCartoonFn pfnSetCartoon;
    char* szCartoonPlist;
    char* szCartoonAction;
    int32_t nCartoonTime;
    int32_t nCartoonScale;
    char* szName;
    char* szSprName;
    char* szCaption;
    char* szEdit;
    char* szSelectSpr;
    bool bSelectFront;
    uint8_t byAlignX;
    uint8_t byAlignY;
    bool bClickSound;
    int32_t nColorR;
    int32_t nColorG;
    int32_t nColorB;
    int32_t nCaptionAlign;
    DForm* pForm;
    bool bCaptionWrap;
    int32_t nCaptionWidth;
    int32_t nSprWidth;
    int32_t nSprHeight;
    int32_t nCaptionMaxLength;
    int32_t nX;
    int32_t nY;
    int32_t nW;
    int32_t nH;
    bool bVisible;
    bool bEnable;
    bool bLock;
    bool bNoTouch;
    int32_t nFontSize;
    int32_t nOrder;
    SpecialTextCenter* pSText;   // LINK components; owned
    void* pActionParam;
    engine::Node* pBatchNode;
    float fScaleX;
    float fScaleY;
    void* pTag;
    bool bHoldPos;
    // The caption is a count drawn over the picture (an item's count on its icon): the view
    // rims it in dark, keeps it on one line and sizes it down from nFontSize until it fits
    // the component's width.
    bool bCountCaption;
};

// Event callbacks the interface file installs.
void DefaulEvent(InterfaceEvent* pEvent, void* pParam);
void VirCloseEvent(InterfaceEvent* pEvent, void* pParam);
