#pragma once
#include <cstdint>

#include "core/xnList.h"

class DComponent;
class CCtrlFrame;
struct InterfaceEvent;

// One part of a scrolling part frame: copies of a template's base and child components.
class CCtrlFPart {
public:
    CCtrlFPart();
    ~CCtrlFPart();
    CCtrlFPart(const CCtrlFPart&) = delete;
    CCtrlFPart& operator=(const CCtrlFPart&) = delete;

    DComponent* pBase;    // owned
    xnList* pListComp;    // DComponent*, owned
    uint32_t dwFreeTick;  // when the part went to the release cache
    int32_t nIndex;
    int32_t nNewSpace;
    CCtrlFrame* pFrame;
    void* pTag;
};

// The scrolling list attached to a form (DForm::pFrame). This holds its data and owns its
// parts; layout and scrolling come with the controls.
class CCtrlFrame {
public:
    CCtrlFrame(int x, int y, int w, int h);
    ~CCtrlFrame();
    CCtrlFrame(const CCtrlFrame&) = delete;
    CCtrlFrame& operator=(const CCtrlFrame&) = delete;

    void (*pfnEvent)(int nIndex, char* szName);
    void (*pfnEventEx)(int nIndex, char* szName, void* pParam);
    void (*pfnEventAdv)(InterfaceEvent* pEvent, int nIndex, char* szName, void* pParam);
    void* pParam;
    void (*pfnStep)(int nPage);
    int32_t nX;
    int32_t nY;
    int32_t nW;
    int32_t nH;
    int32_t nContentW;
    int32_t nContentH;
    int32_t nSpace;
    int32_t nPageSize;
    int32_t nMoveX;
    int32_t nMoveY;
    int32_t nGoX;
    int32_t nGoY;
    uint8_t byMoveMode;
    bool bHorizontal;
    bool bByForm;
    bool bNoOverscroll;
    bool bNoTouchWhileSnapping;
    bool bTouchOff;
    CCtrlFPart* pBasePart;   // owned
    xnList* pListPart;       // CCtrlFPart*, owned
    bool bRebuild;
    int32_t nPriority;
    bool bLoop;
    int32_t nScrollPos;
    void* pLayer;
};
