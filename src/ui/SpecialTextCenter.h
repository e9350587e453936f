#pragma once
#include <cstdint>

#include "core/xnList.h"

class DComponent;
struct InterfaceEvent;

typedef void (*STextClickFn)(void* pParam);

// One run of a rich text: coloured GBK text or a picture.
struct STextObj {
    STextObj();
    ~STextObj();
    STextObj(const STextObj&) = delete;
    STextObj& operator=(const STextObj&) = delete;

    int32_t nID;
    bool bNewLine;
    bool bChanged;
    uint8_t byR;
    uint8_t byG;
    uint8_t byB;
    uint8_t byKind;      // 0 text, 1 picture
    char* szText;        // owned
    int32_t nOffsetX;    // above 99,999: absolute left edge (modulo 100,000)
    int32_t nOffsetY;
    int32_t nFontSize;
    void* pParam;
    STextClickFn pfnClick;
    int32_t nLineY;
    bool bTouchRec;      // the callback gets an STextTouchRec on every phase
};

// What a bTouchRec run's callback receives in place of its pParam.
struct STextTouchRec {
    void* pParam;
    int32_t nPhase;      // 1 down, 0 up without drag, 2 up after a drag
    int32_t nX;
    int32_t nY;
};

// Rich-text model of a LINK component or a tooltip: the runs in display order.
class SpecialTextCenter {
public:
    SpecialTextCenter();
    ~SpecialTextCenter();
    SpecialTextCenter(const SpecialTextCenter&) = delete;
    SpecialTextCenter& operator=(const SpecialTextCenter&) = delete;

    STextObj* AddSText(int nID, uint8_t byKind, bool bNewLine, const char* szText, uint8_t r, uint8_t g,
                       uint8_t b, void* pParam = nullptr, STextClickFn pfnClick = nullptr, int nOffsetY = 0);
    int ChgSText(int nID, const char* szText, uint8_t r, uint8_t g, uint8_t b);
    STextObj* GetSText(int nID);
    void RemoveSText(int nFrom, int nTo);
    void ClearSText();
    void AnalyText(const char* szText);
    void SetSlide(DComponent* pBar, DComponent* pBtn, bool bEndPlace);

    bool bNoTouch;
    bool bChanged;
    bool bEndPlace;
    bool bStickEnd;
    uint8_t byFontSize;
    xnList* pListSText;      // STextObj*, owned
    DComponent* pSlideBar;   // not owned
    DComponent* pSlideBtn;   // not owned
    bool bResetPose;
    bool bToEnd;
    bool bBarActive;
};

// Event callback of a scroll-bar track; the user value is the model.
void SpecialSlideEvent(InterfaceEvent* pEvent, void* pParam);

// Length of the shortest prefix of text that ends on a GBK character boundary and is at
// least min bytes long (the whole text when it is shorter).
int GbkBoundaryAtOrAfter(const char* szText, int nLen, int nMin);
