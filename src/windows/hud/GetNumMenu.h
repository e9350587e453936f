#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The number pad "numjianpan" every window asks for a count with. The callback gets the
// confirmed value (always above 0) and the caller's user value, after the pad closed.
class GetNumMenu {
public:
    GetNumMenu();
    GetNumMenu(const GetNumMenu&) = delete;
    GetNumMenu& operator=(const GetNumMenu&) = delete;

    void Open(void (*pfn)(int, void*), int nMaxValue, int nStart, void* pUser);
    void Close();
    // A digit key: appended unless the value would pass the maximum.
    void PressDigit(int nDigit);
    // The confirm key: closes the pad, then the callback or the zero tip.
    void Confirm();
    void Update();

    uint8_t byDirty;
    DForm* pForm;   // "numjianpan"
    int32_t nMax;
    int32_t nValue;
    void* pParam;
    void (*pfnCallback)(int nValue, void* pParam);
};
