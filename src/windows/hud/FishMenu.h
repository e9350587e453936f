#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The fishing window "diaoyu": after a wait of 4 to 6 s a fish bites for 1 to 3 s; the
// catch button during a bite reports a catch (50/99), at any other time the fish gets away.
// Either way, and on the player's death, the window closes and the next run starts afresh.
class FishMenu {
public:
    typedef long (*RandomFn)();

    static constexpr uint8_t kFish = 1;
    static constexpr uint8_t kBone = 2;
    static constexpr uint8_t kDied = 5;
    static constexpr int kBoneMax = 40;      // a roll of 0..99 up to this is a fish bone
    static constexpr uint8_t kWaitAction = 60;

    FishMenu();
    FishMenu(const FishMenu&) = delete;
    FishMenu& operator=(const FishMenu&) = delete;

    void Open();
    void Close();
    void Update();
    // The catch button; the user value is the window.
    static void ClickFishEvent(struct InterfaceEvent* pEvent, void* pParam);
    // Sends 50/99 with a result.
    static void SendResult(uint8_t byResult);

    DForm* pForm;        // "diaoyu"
    DComponent* pCatch;  // "diao", the catch button
    DComponent* pMark;   // "di", the float that shakes during a bite
    DComponent* pText;   // "desC0", the waiting line
    uint8_t byBite;      // 1 while a fish bites
    int32_t nBiteSec;    // the duration drawn last, in seconds
    uint32_t dwBiteEnd;  // end of the bite, 0 = none
    uint32_t dwNextBite; // start of the next bite, 0 = not drawn yet
    RandomFn pfnRandom;  // lrand48; a test may put its own generator here
};
