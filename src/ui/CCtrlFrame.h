#pragma once
#include <cstdint>

#include "core/xnList.h"

class DComponent;
class DForm;
class CCtrlFrame;
struct InterfaceEvent;

typedef void (*FrameEventFn)(int nIndex, char* szName);
typedef void (*FrameEventExFn)(int nIndex, char* szName, void* pParam);
typedef void (*FrameEventAdvFn)(InterfaceEvent* pEvent, int nIndex, char* szName, void* pParam);
typedef void (*FrameStepFn)(int nPage);

// One part of a scrolling part frame: copies of a template's base and child components.
class CCtrlFPart {
public:
    CCtrlFPart();
    CCtrlFPart(DComponent* pBase, DComponent** ppChildren, int nCount);
    explicit CCtrlFPart(CCtrlFPart* pTemplate);
    ~CCtrlFPart();
    CCtrlFPart(const CCtrlFPart&) = delete;
    CCtrlFPart& operator=(const CCtrlFPart&) = delete;

    void MoveXY(int dx, int dy, int nMs);
    void SetXY(int x, int y, int nMs);
    void SetVisable(bool bVisible);
    void SetEvent(void (*pfn)(InterfaceEvent*, void*), void* pParam);
    DComponent* GetDComp(const char* szName);
    // A view still shows one of the part's components.
    bool HasView();

    DComponent* pBase;    // owned
    xnList* pListComp;    // DComponent*, owned
    uint32_t dwFreeTick;  // when the part went to the release cache
    int32_t nIndex;
    int32_t nNewSpace;
    CCtrlFrame* pFrame;
    void* pTag;
};

// Hands a part to the release cache (g_pListFPartCache); the interface frees it later.
void ReleaseFramePart(CCtrlFPart* pPart);

// The scrolling list attached to a form (DForm::pFrame): a template part copied n times,
// filled by part index and component name, taps reported as (part index, component name).
class CCtrlFrame {
public:
    CCtrlFrame(int x, int y, int w, int h);
    ~CCtrlFrame();
    CCtrlFrame(const CCtrlFrame&) = delete;
    CCtrlFrame& operator=(const CCtrlFrame&) = delete;

    int InitFParts(DComponent* pBase, DComponent** ppChildren, int nCount);
    int SetFPCnt(int nCount, bool bHorizontal, bool bLoop);
    int GetFPCnt();
    void ResetParts();
    int InitByForm(DForm* pForm, bool bHorizontal);
    void SetEvent(FrameEventFn pfn);
    void SetEventEx(FrameEventExFn pfn, void* pUser);
    void SetEventAdv(FrameEventAdvFn pfn, void* pUser);
    void SetStepEvent(FrameStepFn pfn);
    void SetFPNewSpace(int nIndex, int nLength);
    void SetFPCompSpr(int nIndex, const char* szName, const char* szSpr);
    void SetFPCompCaption(int nIndex, const char* szName, const char* szText, int nAlign);
    DComponent* GetFPComp(int nIndex, const char* szName);
    DComponent* GetFPCompBase(int nIndex);
    int SetFPTag(int nIndex, void* pTag);
    void* GetFPTag(int nIndex);
    int GetStepPos();

    FrameEventFn pfnEvent;
    FrameEventExFn pfnEventEx;
    FrameEventAdvFn pfnEventAdv;
    void* pParam;
    FrameStepFn pfnStep;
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
    uint8_t byMoveMode;   // 200 page buttons, 1 quick, else normal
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
    void* pLayer;            // the frame layer (an engine node) showing the frame, or null

private:
    CCtrlFPart* Part(int nIndex);
    void ReleaseParts();
    int PartLength(CCtrlFPart* p);
};

// Installed on every button of every part; the user value is the part.
void CBFramePClick(InterfaceEvent* pEvent, void* pParam);
// Page buttons; the user value is the frame.
void MoveFrmLeft(InterfaceEvent* pEvent, void* pParam);
void MoveFrmRight(InterfaceEvent* pEvent, void* pParam);
