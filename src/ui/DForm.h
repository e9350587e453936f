#pragma once
#include <cstdint>

#include "core/xnList.h"

class DComponent;
class CCtrlFrame;
class FormLayer;

// One form of the interface file: a named set of components shown by a form layer.
class DForm {
public:
    explicit DForm(const char* szName);
    ~DForm();
    DForm(const DForm&) = delete;
    DForm& operator=(const DForm&) = delete;

    void Open(uint8_t byEffect = 1);
    void Close();
    void SetPos(int x, int y, int nMs = 0);
    DComponent* GetComponent(const char* szName);
    const char* GetName();
    int GetPosX();
    int GetPosY();

    char* szName;
    bool bPosChanged;
    int32_t nMoveTime;
    bool bOpened;
    uint8_t byOpenEffect;
    char* szSprName;
    int32_t nPosX;
    int32_t nPosY;
    bool bLock;
    bool bClicked;
    xnList* pListComp;   // DComponent*, owned, file order
    uint8_t byZOrder;
    bool bHasLayer;
    CCtrlFrame* pFrame;  // owned
    int32_t nWidth;
    int32_t nHeight;
    FormLayer* pLayer;
    int32_t nPerX;
    int32_t nPerY;
    int32_t nBaseX;
    int32_t nBaseY;
};
