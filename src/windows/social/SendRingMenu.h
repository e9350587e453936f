#pragma once

class DForm;
class CCtrlRadio;

// The ring window "jiehun5": rings left today and the ring to give.
class SendRingMenu {
public:
    static constexpr int kRingsPerDay = 5;
    static constexpr unsigned short kRingFlag = 30;  // rings given today

    SendRingMenu();
    ~SendRingMenu();
    SendRingMenu(const SendRingMenu&) = delete;
    SendRingMenu& operator=(const SendRingMenu&) = delete;

    void Open();
    // Every frame, open or not: "ci" shows the rings left today.
    void Update();
    // "song": gives the chosen ring (0 gold, 1 and 2 diamonds) through the marriage client,
    // which checks the price and today's count; 1 when asked for.
    int SendChosenRing();

    DForm* pForm;        // "jiehun5"
    CCtrlRadio* pRadio;  // "g1".."g3", owned
};
