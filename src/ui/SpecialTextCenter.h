#pragma once
#include <cstdint>

#include "core/xnList.h"

class DComponent;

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
    int32_t nOffsetX;
    int32_t nOffsetY;
    int32_t nFontSize;
    void* pParam;
    void (*pfnClick)(void* pParam);
    int32_t nLineY;
    bool bTouchRec;
};

// Rich-text model of a LINK component or a tooltip: the runs in display order.
class SpecialTextCenter {
public:
    SpecialTextCenter();
    ~SpecialTextCenter();
    SpecialTextCenter(const SpecialTextCenter&) = delete;
    SpecialTextCenter& operator=(const SpecialTextCenter&) = delete;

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
