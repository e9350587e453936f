#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;

// The VIP levels one page each, the progress to the next level and each level's gift, "VIP".
class VipMenu {
public:
    VipMenu();
    ~VipMenu();
    VipMenu(const VipMenu&) = delete;
    VipMenu& operator=(const VipMenu&) = delete;

    void Open();
    void Close();
    // Level pictures, the page list turned to the open level, the progress and the gift.
    void Refresh();
    // The gift slots of the page level.
    void ResetPoint();
    void Update();
    // The page list follows the knob.
    void MoveSetCFramPosY();
    // The knob dragged to a touch y inside the track.
    void DragKnob(int nTouchY);
    void StepTo(int nPage);

    DForm* pForm;   // "VIP"
    DComponent* pIcon[7];   // "icon%d"
    DComponent* pFrameGift[7];  // "gezi%d"
    uint8_t byOpenLv;
    uint8_t byPageLv;
    DComponent* pKnob;   // "move1"
    DComponent* pTrack;  // "move"
    CCtrlFrame* pFrame;  // the page list, owned by the form
    int32_t nPageH;      // even height of one page
    // What the window was last drawn for: the player's VIP level (-1 never drawn), total
    // recharge and the number of table levels.
    int nShownVip;
    uint32_t dwShownPoints;
    int nShownLevels;
};
