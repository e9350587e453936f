#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The fishing window "diaoyu".
class FishMenu {
public:
    FishMenu();
    FishMenu(const FishMenu&) = delete;
    FishMenu& operator=(const FishMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;   // "diaoyu"
    DComponent* pCatch;   // "diao"
    DComponent* pMark;    // "di"
    uint8_t byBite;
    int32_t nBiteSec;
    uint32_t dwBiteEnd;
    uint32_t dwNextBite;
    uint8_t byDirty;
};
