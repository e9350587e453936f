#pragma once
#include <cstdint>

class DComponent;

// A check box over one component. Style 0 shows a tick or nothing, style 1 a switch.
class CCtrlCheck {
public:
    CCtrlCheck(DComponent* pComp, uint8_t byStyle);

    void SetCheck(bool bChecked);
    bool GetCheck();
    // Disabled boxes are grey and ignore taps.
    void SetEnable(bool bEnableIt);

    bool bEnable;
    uint8_t byStyle;
    bool bCheck;
    DComponent* pComp;
};
