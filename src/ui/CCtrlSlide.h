#pragma once

class DComponent;

// A horizontal slider of 0 to 100: the value is where the thumb's centre sits on the track.
class CCtrlSlide {
public:
    CCtrlSlide(DComponent* pBar, DComponent* pBtn);

    // Values outside 0..100 are ignored.
    void SetSlide(int nValue);
    int GetSlide();

    DComponent* pBar;
    DComponent* pBtn;
};
